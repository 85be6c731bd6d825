#pragma once
// Every message and question of the program goes through this interface with its exact text, so
// the logic runs the same under the desktop, the command line and the tests.

#include <optional>
#include <string>
#include <vector>

namespace kvl {

// What a command that is not built yet tells the user.
inline constexpr const char* kNotYetAvailable = "Option not yet available";

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Question, Warning, Critical };
enum class Answer { Ok, Cancel, Yes, No };

struct Message {
    std::string text;
    std::string title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer defaultAnswer = Answer::Ok;
};

class UserDialogs {
  public:
    virtual ~UserDialogs() = default;
    virtual Answer ask(const Message& message) = 0;
    // Text typed by the user, or nothing when cancelled.
    virtual std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                             const std::string& defaultText) = 0;
    // A file chosen by the user, or nothing when cancelled. `filters` are "Label (*.ext)" texts.
    virtual std::optional<std::string> chooseFile(const std::string& title,
                                                  const std::string& folder,
                                                  const std::vector<std::string>& filters,
                                                  bool forSaving) = 0;

    // A folder chosen by the user, or nothing when cancelled (or where no folder can be chosen).
    virtual std::optional<std::string> chooseFolder(const std::string& title,
                                                    const std::string& startFolder) {
        (void)title, (void)startFolder;
        return std::nullopt;
    }

    // A document's text in a read-only window that the user closes; false where no window can
    // show it (the command line).
    virtual bool showDocument(const std::string& title, const std::string& text) {
        (void)title, (void)text;
        return false;
    }

    void inform(const std::string& text, const std::string& title = {}, Icon icon = Icon::None) {
        ask({text, title, Buttons::Ok, icon, Answer::Ok});
    }
    bool askYesNo(const std::string& text, const std::string& title, Answer defaultAnswer,
                  Icon icon = Icon::Question) {
        return ask({text, title, Buttons::YesNo, icon, defaultAnswer}) == Answer::Yes;
    }
};

} // namespace kvl
