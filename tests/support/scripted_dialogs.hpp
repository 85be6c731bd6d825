#pragma once
// Dialogs for tests: each expected message is queued with its answer; a message that was not
// expected, or one with other text, fails the test.

#include "platform/user_dialogs.hpp"

#include <deque>
#include <string>
#include <vector>

namespace kvl::testing {

class ScriptedDialogs final : public UserDialogs {
  public:
    // Expect a message whose text contains `textPart` and answer it.
    ScriptedDialogs& expect(std::string textPart, Answer answer = Answer::Ok);
    // Expect a message with exactly this text (and this title, when given).
    ScriptedDialogs& expectExactly(std::string text, Answer answer = Answer::Ok,
                                   std::optional<std::string> title = std::nullopt);
    // Expect an input box whose prompt contains `promptPart`, answered with `typed` (nothing:
    // cancelled).
    ScriptedDialogs& expectInput(std::string promptPart, std::optional<std::string> typed);
    // Expect a file (or folder) choice whose title contains `titlePart`, answered with `chosen`.
    ScriptedDialogs& expectFile(std::string titlePart, std::optional<std::string> chosen);
    // Expect a document window whose title contains `titlePart`; `shown` false plays a platform
    // without such a window.
    ScriptedDialogs& expectDocument(std::string titlePart, bool shown = true);
    // Let every message pass with its default answer, only recording it.
    ScriptedDialogs& allowAny();

    Answer ask(const Message& message) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override;
    std::optional<std::string> chooseFile(const std::string& title, const std::string& folder,
                                          const std::vector<std::string>& filters,
                                          bool forSaving) override;
    std::optional<std::string> chooseFolder(const std::string& title,
                                            const std::string& startFolder) override;
    bool showDocument(const std::string& title, const std::string& text) override;

    const std::vector<Message>& shown() const { return shown_; }
    // The texts of the documents shown, in order.
    const std::vector<std::string>& documents() const { return documents_; }
    // True when every expected message was shown.
    bool done() const { return expected_.empty() && typed_.empty() && documentsExpected_.empty(); }
    ~ScriptedDialogs() override;

  private:
    // The next queued input box (file false) or file choice (file true), checked against `text`.
    std::optional<std::string> answerTyped(bool file, const std::string& text);

    struct Expected {
        std::string text;
        bool exact;
        std::optional<std::string> title;
        Answer answer;
    };
    std::deque<Expected> expected_;
    struct Typed {
        bool file;
        std::string part;
        std::optional<std::string> answer;
    };
    std::deque<Typed> typed_;
    struct Document {
        std::string part;
        bool shown;
    };
    std::deque<Document> documentsExpected_;
    std::vector<Message> shown_;
    std::vector<std::string> documents_;
    bool allowAny_ = false;
};

} // namespace kvl::testing
