#pragma once
// What every spec screen shares: the rows of one section of the spec store with their captions,
// help texts and limits from the screen's text file, the list choices from the section's list
// files, the movement between entries, the number check when an entry is left, the change flag,
// storing on close and the save or the return to the new-test flow. A screen's own rules plug in
// through SpecScreenHooks; the one Qt view (frmSpecs) shows any SpecScreen.

#include "formats/spec_store.hpp"
#include "specs/screen_text.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;
class SpecScreen;

enum class RowInput {
    Number,   // a text box checked as a number when it is left
    List,     // a read-only drop-down list
    Text,     // a text box taken as typed
    Computed, // shown, never typed; the screen's hooks fill it
    Block, // lines of text kept outside the spec store (spec below 0); the hooks fill and keep it
};

struct SpecRowLayout {
    // Below 0: a line the screen shows (a computed value, or a list whose items the hooks give)
    // that the spec store does not keep.
    int spec = 0;
    RowInput input = RowInput::Number;
    std::string frame;   // the group box the row stands in; empty: above the frames
    std::string caption; // the screen's own, replaced by the screen text file's
    // A list stores the chosen item's text instead of its position.
    bool storesText = false;
    // A list the user may also type into; it stores its text.
    bool editable = false;
    std::size_t maxLength = 0; // text boxes: 0 is no limit
    std::string button;        // the caption of a small button beside the entry, if any
};

inline SpecRowLayout specRow(int spec, RowInput input, std::string frame, std::string caption = {},
                             std::string button = {}) {
    SpecRowLayout row;
    row.spec = spec;
    row.input = input;
    row.frame = std::move(frame);
    row.caption = std::move(caption);
    row.button = std::move(button);
    return row;
}

// A command of the screen's menu bar beside "Back" (file commands and the like).
struct SpecMenuCommand {
    std::string menu;    // the menu it is in, e.g. "&File"
    std::string caption; // e.g. "Open &Example"
    int id = 0;          // handed to the hooks
};

struct SpecScreenLayout {
    std::string title;
    int section = 0;
    std::string textFile; // e.g. "TEXT\help3dr.txt"
    std::vector<SpecRowLayout> rows;
    std::vector<SpecMenuCommand> menus;
};

struct SpecRow {
    SpecRowLayout layout;
    std::string caption;
    std::string helpText;
    ScreenTextEntry limits;
    // Text boxes: their text. Lists: the stored text (a position, or the item's text), kept as it
    // was until the user chooses, so a value the list does not offer survives the screen.
    std::string text;
    std::vector<std::string> items;
    bool enabled = true;
    bool visible = true;
    int colour = 0; // a computed value's colour in the 16-colour palette; 0 is plain
};

// The per-screen behaviour. Rows are addressed by their index in the layout.
class SpecScreenHooks {
  public:
    virtual ~SpecScreenHooks() = default;
    // On opening, after a list choice and after every accepted entry: captions, help texts,
    // enabled rows and computed values.
    virtual void refreshLabels(SpecScreen&) {}
    // A number or text entry was left with an accepted value.
    virtual void entryLeft(SpecScreen&, int row) { (void)row; }
    // A new list choice; `oldText` is the stored text before it (put it back to refuse).
    virtual void listChanged(SpecScreen&, int row, const std::string& oldText) {
        (void)row, (void)oldText;
    }
    virtual void buttonClicked(SpecScreen&, int row) { (void)row; }
    // A command of the layout's menus.
    virtual void menuChosen(SpecScreen&, int id) { (void)id; }
    // After the entries were stored on closing, before the save.
    virtual void closing(SpecScreen&) {}
};

struct SpecScreenOptions {
    bool forNewTest = false; // opened while a new test is set up: no save on closing
    bool beginner = false;   // the "Beginner User" level shows the spec screens' introduction
};

enum class MoveKey { Enter, Down, Up };

class SpecScreen {
  public:
    static constexpr const char* kWarningTitle = "Warning";
    static constexpr const char* kIntroduction =
        "Each line of this screen is one spec of the test: its name on the left, its value on the "
        "right.  Click on a name or a value, starting with the first one at the top, to read what "
        "it means in the help box at the bottom of the screen.\n\nType a value and press Enter or "
        "the down arrow to go to the next spec (the up arrow goes back).  A value outside the "
        "spec's range is refused and the old value is put back.\n\nYour changes are kept with the "
        "test when you leave the screen with 'Back'.";

    SpecScreen(Workspace& ws, SpecScreenLayout layout, SpecScreenOptions options = {},
               SpecScreenHooks* hooks = nullptr);

    // Reads the screen text and list files, fills the rows from the spec store, refreshes the
    // labels and puts the focus on the first entry.
    void open();
    // Once the screen shows: the beginner's introduction to spec screens, while its flag is clear.
    void introduce();

    const std::string& title() const { return layout_.title; }
    void setTitle(std::string title) { layout_.title = std::move(title); }
    int section() const { return layout_.section; }
    Workspace& workspace() { return ws_; }
    const SpecScreenOptions& options() const { return options_; }

    int rowCount() const { return static_cast<int>(rows_.size()); }
    const SpecRow& row(int r) const { return rows_[static_cast<std::size_t>(r)]; }
    // The row of a spec number; -1 when the screen has none.
    int rowOf(int spec) const;
    // The list position a row shows; -1 for none.
    int position(int r) const;

    // ---- The user ----
    // The entry gets the focus: its help text shows and its value is remembered. Returns how many
    // leading characters of the text are selected.
    int focus(int r);
    int focused() const { return focused_; }
    const std::string& helpText() const { return help_; }
    void clickCaption(int r);
    // Typed text; a change sets the change flag.
    void type(int r, const std::string& text);
    // A list choice; a new one sets the change flag and runs the hooks.
    void choose(int r, int position);
    // The entry loses the focus. False when its number was refused: the remembered value is back
    // and the focus stays on it.
    bool leave(int r);
    // Enter and the arrow keys: leaves the entry and focuses the next (or previous) one that can
    // be typed into; the row that has the focus afterwards.
    int move(int r, MoveKey key);
    void clickButton(int r);
    void chooseMenu(int id);
    const std::vector<SpecMenuCommand>& menus() const { return layout_.menus; }

    // Closing: stores every entry, runs the closing hook, then saves the test to its own path or,
    // opened for a new test, leaves that to the new-test flow.
    void close();
    // Writes every entry into the spec store (lists as their position unless they store text).
    void store();

    // ---- The hooks ----
    void setCaption(int r, std::string caption) { at(r).caption = std::move(caption); }
    void setHelpText(int r, std::string text) { at(r).helpText = std::move(text); }
    void setEnabled(int r, bool on) { at(r).enabled = on; }
    void setVisible(int r, bool on) { at(r).visible = on; }
    void setColour(int r, int colour) { at(r).colour = colour; }
    void setItems(int r, std::vector<std::string> items) { at(r).items = std::move(items); }
    // A value the program puts in (not a typed change).
    void setText(int r, std::string text) { at(r).text = std::move(text); }
    // The help text shown now, as when a caption is clicked.
    void showHelp(std::string text) { help_ = std::move(text); }
    // The spec store as it would be with the screen's entries stored.
    SpecStore fields() const;
    void markChanged();

  private:
    SpecRow& at(int r) { return rows_[static_cast<std::size_t>(r)]; }
    bool typeable(int r) const;
    bool checkNumber(int r);
    void storeInto(SpecStore& specs) const;

    Workspace& ws_;
    SpecScreenLayout layout_;
    SpecScreenOptions options_;
    SpecScreenHooks* hooks_;
    std::vector<SpecRow> rows_;
    std::string help_;
    int focused_ = -1;
    std::string remembered_;
    // A refused check is not made again until the entry gets the focus again.
    bool checkFailed_ = false;
};

// The number check's warning for a value outside the entry's limits.
std::string rangeWarning(const std::string& caption, const std::string& typed,
                         const ScreenTextEntry& limits);

} // namespace kvl
