#pragma once

#include "library/info_tips.hpp"

#include <string>
#include <vector>

namespace kvl::testing {

// A tip window that answers as told and records what it showed.
struct AnsweringTips final : InfoTipWindow {
    InfoTipAnswer answer;
    std::vector<std::string> shown;
    InfoTipAnswer show(Workspace&, int, const InfoTipText& tip) override {
        shown.push_back(tip.text);
        return answer;
    }
};

} // namespace kvl::testing
