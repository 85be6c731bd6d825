#pragma once
// The lists of recent entries beside the log book's free-text choices (entry 0, the track and
// event, and entry 2, the run type): a text file of the program folder named after the list, one
// entry a line, most recent first.

#include "base/notices.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;

enum class RecentList { Tracks, RunTypes };

// A damaged or huge file is read only this far, so it can never flood the list or the memory.
inline constexpr std::size_t kRecentEntryLimit = 40;
inline constexpr std::size_t kRecentEntryChars = 100;
inline constexpr std::size_t kRecentFileBytes = 64 * 1024;

// "tracks.orv" or "runtype.orv".
const char* recentListFile(RecentList list);

// The log book's entry that keeps its text in the list.
int recentListEntry(RecentList list);

// Called when the log book opens, to fill the entry's list: the current value first, then the
// file's entries without blanks and repeats (letter case ignored). A missing file is made,
// holding one blank line.
std::vector<std::string> recentEntries(const Workspace& ws, RecentList list,
                                       const std::string& current);

// Called when the log book stores its entries: a typed value (not blank) goes to the top of the
// file and its older copies leave it. The file is replaced whole or not at all; a notice tells
// when it could not be written.
Notices rememberRecentEntry(const Workspace& ws, RecentList list, const std::string& typed);

} // namespace kvl
