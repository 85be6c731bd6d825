#pragma once
// The help window's logic: a topic and its page, "Next Screen" and "Last (previous) Screen" kept
// within the topic's pages.

#include "app/help_pages.hpp"
#include "library/info_tips.hpp"

namespace kvl {

class HelpWindow {
  public:
    // An unknown topic shows an empty page.
    HelpWindow(const Workspace& ws, int topic, int section = 0);

    const HelpPage& page() const { return page_; }
    int pageNumber() const { return pageNumber_; }
    void next();
    void previous();

  private:
    void load();

    const Workspace& ws_;
    const HelpTopic* topic_;
    int section_;
    int pageNumber_ = 0;
    HelpPage page_;
};

} // namespace kvl
