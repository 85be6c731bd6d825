#pragma once
// What the user sets over the graph's own choices: fixed axis ranges, replacement titles and
// labels, and what is printed with a graph. Kept while the program runs; the scales of the RPM and
// time groups, the printed switches and the graph comment also in the program configuration.

#include <array>
#include <string>
#include <vector>

namespace kvl {

inline constexpr int kScaleItems = 12;
inline constexpr int kStoredScaleItems = 8; // the distance group lives only while the program runs

// Three groups of four, one per x-axis basis (RPM, time, distance): x maximum, x minimum,
// y maximum, y minimum.
struct ScaleSettings {
    std::array<double, kScaleItems> items{8000, 2000, 1000, 0, 10, 0, 1000, 0, 1320, 0, 1000, 0};
    // Set by OK in user mode, cleared whenever the scale screen opens.
    bool userScales = false;

    bool operator==(const ScaleSettings&) const = default;
};

// Replacement texts for the graph title, the overlay labels and the curve labels.
struct EditedTitles {
    bool on = false;
    std::string title;                                 // up to 40 characters
    std::vector<std::string> overlayLabels;            // per overlay, up to 22 characters
    std::vector<std::vector<std::string>> curveLabels; // [overlay][data type], up to 22

    bool operator==(const EditedTitles&) const = default;
};

// What is printed with a graph.
struct PrintedGraphOptions {
    bool testSummaries = false;
    bool testComments = false;
    bool graphComment = false;
    bool dataTable = false; // not offered: off whenever the comments screen opens
    std::string graphCommentText;
    // Per overlay from the second; the first overlay's comment is the current test's comment.
    std::vector<std::string> overlayComments;

    bool operator==(const PrintedGraphOptions&) const = default;
};

} // namespace kvl
