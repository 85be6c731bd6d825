#pragma once
// The recent customers offered by the engine specs' "Customer" entry: "customer.orv" in the
// program folder, one name a line, most recent first.

#include <string>
#include <string_view>
#include <vector>

namespace kvl {

struct Workspace;

inline constexpr const char* kCustomerFile = "customer.orv";
// Bounds on what a damaged or runaway file can make the list hold: the names beyond are dropped
// (the oldest), a longer name is cut, and no more of the file is read than these can fill.
inline constexpr std::size_t kCustomerLimit = 100;
inline constexpr std::size_t kCustomerNameLimit = 60;
inline constexpr std::size_t kCustomerFileBytes = 64 * 1024;

// The names in the file's order, blank lines and repeats (in any letter case) left out.
std::vector<std::string> parseCustomerList(std::string_view bytes);

// The list when the screen opens; a missing or unreadable file gives an empty list.
std::vector<std::string> readCustomerList(const Workspace& ws);

// `name` first, then the others less any equal to it ignoring case; a blank name changes nothing.
std::vector<std::string> withCustomerFirst(std::vector<std::string> list, std::string_view name);

// Called when the engine specs screen closes with a customer: puts the name first in the file,
// creating it when missing. False when the file could not be written (it is then unchanged).
bool rememberCustomer(const Workspace& ws, std::string_view name);

} // namespace kvl
