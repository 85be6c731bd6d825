/*
 * Supports the log book's record screens. It picks the clutch or converter screen from the vehicle
 * spec and maps each screen to its first spec, its titles file and the rows that carry user
 * titles. It reads the titles one per line and builds row captions from titles or screen text. It
 * asks the user for a new title and saves all titles atomically. The titles array is indexed by
 * row throughout, so line r of the file, element r of RecordTitles and row r of the screen always
 * match.
 */
#include "specs/log_book_records.hpp"

#include "base/file_save.hpp"
#include "base/lines.hpp"
#include "base/text.hpp"
#include "formats/spec_store.hpp"
#include "formats/test_record.hpp"
#include "library/workspace.hpp"
#include "platform/user_dialogs.hpp"
#include "specs/screen_text.hpp"

#include <filesystem>

namespace kvl {
namespace {

// A title file damaged into control characters or endless lines still gives plain titles.
std::string cleanTitle(const std::string& line) {
    std::string text;
    for (char c : line)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) text += c;
    return clipChars(trim(text), kRecordTitleChars);
}

} // namespace

bool vehicleHasConverter(const TestRecord& test) {
    // Only the value 1 selects the converter; any other value, unset included, gives the clutch
    // screen.
    return test.specNumber(section::Vehicle, vehicle_spec::ClutchConverter) == 1;
}

RecordScreen clutchRecordScreen(const TestRecord& test) {
    return vehicleHasConverter(test) ? RecordScreen::Converter : RecordScreen::Clutch;
}

std::string recordScreenTitle(RecordScreen screen) {
    switch (screen) {
    case RecordScreen::UserDefined:
        return "User Defined Records";
    case RecordScreen::Clutch:
        return "Clutch Records";
    case RecordScreen::Converter:
        // Converter leaves the switch so that it shares the final return with any value outside
        // the enum.
        break;
    }
    return "Converter Records";
}

int recordFirstSpec(RecordScreen screen) {
    // The clutch and converter screens both start at ClutchRecords, so they edit the same specs of
    // section 9.
    return screen == RecordScreen::UserDefined ? record_spec::UserRecords
                                               : record_spec::ClutchRecords;
}

std::string recordTitlesFile(RecordScreen screen) {
    switch (screen) {
    case RecordScreen::UserDefined:
        return "TEXT\\UserDefn.orv";
    case RecordScreen::Clutch:
        return "TEXT\\UserCltc.orv";
    case RecordScreen::Converter:
        break;
    }
    return "TEXT\\UserConv.orv";
}

bool hasUserTitle(RecordScreen screen, int row) {
    // User-defined rows are titled from row 0, clutch rows from row 10 and converter rows from row
    // 5. For example, on the clutch screen row 9 takes its caption from screen text and row 10
    // from a title.
    const int first = screen == RecordScreen::UserDefined ? 0
                      : screen == RecordScreen::Clutch    ? 10
                                                          : 5;
    return row >= first && row < record_spec::RecordRows;
}

RecordTitles readRecordTitles(const Workspace& ws, RecordScreen screen) {
    RecordTitles titles;
    // Every row starts untitled, so a missing file or one with fewer lines than rows still gives a
    // full set of titles.
    titles.fill(kUntitledRecord);
    std::string bytes;
    if (!readFileBytes(ws.programFile(recordTitlesFile(screen)).string(), bytes)) return titles;
    LineReader in(std::move(bytes));
    std::string line;
    for (std::string& title : titles) {
        if (!in.next(line)) break;
        // Title and line advance together, so a blank line keeps its row's default without
        // shifting later titles up.
        if (std::string text = cleanTitle(line); !text.empty()) title = std::move(text);
    }
    return titles;
}

std::vector<std::string> recordCaptions(const Workspace& ws, RecordScreen screen,
                                        const RecordTitles& titles) {
    std::vector<ScreenTextEntry> text;
    // The user-defined screen reads no screen text. An unreadable file leaves `text` empty, and
    // every non-title row then gets an empty caption.
    if (screen != RecordScreen::UserDefined)
        text = readScreenText(ws, recordScreenTextFile(screen == RecordScreen::Converter))
                   .value_or(std::vector<ScreenTextEntry>{});
    std::vector<std::string> captions;
    for (int row = 0; row < record_spec::RecordRows; ++row) {
        const auto r = static_cast<std::size_t>(row);
        if (hasUserTitle(screen, row))
            captions.push_back(titles[r]);
        else
            captions.push_back(r < text.size() ? text[r].caption : std::string());
    }
    return captions;
}

std::vector<std::string> recordRowList(RecordScreen screen, int row) {
    // Only the clutch screen's row 0 is a list.
    if (screen == RecordScreen::Clutch && row == 0) return {"Production", "Racing Centrifugal"};
    return {};
}

bool renameRecordTitle(UserDialogs& dialogs, RecordTitles& titles, RecordScreen screen, int row) {
    if (!hasUserTitle(screen, row)) return false;
    std::string& title = titles[static_cast<std::size_t>(row)];
    std::string prompt = "Enter a title for this Data Record, a name from 1 to 25 characters.";
    // The warning is added only when the row already has a title, since renaming changes the name
    // that earlier records were kept under.
    if (title != kUntitledRecord)
        prompt = "  Important.  All previous data recorded with the name " + title +
                 " will now use the new name you enter here.  " + prompt;
    const std::optional<std::string> typed = dialogs.input(prompt, "Enter a Title", title);
    // Cancel returns no value and changes nothing.
    if (!typed) return false;
    std::string text = cleanTitle(*typed);
    // A blank answer, or one that is the same after cleaning, returns false, so the caller neither
    // updates the caption nor saves.
    if (text.empty() || text == title) return false;
    title = std::move(text);
    return true;
}

Notices saveRecordTitles(const Workspace& ws, RecordScreen screen, const RecordTitles& titles) {
    LineWriter out;
    // Default titles are written too, so that line r still matches row r the next time the file is
    // read.
    for (const std::string& title : titles)
        out.line(title);
    const std::string path = ws.programFile(recordTitlesFile(screen)).string();
    const SaveResult saved = saveFileAtomically(path, out.bytes());
    if (saved) return {};
    return {
        Notice("The record titles could not be saved:\n\n    " + path + "\n\n" + saved.errorText,
               {}, NoticeKind::Warning)};
}

} // namespace kvl
