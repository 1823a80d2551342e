#pragma once

#include "ViewChanges/ChangeSpan.h"
#include "Support/Size.h"

#include <array>
#include <string>
#include <string_view>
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

    static constexpr Size size {620, 460};
    // Narrower than this, the two columns are stacked.
    static constexpr double stackedBelow = 560;
    // The transforms the window offers for a quick second rewrite, in order.
    static constexpr std::array<std::string_view, 4> retransforms {"prompt_engineer", "list", "english", "fusha"};

    // The word diff is computed once, here, so every reader sees the same spans.
    ViewChanges(std::string original, std::string rewritten, Origin origin, std::vector<std::string> missing);

    std::string original;
    std::string rewritten;
    Origin origin;
    // Protected words the rewrite lost, found by the caller.
    std::vector<std::string> missing;
    std::vector<ChangeSpan> spans;

    // The rewrite changed nothing but the whitespace at its ends.
    bool looksGood() const;
    bool canAccept() const { return !looksGood(); }
    // The left column: the spans without the added ones.
    std::vector<ChangeSpan> originalSpans() const;
    // The right column: the spans without the removed ones.
    std::vector<ChangeSpan> rewrittenSpans() const;
    static bool stacked(double width) { return width < stackedBelow; }

    bool operator==(const ViewChanges&) const = default;
};

} // namespace zorvi
