#pragma once
// Every spec of a test is a text in one array of 1501 entries, divided into numbered sections.

#include "formats/application_type.hpp"

#include <array>
#include <string>

namespace kvl {

inline constexpr int kSpecCount = 1501;
inline constexpr int kSectionCount = 16;

enum class SpecKind { Number = 0, ListChoice = 1, FreeText = 2 };

// The section starts and entry kinds of one application type; fixed for a run of the program.
struct SpecLayout {
    std::array<int, kSectionCount> sectionStart{};
    std::array<SpecKind, kSpecCount> kind{};

    static const SpecLayout& of(ApplicationType type);
    int index(int section, int number) const { return sectionStart[section] + number; }
};

// Sections with a meaning of their own across subsystems.
namespace section {
inline constexpr int Logger = 1, Engine = 2, TestConditions = 3, Vehicle = 4, RaceDetails = 5,
                     Dyno = 6, DynoEnd = 7, EngineLog = 8, Records = 9, Chassis = 10, Last = 15;
}

class SpecStore {
  public:
    explicit SpecStore(ApplicationType type = ApplicationType::DragRacing)
        : layout_(&SpecLayout::of(type)) {}

    const SpecLayout& layout() const { return *layout_; }

    // An address outside the store reads as empty and is never written.
    const std::string& value(int section, int number) const;
    void setValue(int section, int number, std::string text);
    double number(int section, int number) const;

    const std::string& at(int index) const;
    void setAt(int index, std::string text);

    bool operator==(const SpecStore& other) const { return values_ == other.values_; }

  private:
    const SpecLayout* layout_;
    std::array<std::string, kSpecCount> values_{};
};

} // namespace kvl
