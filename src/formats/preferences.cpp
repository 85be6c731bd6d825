#include "formats/preferences.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"

#include <algorithm>

namespace kvl {
namespace {

constexpr int kFirstFileCount = 20; // preferences 0..19 in "pref", 20..39 in "pref2"

// Integers of these files carry the sign position and a trailing blank: " 5 ", "-1 ".
void writeInt(LineWriter& out, int value) {
    out.line(signedText(value) + " ");
}

std::string prefText(const Preferences& p) {
    LineWriter out;
    out.line(p.headingLines[0]);
    out.line(p.headingLines[1]);
    for (int i = 0; i < kFirstFileCount; ++i)
        writeInt(out, p.values[static_cast<std::size_t>(i)]);
    out.line(p.reservedLine);
    out.line(p.customerWord);
    writeInt(out, p.useUserColours);
    for (const auto& back : p.userColourTable)
        for (int colour : back)
            writeInt(out, colour);
    return out.bytes();
}

std::string pref2Text(const Preferences& p) {
    LineWriter out;
    for (int i = kFirstFileCount; i < kPreferenceCount; ++i)
        writeInt(out, p.values[static_cast<std::size_t>(i)]);
    return out.bytes();
}

// The colour table is taken only when the file holds all of it: a table cut short would mix the
// user's colours with stale ones.
bool readColourTable(LineReader& in, Preferences& p) {
    ColourTable table{};
    for (auto& back : table)
        for (int& colour : back)
            if (!in.nextInt(colour)) return false;
    p.userColourTable = table;
    return true;
}

// False when the file ended before the whole colour table was read.
bool readPref(LineReader& in, Preferences& p) {
    // Each item is taken only while the file has lines left; the rest keep their values.
    if (!in.next(p.headingLines[0]) || !in.next(p.headingLines[1])) return false;
    for (int i = 0; i < kFirstFileCount; ++i)
        if (!in.nextInt(p.values[static_cast<std::size_t>(i)])) return false;
    if (!in.next(p.reservedLine) || !in.next(p.customerWord) || !in.nextInt(p.useUserColours))
        return false;
    return readColourTable(in, p);
}

} // namespace

ColourTable standardColourTable() {
    // Bright colours first; black and dark grey are never used on black, and light grey and
    // white never on the two light back colours, so every curve stays readable.
    static constexpr std::array<int, 14> onBlack = {9, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6, 7};
    static constexpr std::array<int, 13> onLight = {9, 10, 11, 12, 13, 14, 1, 2, 3, 4, 5, 6, 8};
    ColourTable table{};
    for (std::size_t curve = 0; curve < kColourCurves; ++curve) {
        table[0][curve] = onBlack[curve % onBlack.size()];
        table[1][curve] = onLight[curve % onLight.size()];
        table[2][curve] = onLight[curve % onLight.size()];
    }
    return table;
}

void deriveValues(Preferences& p) {
    // A damaged file may hold a position outside the list; the list has four entries.
    int historyChoice = std::clamp(p.values[pref::HistoryLength], 0, 3);
    p.historyLength = 25 * (historyChoice + 1);

    switch (p.values[pref::TorqueDecimals]) {
    case 1:
        p.torqueFormat = "######.0";
        break;
    case 2:
        p.torqueFormat = "######.00";
        break;
    case 3:
        p.torqueFormat = "######.000";
        break;
    default:
        p.torqueFormat = p.values[pref::TorqueDecimals] >= 4 ? "######.0000" : "######0";
        break;
    }

    switch (p.values[pref::TorqueOutput]) {
    case 1:
        p.torqueWord = "Nm", p.powerWord = "kW";
        break;
    case 2:
        p.torqueWord = "Nm", p.powerWord = "HP";
        break;
    case 3:
        p.torqueWord = "OzIn", p.powerWord = "HP";
        break;
    default:
        p.torqueWord = "Tq", p.powerWord = "HP";
        break;
    }
}

void parsePreferences(const std::string* prefBytes, const std::string* pref2Bytes, Preferences& p) {
    bool wholeTable = false;
    if (prefBytes) {
        LineReader in(*prefBytes);
        wholeTable = readPref(in, p);
    }
    if (!wholeTable) p.userColourTable = standardColourTable();
    if (pref2Bytes) {
        LineReader in(*pref2Bytes);
        for (int i = kFirstFileCount; i < kPreferenceCount; ++i)
            if (!in.nextInt(p.values[static_cast<std::size_t>(i)])) break;
    }
    p.customerWord = trim(p.customerWord);
    if (p.customerWord.empty()) p.customerWord = "Customer";
    deriveValues(p);
}

std::string encodePref(const Preferences& p) {
    return prefText(p);
}

std::string encodePref2(const Preferences& p) {
    return pref2Text(p);
}

} // namespace kvl
