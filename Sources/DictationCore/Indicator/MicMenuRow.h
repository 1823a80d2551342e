/*
 * Models a submenu row as one of three alternatives, so a row carries just the data its sort
 * needs.
 */
#pragma once

#include <string>
#include <variant>

namespace zorvi {

// One row of the indicator's microphone submenu.
struct MicMenuRow {
    struct AutoDetect {
        bool checked {false};
        bool operator==(const AutoDetect&) const = default;
    };
    struct Mic {
        std::string name;
        bool checked {false};
        bool enabled {true};
        bool operator==(const Mic&) const = default;
    };
    struct Separator {
        bool operator==(const Separator&) const = default;
    };

    // A default-built row holds the first alternative, an unchecked AutoDetect.
    std::variant<AutoDetect, Mic, Separator> value;

    bool operator==(const MicMenuRow&) const = default;
};

} // namespace zorvi
