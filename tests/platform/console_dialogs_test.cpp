/*
 * Checks that ConsoleDialogs answers without waiting for anyone. Each question is printed to the
 * given stream, followed by the answer chosen by policy after an arrow. File and folder choices
 * are cancelled, and the reason is printed.
 */
#include "platform/console_dialogs.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace kvl {
namespace {

TEST(ConsoleDialogs, AnswersQuestionsByPolicyAndSaysWhyAReadingCommandSaidNo) {
    using P = ConsoleDialogs::Policy;
    const Message yesNo{"Make the run file?", "", Buttons::YesNo, Icon::Question, Answer::Yes};
    const Message yesNoCancel{"Save?", "", Buttons::YesNoCancel, Icon::Question, Answer::Yes};
    const Message okCancel{"Go on?", "", Buttons::OkCancel, Icon::None, Answer::Cancel};
    struct Case {
        P policy;
        const Message& message;
        Answer answer;
        const char* printed;
    };
    // Default takes the message's own default answer. ReadOnly answers No wherever No is a button
    // and adds the given reason; for OK/Cancel it gives Cancel with no reason.
    const Case cases[] = {
        {P::Default, yesNo, Answer::Yes, "Make the run file?\n  -> Yes\n"},
        {P::Yes, yesNo, Answer::Yes, "Make the run file?\n  -> Yes\n"},
        {P::No, yesNo, Answer::No, "Make the run file?\n  -> No\n"},
        {P::ReadOnly, yesNo, Answer::No, "Make the run file?\n  -> No (kvl x writes nothing)\n"},
        {P::ReadOnly, yesNoCancel, Answer::No, "Save?\n  -> No (kvl x writes nothing)\n"},
        {P::ReadOnly, okCancel, Answer::Cancel, "Go on?\n  -> Cancel\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        ConsoleDialogs dialogs(err, c.policy, "kvl x writes nothing");
        EXPECT_EQ(c.answer, dialogs.ask(c.message)) << c.printed;
        EXPECT_EQ(c.printed, err.str());
    }
    std::ostringstream err;
    ConsoleDialogs dialogs(err, P::ReadOnly, "kvl x writes nothing");
    // Information is printed as the title in brackets before the text, with no answer line.
    dialogs.inform("Just so you know", "Note");
    EXPECT_EQ("[Note] Just so you know\n", err.str());
}

// Nobody can pick a file or folder at a command line: the choice is cancelled, and said so.
TEST(ConsoleDialogs, FileAndFolderChoicesAreCancelledAndSaid) {
    std::ostringstream err;
    ConsoleDialogs dialogs(err, ConsoleDialogs::Policy::Yes);
    // Both choices come back empty, and the output gives each dialog title with the reason it was
    // cancelled.
    EXPECT_FALSE(dialogs.chooseFile("Open a File", "/tmp", {"Config Files (*.cfg)"}, false));
    EXPECT_FALSE(dialogs.chooseFolder("Save to Removable Drive", "/media"));
    EXPECT_EQ("Open a File\n  -> cancelled (no file choice on the command line)\n"
              "Save to Removable Drive\n  -> cancelled (no folder choice on the command line)\n",
              err.str());
}

} // namespace
} // namespace kvl
