/*
 * Parses a Calculation Menu definition from text into a CalcMenuDefinition. MenuReader hands out
 * either whole lines or comma-separated values. readDefinition pulls items in the file's fixed
 * order: captions, limits, an optional explanation, result captions, then one or two groups of
 * inputs read by readInput. Each count is clamped to the menu's limits. The first read that finds
 * no more text stops parsing, leaving complete false but keeping what was already read.
 */
#include "graphs/calc_menu.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"
#include "library/workspace.hpp"

#include <algorithm>
#include <deque>
#include <limits>

namespace kvl {
namespace {

// Whole lines and values, where a value is one comma- or line-separated item.
class MenuReader {
  public:
    explicit MenuReader(std::string bytes) : in_(std::move(bytes)) {}

    // Reading a whole line drops any values left from the previous comma line, so the next item
    // starts on a fresh line.
    bool line(std::string& text) {
        pending_.clear();
        return in_.next(text);
    }

    // Splits the next line at commas into trimmed items and returns them one per call. "12, 3"
    // yields "12" then "3", and an empty line yields one empty item.
    bool value(std::string& text) {
        while (pending_.empty()) {
            std::string line;
            if (!in_.next(line)) return false;
            std::size_t begin = 0;
            while (true) {
                std::size_t comma = line.find(',', begin);
                pending_.push_back(trim(line.substr(begin, comma - begin)));
                if (comma == std::string::npos) break;
                begin = comma + 1;
            }
        }
        text = pending_.front();
        pending_.pop_front();
        return true;
    }

    bool number(double& value) {
        std::string text;
        if (!this->value(text)) return false;
        value = numberAtStart(text);
        return true;
    }

    // The number is clamped to low..high before the cast, so a damaged count such as 1e12 becomes
    // high.
    bool count(int& value, int low, int high) {
        double number = 0;
        if (!this->number(number)) return false;
        value = static_cast<int>(
            std::clamp(number, static_cast<double>(low), static_cast<double>(high)));
        return true;
    }

  private:
    LineReader in_;
    std::deque<std::string> pending_;
};

bool readInput(MenuReader& in, CalcMenuInput& input) {
    std::string line;
    if (!in.line(line)) return false;
    // A "cmb" line starts a choice list: the rest of the line is its caption, and it is followed
    // by a count and that many choice lines.
    if (line.starts_with("cmb")) {
        input.choiceList = true;
        input.caption = line.substr(3);
        int count = 0;
        // A list cannot hold more choices than the file has lines; 1000 bounds a damaged count.
        if (!in.count(count, 0, 1000)) return false;
        for (int i = 0; i < count; ++i) {
            std::string choice;
            if (!in.line(choice)) return false;
            input.choices.push_back(choice);
        }
        input.yesNo = !input.choices.empty() && input.choices.front() == "Yes";
        return true;
    }
    input.caption = line;
    // A plain input is its caption line followed by the upper and then the lower limit.
    return in.number(input.upperLimit) && in.number(input.lowerLimit);
}

bool readDefinition(MenuReader& in, CalcMenuDefinition& menu) {
    double unused = 0;
    if (!in.line(menu.caption) || !in.line(menu.resultName) || !in.number(menu.upperLimit) ||
        !in.number(menu.lowerLimit) || !in.number(unused))
        return false;
    std::string flag;
    if (!in.line(flag)) return false;
    // A flag starting with n or N means no explanation. Anything else, even an empty line, means a
    // caption, a line count and a text line follow.
    menu.hasExplanation = !(flag.starts_with("n") || flag.starts_with("N"));
    if (menu.hasExplanation) {
        std::string lines;
        if (!in.line(menu.explanationCaption) || !in.line(lines) || !in.line(menu.explanationText))
            return false;
        menu.explanationLines = static_cast<int>(
            std::clamp(numberAtStart(lines), static_cast<double>(std::numeric_limits<int>::min()),
                       static_cast<double>(std::numeric_limits<int>::max())));
    }
    int results = 0;
    if (!in.count(results, 0, kCalcMenuResultLimit)) return false;
    for (int i = 0; i < results; ++i) {
        std::string caption;
        if (!in.line(caption)) return false;
        menu.resultCaptions.push_back(caption);
    }
    int groups = 0, first = 0, second = 0;
    // The second group's size is read even when there is one group, and it is bounded by what the
    // first group leaves. With a first group of 7, it is clamped to 0..4.
    if (!in.count(menu.buttonRow, 0, kCalcMenuInputLimit) || !in.count(groups, 1, 2) ||
        !in.count(first, 0, kCalcMenuInputLimit) ||
        !in.count(second, 0, kCalcMenuInputLimit - first))
        return false;
    menu.groupSizes = {first};
    if (groups == 2) menu.groupSizes.push_back(second);
    for (int size : menu.groupSizes) {
        std::string caption;
        if (!in.line(caption)) return false;
        menu.groupCaptions.push_back(caption);
        for (int i = 0; i < size; ++i) {
            CalcMenuInput input;
            bool read = readInput(in, input);
            // The input is stored even when its read failed, so a truncated file keeps the part
            // already read.
            menu.inputs.push_back(std::move(input));
            if (!read) return false;
        }
    }
    return true;
}

} // namespace

std::string calcMenuFile(std::string_view modeWord) {
    return "CALC\\" + std::string(modeWord) + ".CLC";
}

CalcMenuDefinition parseCalcMenuDefinition(std::string bytes) {
    MenuReader in(std::move(bytes));
    CalcMenuDefinition menu;
    menu.complete = readDefinition(in, menu);
    return menu;
}

std::optional<CalcMenuDefinition> readCalcMenuDefinition(const Workspace& ws,
                                                         std::string_view modeWord) {
    std::string bytes;
    if (!readFileBytes(ws.programFile(calcMenuFile(modeWord)).string(), bytes)) return std::nullopt;
    return parseCalcMenuDefinition(std::move(bytes));
}

} // namespace kvl
