/*
 * Maps each application type to the three texts that differ by type: the first line of its
 * configuration files, the product line of the window title and the kind's display name.
 */
#include "formats/application_type.hpp"

namespace kvl {

std::string fileMagic(ApplicationType type) {
    switch (type) {
    case ApplicationType::DragRacing:
        return "KVL-ORV*2.01DR";
    case ApplicationType::RoadRacing:
        return "KVL-ORV*2.01CT";
    case ApplicationType::Dyno:
        return "KVL-ORV*2.00";
    }
    // Reached only for a value outside the three enumerators, which gets an empty string.
    return {};
}

std::string productLine(ApplicationType type) {
    switch (type) {
    case ApplicationType::DragRacing:
        return " Drag Race Korvalog v3.2   Orvanta";
    case ApplicationType::RoadRacing:
        return " Road Race & Circle Track Korvalog v3.2   Orvanta";
    case ApplicationType::Dyno:
        return " Dyno Korvalog v3.2   Orvanta";
    }
    return {};
}

std::string kindName(ApplicationType type) {
    switch (type) {
    case ApplicationType::DragRacing:
        return "Drag Racing";
    case ApplicationType::RoadRacing:
        return "Circle Track/Road Race";
    case ApplicationType::Dyno:
        return "Dyno";
    }
    return {};
}

} // namespace kvl
