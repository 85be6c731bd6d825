/*
 * Answers UserDialogs calls without a user: each message, and any answer given, is written to the
 * error stream. A question is answered by the fixed policy or by its default button, input takes
 * the default text, and a file or folder choice is settled at once without waiting.
 */
#include "platform/console_dialogs.hpp"

#include <ostream>

namespace kvl {
namespace {

bool isQuestion(Buttons buttons) {
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel;
}

// Names printed after "->"; a value outside the four answers prints as nothing.
const char* answerName(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return "OK";
    case Answer::Cancel:
        return "Cancel";
    case Answer::Yes:
        return "Yes";
    case Answer::No:
        return "No";
    }
    return "";
}

} // namespace

Answer ConsoleDialogs::ask(const Message& message) {
    if (!message.title.empty()) err_ << "[" << message.title << "] ";
    err_ << message.text << '\n';
    Answer answer = message.defaultAnswer;
    // Yes and No questions follow a fixed policy, and ReadOnly answers No just as No does: a YesNo
    // question defaulting to Yes under Policy::No prints "-> No". An OkCancel message keeps its
    // default answer under every policy.
    if (isQuestion(message.buttons) && policy_ != Policy::Default)
        answer = policy_ == Policy::Yes ? Answer::Yes : Answer::No;
    if (!isQuestion(message.buttons) && message.buttons == Buttons::Ok) answer = Answer::Ok;
    if (message.buttons == Buttons::Ok) return answer;
    err_ << "  -> " << answerName(answer);
    if (isQuestion(message.buttons) && policy_ == Policy::ReadOnly && !readOnlyNote_.empty())
        err_ << " (" << readOnlyNote_ << ")";
    err_ << '\n';
    return answer;
}

std::optional<std::string> ConsoleDialogs::input(const std::string& prompt, const std::string&,
                                                 const std::string& defaultText) {
    // The title is ignored and the default text is accepted as if it had been typed.
    err_ << prompt << "\n  -> " << defaultText << '\n';
    return defaultText;
}

std::optional<std::string> ConsoleDialogs::chooseFile(const std::string& title, const std::string&,
                                                      const std::vector<std::string>&, bool) {
    err_ << title << "\n  -> cancelled (no file choice on the command line)\n";
    return std::nullopt;
}

std::optional<std::string> ConsoleDialogs::chooseFolder(const std::string& title,
                                                        const std::string&) {
    err_ << title << "\n  -> cancelled (no folder choice on the command line)\n";
    return std::nullopt;
}

} // namespace kvl
