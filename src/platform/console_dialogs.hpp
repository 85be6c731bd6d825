#pragma once

#include "platform/user_dialogs.hpp"

#include <iosfwd>
#include <string>

namespace kvl {

// The command line's dialogs: messages go to the error stream; a question takes the fixed answer
// chosen with --yes or --no, or else its default button. A command that only reads answers No
// (ReadOnly), since a Yes to any of the program's questions would change a file; the answer then
// carries `readOnlyNote`, which says so.
class ConsoleDialogs final : public UserDialogs {
  public:
    enum class Policy { Default, Yes, No, ReadOnly };
    ConsoleDialogs(std::ostream& err, Policy policy, std::string readOnlyNote = {})
        : err_(err), policy_(policy), readOnlyNote_(std::move(readOnlyNote)) {}

    Answer ask(const Message& message) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override;
    std::optional<std::string> chooseFile(const std::string& title, const std::string& folder,
                                          const std::vector<std::string>& filters,
                                          bool forSaving) override;
    std::optional<std::string> chooseFolder(const std::string& title,
                                            const std::string& startFolder) override;

  private:
    std::ostream& err_;
    Policy policy_;
    std::string readOnlyNote_;
};

} // namespace kvl
