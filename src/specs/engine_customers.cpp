/*
 * Keeps the recent-customer list. Reading takes at most kCustomerFileBytes of the file, trims and
 * clips each name, and drops blanks and case-insensitive repeats up to kCustomerLimit names.
 * Saving moves the given name to the front and rewrites the whole file through saveFileAtomically.
 */
#include "specs/engine_customers.hpp"

#include "base/file_save.hpp"
#include "base/lines.hpp"
#include "base/text.hpp"
#include "library/workspace.hpp"

#include <algorithm>
#include <fstream>

namespace kvl {
namespace {

bool listed(const std::vector<std::string>& list, std::string_view name) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& n) { return equalsNoCase(n, name); });
}

std::string cleanName(std::string_view raw) {
    // Trimming again after clipping removes spaces left where the cut fell.
    return trim(clipChars(trim(raw), kCustomerNameLimit));
}

} // namespace

std::vector<std::string> parseCustomerList(std::string_view bytes) {
    LineReader in{std::string(bytes.substr(0, kCustomerFileBytes))};
    std::vector<std::string> names;
    std::string line;
    // The first occurrence wins, so "Acme" followed by "ACME" keeps only "Acme".
    while (names.size() < kCustomerLimit && in.next(line)) {
        std::string name = cleanName(line);
        if (!name.empty() && !listed(names, name)) names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string> readCustomerList(const Workspace& ws) {
    std::ifstream file(ws.programFile(kCustomerFile), std::ios::binary);
    if (!file) return {};
    std::string bytes(kCustomerFileBytes, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // gcount shrinks the buffer to the bytes actually read when the file is shorter.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return parseCustomerList(bytes);
}

std::vector<std::string> withCustomerFirst(std::vector<std::string> list, std::string_view name) {
    std::string first = cleanName(name);
    if (first.empty()) return list;
    // An existing entry equal ignoring case is replaced by the new spelling at the front.
    std::erase_if(list, [&](const std::string& n) { return equalsNoCase(n, first); });
    list.insert(list.begin(), std::move(first));
    // The limit drops names from the end, the oldest.
    if (list.size() > kCustomerLimit) list.resize(kCustomerLimit);
    return list;
}

bool rememberCustomer(const Workspace& ws, std::string_view name) {
    // A blank name reports success without touching the file.
    if (cleanName(name).empty()) return true;
    LineWriter out;
    for (const std::string& n : withCustomerFirst(readCustomerList(ws), name))
        out.line(n);
    return saveFileAtomically(ws.programFile(kCustomerFile).string(), out.bytes()).ok;
}

} // namespace kvl
