#pragma once

#include "app/main_screen.hpp"
#include "graphs/calc_menu_screen.hpp"
#include "reports/report_screen.hpp"

#include <QMainWindow>

#include <optional>

#include <map>

class QAction;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace kvl {

class Program;
class SmallGraphView;
class frmHistory;

// The main window: the buttons, menus and shortcuts of MainScreen, the summary of the open test
// with its runs and comment box, and the caption naming the test.
class frmMain : public QMainWindow {
    Q_OBJECT
  public:
    explicit frmMain(Program& program, QWidget* parent = nullptr);

    MainScreen& logic() { return logic_; }
    // Runs the start-up for the window (settings, last test, captions) and refreshes it.
    void start();
    // Once the window is up: the introduction, the beginner's message and the warning text, then
    // the decimal-separator check; once per run.
    void showStartScreens();
    void updateTitle();
    void refresh();
    void run(Command command);
    QAction* action(Command command) const;
    // Without the quit question (a start that is only a check).
    void setAskOnClose(bool ask) { askOnClose_ = ask; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    static constexpr int kStatusMilliseconds = 10000;
    void buildMenus();
    QSize comfortableSize() const;
    void showLibrary();
    void showHistory();
    // The history log prints through the program's printing.
    void setHistoryPrinting(frmHistory& history);
    // The Calculation Menu; what it hands over is shown once it has closed.
    void showCalcMenu(CalcMenuMode mode, bool histogram = false);
    // Where a made graph goes: the graph window, from the stored graph settings.
    // The Calculation Menu; in graph mode after Make Graph, whether the graph returns to full view;
    // in report mode after Make Report, the report made.
    std::optional<bool> calcMenu(CalcMenuMode mode, bool histogram,
                                 std::optional<MadeReport>* report = nullptr);
    void showReport(MadeReport report);
    void showGraphWindow(bool fullView, int sectionRow = 0);
    void refreshNumberedTests();
    void refreshResults();
    void deleteNumberedTests();

    Program& program_;
    MainScreen logic_;
    std::map<Command, QAction*> actions_;
    std::map<Command, QPushButton*> buttons_;
    QWidget* summaryPanel_ = nullptr;
    QLabel* summary_ = nullptr;
    QListWidget* runs_ = nullptr;
    QPlainTextEdit* comments_ = nullptr;
    QTableWidget* results_ = nullptr;
    SmallGraphView* smallGraph_ = nullptr;
    QWidget* numberedPanel_ = nullptr;
    QLabel* numberedCount_ = nullptr;
    QTableWidget* numbered_ = nullptr;
    bool askOnClose_ = true;
    bool refreshing_ = false;
};

} // namespace kvl
