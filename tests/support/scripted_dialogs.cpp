/*
 * Answers the program's messages, input boxes, file choices and shown documents from queues the
 * test fills in advance. Each request takes the front entry of its queue and checks it against the
 * text shown. Failures are reported through gtest and do not stop the test. Any entry left in a
 * queue when the object is destroyed fails the test.
 */
#include "support/scripted_dialogs.hpp"

#include <gtest/gtest.h>

namespace kvl::testing {

ScriptedDialogs& ScriptedDialogs::expect(std::string textPart, Answer answer) {
    expected_.push_back({std::move(textPart), false, std::nullopt, answer});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectExactly(std::string text, Answer answer,
                                                std::optional<std::string> title) {
    expected_.push_back({std::move(text), true, std::move(title), answer});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectInput(std::string promptPart,
                                              std::optional<std::string> typed) {
    typed_.push_back({false, std::move(promptPart), std::move(typed)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectFile(std::string titlePart,
                                             std::optional<std::string> chosen) {
    typed_.push_back({true, std::move(titlePart), std::move(chosen)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectDocument(std::string titlePart, bool shown) {
    documentsExpected_.push_back({std::move(titlePart), shown});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::allowAny() {
    allowAny_ = true;
    return *this;
}

// Every message is kept in shown_, whether scripted or not. With nothing queued, the program gets
// its own default answer. allowAny only silences the failure for an unscripted message.
Answer ScriptedDialogs::ask(const Message& message) {
    shown_.push_back(message);
    if (expected_.empty()) {
        if (!allowAny_) {
            ADD_FAILURE() << "unexpected message: [" << message.title << "] " << message.text;
        }
        return message.defaultAnswer;
    }
    // The entry is taken off the queue even when the text does not match, so one wrong message
    // does not shift later answers. The title is compared only when it was scripted.
    Expected e = expected_.front();
    expected_.pop_front();
    bool matches =
        e.exact ? message.text == e.text : message.text.find(e.text) != std::string::npos;
    EXPECT_TRUE(matches) << "expected message " << (e.exact ? "" : "containing ") << "\"" << e.text
                         << "\"\n           got \"" << message.text << "\"";
    if (e.title) {
        EXPECT_EQ(*e.title, message.title);
    }
    return e.answer;
}

// Input boxes and file choices share one queue, so the test must script them in the order they
// appear. An entry of the other kind is left in place, and the call gets no answer.
std::optional<std::string> ScriptedDialogs::answerTyped(bool file, const std::string& text) {
    const char* what = file ? "file choice" : "input box";
    if (typed_.empty() || typed_.front().file != file) {
        ADD_FAILURE() << "unexpected " << what << ": " << text;
        return std::nullopt;
    }
    Typed t = typed_.front();
    typed_.pop_front();
    EXPECT_NE(std::string::npos, text.find(t.part)) << what << ": " << text;
    return t.answer;
}

std::optional<std::string> ScriptedDialogs::input(const std::string& prompt, const std::string&,
                                                  const std::string&) {
    return answerTyped(false, prompt);
}

std::optional<std::string> ScriptedDialogs::chooseFile(const std::string& title, const std::string&,
                                                       const std::vector<std::string>&, bool) {
    return answerTyped(true, title);
}

// Folder choices are answered from the expectFile entries.
std::optional<std::string> ScriptedDialogs::chooseFolder(const std::string& title,
                                                         const std::string& startFolder) {
    return chooseFile(title, startFolder, {}, false);
}

// A document scripted as not shown returns false and its text is not kept.
bool ScriptedDialogs::showDocument(const std::string& title, const std::string& text) {
    if (documentsExpected_.empty()) {
        if (!allowAny_) {
            ADD_FAILURE() << "unexpected document: " << title;
        }
        return false;
    }
    Document d = documentsExpected_.front();
    documentsExpected_.pop_front();
    EXPECT_NE(std::string::npos, title.find(d.part)) << "document: " << title;
    if (d.shown) documents_.push_back(text);
    return d.shown;
}

// These checks run even with allowAny, which only covers requests the test did not script.
ScriptedDialogs::~ScriptedDialogs() {
    for (const auto& e : expected_)
        ADD_FAILURE() << "message never shown: " << e.text;
    for (const auto& t : typed_)
        ADD_FAILURE() << (t.file ? "file choice" : "input box") << " never shown: " << t.part;
    for (const auto& d : documentsExpected_)
        ADD_FAILURE() << "document never shown: " << d.part;
}

} // namespace kvl::testing
