#pragma once

#include <string>
#include <variant>

namespace zorvi {

// What the user asks of the View Changes window.
struct ViewChangesAction {
    // Apply another transform to the original text.
    struct Transform {
        std::string id;
        bool operator==(const Transform&) const = default;
    };
    struct Accept {
        bool operator==(const Accept&) const = default;
    };
    struct Undo {
        bool operator==(const Undo&) const = default;
    };
    struct Copy {
        bool operator==(const Copy&) const = default;
    };
    struct Retry {
        bool operator==(const Retry&) const = default;
    };
    struct Close {
        bool operator==(const Close&) const = default;
    };

    std::variant<Transform, Accept, Undo, Copy, Retry, Close> value;

    bool operator==(const ViewChangesAction&) const = default;
};

} // namespace zorvi
