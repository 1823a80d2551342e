#pragma once

#include "Indicator/ChangeSpan.h"

#include <string>
#include <variant>
#include <vector>

namespace zorvi {

// One finished rewrite as the View Changes window compares it.
struct ViewChanges {
    // What produced the rewrite.
    struct Origin {
        struct Transform {
            std::string id;
            bool operator==(const Transform&) const = default;
        };
        struct Command {
            std::string instruction;
            bool operator==(const Command&) const = default;
        };

        std::variant<Transform, Command> value;

        bool operator==(const Origin&) const = default;
    };

    // The word diff is computed once, here, so every reader sees the same spans.
    ViewChanges(std::string original, std::string rewritten, Origin origin, std::vector<std::string> missing);

    std::string original;
    std::string rewritten;
    Origin origin;
    // Protected words the rewrite lost, found by the caller.
    std::vector<std::string> missing;
    std::vector<ChangeSpan> spans;

    bool operator==(const ViewChanges&) const = default;
};

} // namespace zorvi
