/*
 * Picks installed font families for printing by matching their uppercased names against predicates
 * that look for a part or a starting text. chooseTextFont tries the preferred face, then a fixed
 * order of faces, then generic serif or sans faces, then the first family. chooseFixedFont tries
 * monospaced names in order, then the first family. An empty family list gives an empty name from
 * both.
 */
#include "reports/print_fonts.hpp"

#include "base/text.hpp"

#include <algorithm>
#include <functional>

namespace kvl {
namespace {

using NameTest = std::function<bool(const std::string& upper)>;

NameTest contains(std::string part) {
    return [part](const std::string& upper) { return upper.find(part) != std::string::npos; };
}

NameTest beginsWith(std::vector<std::string> starts) {
    return [starts](const std::string& upper) {
        return std::any_of(starts.begin(), starts.end(),
                           [&](const std::string& s) { return upper.rfind(s, 0) == 0; });
    };
}

std::string firstMatching(const std::vector<std::string>& families, const NameTest& test) {
    for (const std::string& family : families)
        if (test(toUpper(family))) return family;
    return {};
}

// Each predicate is built once on first use and reused by later calls.
const NameTest& univers() {
    static const NameTest t = contains("UNIVE");
    return t;
}
const NameTest& arial() {
    static const NameTest t = contains("ARIAL");
    return t;
}
const NameTest& msSans() {
    static const NameTest t = beginsWith({"MSSANS", "MS SANS"});
    return t;
}
const NameTest& times() {
    static const NameTest t = contains("TIMES NEW ROMAN");
    return t;
}

// Today's stand-ins: a serif face for Times, a sans face for the others.
bool serifFace(const std::string& upper) {
    // A serif face needs "SERIF" without "SANS", so "SANS SERIF" names are excluded. A sans face
    // needs "SANS" or a leading "HELVETICA" but no "MONO", so a "SANS MONO" name is rejected.
    return upper.find("SERIF") != std::string::npos && upper.find("SANS") == std::string::npos;
}
bool sansFace(const std::string& upper) {
    return (upper.find("SANS") != std::string::npos || upper.find("HELVETICA") == 0) &&
           upper.find("MONO") == std::string::npos;
}

} // namespace

std::string chooseTextFont(const std::vector<std::string>& families, int preference) {
    // Preference 0 means Arial, 3 MS Sans, 4 Times New Roman, and any other value Univers.
    const NameTest& preferred = preference == 0   ? arial()
                                : preference == 3 ? msSans()
                                : preference == 4 ? times()
                                                  : univers();
    // The preferred test goes first, then all four in a fixed order. So with preference 4 and no
    // Times installed, Univers or Arial is still taken before a generic serif face.
    for (const NameTest* test : {&preferred, &univers(), &arial(), &msSans(), &times()})
        if (std::string found = firstMatching(families, *test); !found.empty()) return found;
    if (preference == 4)
        if (std::string found = firstMatching(families, serifFace); !found.empty()) return found;
    if (std::string found = firstMatching(families, sansFace); !found.empty()) return found;
    return families.empty() ? std::string() : families.front();
}

std::string chooseFixedFont(const std::vector<std::string>& families) {
    // Courier must start the name, while the others may appear anywhere in it; "SYSTEM" is tried
    // before the broad "MONO".
    for (const NameTest& test : {beginsWith({"COURIER"}), contains("FIXEDSYS"),
                                 contains("TERMINAL"), contains("SYSTEM"), contains("MONO")})
        if (std::string found = firstMatching(families, test); !found.empty()) return found;
    return families.empty() ? std::string() : families.front();
}

} // namespace kvl
