#pragma once
// Dialogs for work nobody watches: every message goes unseen, every question is declined (No or
// Cancel) and every input or file choice cancelled, so the work creates and writes nothing it
// would have asked about.

#include "platform/user_dialogs.hpp"

namespace kvl {

class DecliningDialogs final : public UserDialogs {
  public:
    Answer ask(const Message& message) override {
        switch (message.buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
            return Answer::No;
        case Buttons::OkCancel:
        case Buttons::YesNoCancel:
            break;
        }
        return Answer::Cancel;
    }
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseFile(const std::string&, const std::string&,
                                          const std::vector<std::string>&, bool) override {
        return std::nullopt;
    }
};

} // namespace kvl
