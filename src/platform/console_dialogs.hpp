#pragma once

#include "platform/user_dialogs.hpp"

#include <iosfwd>

namespace kvl {

// The command line's dialogs: messages go to the error stream; a question takes the fixed answer
// chosen with --yes or --no, or else its default button.
class ConsoleDialogs final : public UserDialogs {
  public:
    enum class Policy { Default, Yes, No };
    ConsoleDialogs(std::ostream& err, Policy policy) : err_(err), policy_(policy) {}

    Answer ask(const Message& message) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override;
    std::optional<std::string> chooseFile(const std::string& title, const std::string& folder,
                                          const std::vector<std::string>& filters,
                                          bool forSaving) override;

  private:
    std::ostream& err_;
    Policy policy_;
};

} // namespace kvl
