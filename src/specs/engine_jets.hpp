#pragma once
// Carburetor jets: a jet's size against the diameter of its bore, and the jet that keeps a
// comparison run's mixture in this test's air.

#include <optional>

namespace kvl {

struct WeatherResults;

// The size of a jet whose bore is `diameter` inches; 0 for a diameter of 0 or less.
double jetSizeOfDiameter(double diameter);

// The bore diameter of a jet size: 0 for size 0, nothing for a size the curve does not reach (it
// peaks near 116.5) or cannot be found from (negative or very small sizes).
std::optional<double> jetDiameter(double size);

// The factor on the comparison run's jet area for the same mixture in this test's air. Nothing
// when either weather leaves it undefined (a blank comparison run has no air density).
std::optional<double> jetAreaRatio(const WeatherResults& now, const WeatherResults& comparison);

// The diameter in inches of a power valve restriction from its list position ("0", ".030",
// ".040", ... ".120").
double powerValveDiameter(int position);

// How a suggestion is shown; the values are the colours of the 16-colour palette.
enum class JetColour { Plain = 0, Changed = 4, ChangedMuch = 12 };

struct JetSuggestion {
    std::optional<int> size; // nothing: "n/a"
    JetColour colour = JetColour::Plain;
};

// The jet that gives the comparison jet's fuel through this test's power valve in this test's air,
// coloured by how far it is from the jet this test has (none when that is 0). No size ("n/a")
// when the ratio is undefined, the comparison jet has no diameter or the area fits no jet.
JetSuggestion suggestJet(double comparisonJet, double comparisonValve, double valve,
                         std::optional<double> areaRatio, double currentJet);

} // namespace kvl
