/*
 * Opens the log book screen and the screens it leads to, each in a modal frmSpecs view.
 * LogBookWindow adds typing into two lists, a note, and a Back and close that LogBookScreen may
 * refuse. showRecords adds renaming by right click and a tire comments box. showLogBook sends each
 * target the log book asks for to the matching window, which opens over the log book's own window.
 */
#include "specs/screens/spec_windows.hpp"

#include "library/workspace.hpp"
#include "platform/qt/qt_text.hpp"
#include "specs/log_book_screen.hpp"
#include "specs/screens/frmSpecs.hpp"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kvl {
namespace {

// The log book's window: its free-text lists can be typed into, a note tells what the track
// length leaves out, and a changed run number may keep the window open.
class LogBookWindow final : public frmSpecs {
  public:
    LogBookWindow(LogBookScreen& logBook, QWidget* parent)
        : frmSpecs(logBook.screen(), parent), logBook_(logBook) {
        SpecScreen& s = logBook.screen();
        // The lists are made editable after frmSpecs built them; their typing goes to typeRecent,
        // not to SpecScreen::type. A spec the screen lacks is skipped.
        for (int spec : {race_spec::TrackAndEvent, race_spec::RunType}) {
            auto* list = findChild<QComboBox*>(QString("entry%1").arg(spec));
            if (!list) continue;
            list->setEditable(true);
            list->setInsertPolicy(QComboBox::NoInsert);
            // The stored text goes into the new edit line so that it shows even when no item
            // matches it.
            list->setEditText(q(s.row(s.rowOf(spec)).text));
            connect(list->lineEdit(), &QLineEdit::textEdited, this,
                    [this, row = s.rowOf(spec)](const QString& text) {
                        logBook_.typeRecent(row, text.toStdString());
                    });
        }
        auto* note = new QLabel(q(logBook.note()), this);
        note->setObjectName("note");
        note->setWordWrap(true);
        // An empty note is hidden and takes no room.
        note->setVisible(!logBook.note().empty());
        layout()->addWidget(note);
        // Back asks about the run number before the screen stores and closes.
        if (auto* back = findChild<QAction*>("back")) {
            // Drops frmSpecs' link from Back to pressBack, so Back goes through mayClose() first.
            back->disconnect(this);
            connect(back, &QAction::triggered, this, [this] {
                if (logBook_.mayClose()) pressBack();
            });
        }
    }

  protected:
    void reject() override {
        // Escape is refused the same way while mayClose() says no.
        if (logBook_.mayClose()) frmSpecs::reject();
    }
    void closeEvent(QCloseEvent* event) override {
        if (!logBook_.mayClose()) {
            // An ignored event keeps the window open; neither frmSpecs::closeEvent nor finish()
            // runs.
            event->ignore();
            return;
        }
        frmSpecs::closeEvent(event);
    }

  private:
    LogBookScreen& logBook_;
};

// The record screens: a right click on a row's caption renames its title.
void showRecords(Workspace& ws, RecordScreen which, const SpecScreenOptions& options,
                 QWidget* parent) {
    // records and view outlive exec(), so the lambdas that hold records and caption by reference
    // stay valid while the window is up.
    RecordsScreen records(ws, which, options);
    frmSpecs view(records.screen(), parent);
    SpecScreen& s = records.screen();
    for (int r = 0; r < s.rowCount(); ++r) {
        // Only rows with a user title get the right-click rename; their caption label is found by
        // its "caption<spec>" name.
        if (!hasUserTitle(which, r)) continue;
        auto* caption = view.findChild<QLabel*>(QString("caption%1").arg(s.row(r).layout.spec));
        if (!caption) continue;
        caption->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(caption, &QLabel::customContextMenuRequested, &view,
                         [&records, caption, r] {
                             // The label is rewritten only when rename reports a change, because
                             // frmSpecs' refresh() is private.
                             if (records.rename(r))
                                 caption->setText(q(records.screen().row(r).caption));
                         });
    }
    if (records.editsTireComments()) {
        auto* box = new QGroupBox("Tire Comments", &view);
        auto* comments = new QPlainTextEdit(q(records.tireComments()), box);
        comments->setObjectName("tireComments");
        comments->setTabChangesFocus(true);
        // At most five lines high.
        comments->setMaximumHeight(5 * comments->fontMetrics().lineSpacing());
        (new QVBoxLayout(box))->addWidget(comments);
        view.layout()->addWidget(box);
        // Every change hands records the whole text, with the widget's "\n" line ends.
        QObject::connect(comments, &QPlainTextEdit::textChanged, &view, [&records, comments] {
            records.setTireComments(comments->toPlainText().toStdString());
        });
    }
    view.exec();
}

void showMoreSuspension(Workspace& ws, const SpecScreenOptions& options, QWidget* parent) {
    const std::optional<SpecScreenLayout> layout = moreSuspensionLayout(ws);
    // Without a layout no screen opens.
    if (!layout) return;
    SpecScreen screen(ws, *layout, options);
    frmSpecs view(screen, parent);
    view.exec();
}

} // namespace

void showLogBook(Workspace& ws, const SpecScreenOptions& options, QWidget* parent) {
    // The callback captures over by reference, so it uses the value set after the window is built.
    QWidget* over = parent;
    LogBookScreen logBook(ws, options, [&ws, &options, &over](LogBookTarget target) {
        switch (target) {
        case LogBookTarget::EngineSpecs:
            return showEngineSpecs(ws, options, over);
        case LogBookTarget::EngineDetails:
            return showEngineLogBook(ws, options, over);
        case LogBookTarget::MoreSuspension:
            return showMoreSuspension(ws, options, over);
        case LogBookTarget::ClutchRecords:
            // Which clutch record screen opens depends on the current test.
            return showRecords(ws, clutchRecordScreen(ws.current), options, over);
        case LogBookTarget::UserRecords:
            return showRecords(ws, RecordScreen::UserDefined, options, over);
        }
    });
    LogBookWindow view(logBook, parent);
    // The screens it opens stand over it.
    over = &view;
    view.exec();
}

} // namespace kvl
