#pragma once

#include <string_view>

namespace zorvi {

class Defaults;

// The indicator's two switches, kept in the preferences.
struct IndicatorPrefs {
    static constexpr std::string_view creatorModeKey = "indicator.creatorMode";
    static constexpr std::string_view alwaysVisibleKey = "indicator.alwaysVisible";

    // Shows the "Dictating with Zorvi" tag while dictating.
    bool creatorMode {false};
    // Keeps the resting icon on screen between dictations.
    bool alwaysVisible {true};

    // A value that is missing or not a boolean reads as its default.
    static IndicatorPrefs read(const Defaults& defaults);
    void save(Defaults& defaults) const;

    bool operator==(const IndicatorPrefs&) const = default;
};

} // namespace zorvi
