/*
 * Builds, once per application type, the table that maps a (section, number) address to an index
 * in the 1501-entry spec array and gives each entry a kind, and keeps a test's spec texts in that
 * array. SpecStore reaches entries through its layout for sectioned addresses and through at and
 * setAt for raw indexes; both drop writes and return an empty text for an index outside the array.
 */
#include "formats/spec_store.hpp"

#include "base/text.hpp"

#include <initializer_list>
#include <utility>

namespace kvl {
namespace {

struct Range {
    int first, last;
};

// Ranges include both ends; entries not named keep the Number kind they were given before.
void mark(SpecLayout& layout, int section, std::initializer_list<Range> ranges, SpecKind kind) {
    for (Range r : ranges)
        for (int n = r.first; n <= r.last; ++n)
            layout.kind[layout.index(section, n)] = kind;
}

SpecLayout makeLayout(ApplicationType type) {
    SpecLayout layout;
    layout.sectionStart.fill(0);
    // Sections 0 and 1 both start at 0, so they address the same entries.
    layout.sectionStart[1] = 0;
    layout.sectionStart[2] = 30;
    layout.sectionStart[3] = 80;
    layout.sectionStart[4] = 130;
    layout.sectionStart[5] = 150;
    // Only the Dyno layout starts section 6 at 200 instead of 220, so section 6, number 46 is
    // index 246 there and 266 in the other two layouts.
    layout.sectionStart[6] = type == ApplicationType::Dyno ? 200 : 220;
    layout.sectionStart[7] = 275;
    layout.sectionStart[8] = 285;
    layout.sectionStart[9] = 440;
    layout.sectionStart[10] = 480;
    // Sections 11 to 15 all start at index 1500, the store's last entry.
    for (int s = 11; s < kSectionCount; ++s)
        layout.sectionStart[s] = 1500;
    layout.kind.fill(SpecKind::Number);

    constexpr auto List = SpecKind::ListChoice;
    constexpr auto Text = SpecKind::FreeText;
    mark(layout, 1, {{0, 7}, {9, 10}, {25, 25}}, List);
    mark(layout, 2, {{0, 0}, {33, 33}, {40, 40}}, List);
    mark(layout, 2, {{6, 7}, {9, 9}, {12, 15}, {17, 22}, {31, 32}, {34, 38}}, Text);
    mark(layout, 3, {{0, 0}, {7, 8}, {13, 14}, {18, 18}}, List);
    mark(layout, 4, {{4, 5}, {8, 10}}, List);
    mark(layout, 5, {{0, 0}, {2, 5}, {9, 10}, {15, 15}, {24, 24}, {45, 45}}, List);
    mark(layout, 5, {{14, 14}}, Text);
    mark(layout, 6, {{46, 50}}, List);
    mark(layout, 6, {{0, 2}, {4, 9}, {11, 16}, {18, 23}, {25, 27}, {44, 45}}, Text);
    mark(layout, 8, {{0, 0}, {9, 12}, {101, 101}, {121, 121}, {127, 130}}, List);
    mark(layout, 8,
         {{13, 17},
          {39, 39},
          {90, 99},
          {105, 105},
          {107, 107},
          {109, 110},
          {113, 114},
          {116, 116},
          {123, 124},
          {137, 139}},
         Text);
    return layout;
}

// A function-local static lets out-of-range reads return a reference that outlives the call.
const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

bool inStore(int index) {
    return index >= 0 && index < kSpecCount;
}

} // namespace

// Each layout is built once, on the first call; an ApplicationType value not listed falls back to
// the drag layout.
const SpecLayout& SpecLayout::of(ApplicationType type) {
    static const SpecLayout drag = makeLayout(ApplicationType::DragRacing);
    static const SpecLayout road = makeLayout(ApplicationType::RoadRacing);
    static const SpecLayout dyno = makeLayout(ApplicationType::Dyno);
    switch (type) {
    case ApplicationType::RoadRacing:
        return road;
    case ApplicationType::Dyno:
        return dyno;
    case ApplicationType::DragRacing:
        break;
    }
    return drag;
}

const std::string& SpecStore::at(int index) const {
    return inStore(index) ? values_[static_cast<std::size_t>(index)] : emptyText();
}

void SpecStore::setAt(int index, std::string text) {
    if (inStore(index)) values_[static_cast<std::size_t>(index)] = std::move(text);
}

const std::string& SpecStore::value(int section, int number) const {
    // Only the section is checked, not the number against that section's end: in the drag layout
    // (4, 25) reads index 155, which is entry 5 of section 5.
    return section >= 0 && section < kSectionCount ? at(layout_->index(section, number))
                                                   : emptyText();
}

void SpecStore::setValue(int section, int number, std::string text) {
    if (section >= 0 && section < kSectionCount)
        setAt(layout_->index(section, number), std::move(text));
}

double SpecStore::number(int section, int number) const {
    return numberAtStart(value(section, number));
}

} // namespace kvl
