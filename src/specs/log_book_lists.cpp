/*
 * Keeps the recent-entry lists of two log book entries in small text files of the program folder.
 * Only the first kRecentFileBytes of a file are read, and every line is cleaned. The lines are
 * then merged after one leading value into a list with no blank entries and no repeats that differ
 * only in letter case, capped at kRecentEntryLimit. recentEntries leads the list with the entry's
 * current value and creates a missing file. rememberRecentEntry leads it with the typed value and
 * rewrites the whole file atomically, so that value's older copies drop out.
 */
#include "specs/log_book_lists.hpp"

#include "base/file_save.hpp"
#include "base/lines.hpp"
#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "library/workspace.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace kvl {
namespace {

// The file name from recentListFile is resolved inside the workspace's program folder.
std::filesystem::path listPath(const Workspace& ws, RecentList list) {
    return ws.programFile(recentListFile(list));
}

// Control characters of a damaged file would show as boxes in the list.
std::string cleanEntry(const std::string& line) {
    std::string text;
    // The cast keeps bytes of 0x80 and above, which a plain signed char would reject as negative;
    // only bytes below 0x20 and DEL are dropped.
    std::copy_if(line.begin(), line.end(), std::back_inserter(text),
                 [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f; });
    // Trimming comes before clipping, so leading spaces never use up part of the kRecentEntryChars
    // allowance.
    return clipChars(trim(text), kRecentEntryChars);
}

bool listed(const std::vector<std::string>& entries, const std::string& text) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const std::string& e) { return equalsNoCase(e, text); });
}

// `entries` followed by the file's, blanks and repeats left out, at most the limit.
std::vector<std::string> withFileEntries(std::vector<std::string> entries, std::string bytes) {
    LineReader in(std::move(bytes));
    std::string line;
    // The limit counts the seeded entries too: with one leading value, the file adds at most
    // kRecentEntryLimit - 1 lines, and anything after that is never read.
    while (entries.size() < kRecentEntryLimit && in.next(line)) {
        std::string text = cleanEntry(line);
        // The seeded value is already in `entries`, so a file line such as "BRISTOL" is dropped
        // when "Bristol" leads.
        if (!text.empty() && !listed(entries, text)) entries.push_back(std::move(text));
    }
    return entries;
}

bool readStart(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // A larger file is cut at kRecentFileBytes, and gcount then shrinks the buffer to what was
    // actually read. An empty file still returns true, with no bytes.
    bytes.resize(kRecentFileBytes);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

} // namespace

const char* recentListFile(RecentList list) {
    return list == RecentList::Tracks ? "tracks.orv" : "runtype.orv";
}

int recentListEntry(RecentList list) {
    return list == RecentList::Tracks ? race_spec::TrackAndEvent : race_spec::RunType;
}

std::vector<std::string> recentEntries(const Workspace& ws, RecentList list,
                                       const std::string& current) {
    const std::filesystem::path path = listPath(ws, list);
    std::string bytes;
    // When the file is missing, the list holds only the current value. The result of creating the
    // file is not checked here.
    if (!readStart(path, bytes)) saveFileAtomically(path.string(), kCrLf);
    std::vector<std::string> first;
    if (std::string now = cleanEntry(current); !now.empty()) first.push_back(std::move(now));
    return withFileEntries(std::move(first), std::move(bytes));
}

Notices rememberRecentEntry(const Workspace& ws, RecentList list, const std::string& typed) {
    std::string top = cleanEntry(typed);
    if (top.empty()) return {};
    const std::filesystem::path path = listPath(ws, list);
    std::string bytes;
    // If the file cannot be read, `bytes` stays empty, and the file is rewritten holding only the
    // typed value.
    readStart(path, bytes);
    LineWriter out;
    for (const std::string& entry : withFileEntries({std::move(top)}, std::move(bytes)))
        out.line(entry);
    const SaveResult saved = saveFileAtomically(path.string(), out.bytes());
    if (saved) return {};
    return {Notice("The list of recent entries could not be saved:\n\n    " + path.string() +
                       "\n\n" + saved.errorText,
                   {}, NoticeKind::Warning)};
}

} // namespace kvl
