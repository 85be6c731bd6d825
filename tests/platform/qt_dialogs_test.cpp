// The desktop's message and input boxes: wide enough for their titles, and closing one answers as
// its cancel button does.

#include "platform/qt/qt_dialogs.hpp"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QTimer>

#include <gtest/gtest.h>

namespace kvl {
namespace {

// The title is long enough that a dialog sized only for "Short." would be narrower than the
// title's rendered width.
const std::string kLongTitle = "Update Current File before Opening New Test - a long window title";

// Closes the dialog once it is up, noting its width.
struct CloseWhenShown {
    int width = 0;
    int titleWidth = 0;
    CloseWhenShown() {
        // A zero-delay single shot runs once the event loop turns. Here that loop is the one
        // running inside the modal dialog, so the active modal widget is the dialog under test. If
        // the assertion fails, it only returns from the lambda, and no reject is called.
        QTimer::singleShot(0, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            width = dialog->width();
            // The title's width is measured in the dialog's own font, so the comparison with the
            // dialog's width uses a single scale.
            titleWidth = QFontMetrics(dialog->font()).horizontalAdvance(dialog->windowTitle());
            dialog->reject();
        });
    }
};

struct ClosedQuestion {
    Buttons buttons;
    Answer expected;
};

class ClosedMessageBox : public ::testing::TestWithParam<ClosedQuestion> {};

TEST_P(ClosedMessageBox, IsWideEnoughForItsTitleAndAnswersAsCancel) {
    QtDialogs dialogs;
    CloseWhenShown closer;
    Answer answer =
        dialogs.ask({"Short.", kLongTitle, GetParam().buttons, Icon::Question, Answer::Yes});
    EXPECT_EQ(answer, GetParam().expected);
    EXPECT_GT(closer.width, closer.titleWidth);
}

// Each button set maps to the answer that closing produces: Ok alone gives Ok, Yes/No gives No,
// and Yes/No/Cancel gives Cancel.
INSTANTIATE_TEST_SUITE_P(Buttons, ClosedMessageBox,
                         ::testing::Values(ClosedQuestion{Buttons::Ok, Answer::Ok},
                                           ClosedQuestion{Buttons::YesNo, Answer::No},
                                           ClosedQuestion{Buttons::YesNoCancel, Answer::Cancel}));

TEST(QtInputBox, IsWideEnoughForItsTitleAndGivesNothingWhenClosed) {
    QtDialogs dialogs;
    CloseWhenShown closer;
    // A closed input box returns no value at all, not the preset "T1".
    EXPECT_FALSE(dialogs.input("Name?", kLongTitle, "T1").has_value());
    EXPECT_GT(closer.width, closer.titleWidth);
}

} // namespace
} // namespace kvl
