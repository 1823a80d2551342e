#pragma once

#include <optional>

namespace zorvi::app {

// The application's button look: which kind, the exact height, and the
// horizontal padding on each side (the kind's default when absent: 10 for
// `quiet`, 14 for the others).
struct AppButtonStyle {
    enum class Kind { primary, secondary, quiet, destructive, danger, linkedIn };

    Kind kind {Kind::primary};
    double height {32};
    std::optional<double> hPadding {};

    double padding() const { return hPadding.value_or(kind == Kind::quiet ? 10.0 : 14.0); }
    bool operator==(const AppButtonStyle&) const = default;
};

} // namespace zorvi::app
