/*
 * Reads the example transmissions: after a fixed block of note lines, each example is a name, an
 * efficiency position and six ratios. readExampleTransmissions loads the file from the program
 * folder and passes its bytes to the parser.
 */
#include "specs/example_transmissions.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"
#include "library/workspace.hpp"

#include <algorithm>

namespace kvl {

bool ExampleTransmission::hasConverter() const {
    // The test is case-sensitive.
    return name.starts_with("Auto");
}

int ExampleTransmission::gearCount() const {
    // For example, ratios {2.48, 1.48, 1, 0, 0, 0} give 3 gears.
    return static_cast<int>(
        std::count_if(ratios.begin(), ratios.end(), [](double ratio) { return ratio != 0; }));
}

std::vector<ExampleTransmission> parseExampleTransmissions(std::string bytes) {
    LineReader in(std::move(bytes));
    std::string skipped;
    // A file shorter than the notes gives no examples at all.
    for (int i = 0; i < kTransmissionNoteLines; ++i)
        if (!in.next(skipped)) return {};
    std::vector<ExampleTransmission> examples;
    while (examples.size() < kExampleTransmissionLimit) {
        ExampleTransmission example;
        if (!in.next(example.name)) break;
        // Blank name lines are skipped, and a blank line at the end stops the reading.
        if (trim(example.name).empty()) {
            if (in.atEnd()) break;
            continue;
        }
        in.nextInt(example.efficiencyPosition);
        for (double& ratio : example.ratios)
            in.nextNumber(ratio);
        examples.push_back(std::move(example));
    }
    return examples;
}

std::optional<std::vector<ExampleTransmission>> readExampleTransmissions(const Workspace& ws) {
    std::string bytes;
    // nullopt only when the file cannot be read; a file that is read but holds no examples gives
    // an empty list.
    if (!readFileBytes(ws.programFile("exmp\\TRANS").string(), bytes)) return std::nullopt;
    return parseExampleTransmissions(std::move(bytes));
}

} // namespace kvl
