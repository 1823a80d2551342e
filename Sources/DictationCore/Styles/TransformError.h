#pragma once

#include "Shortcuts/ShortcutError.h"

#include <cstddef>
#include <variant>

namespace zorvi {

// One problem of a custom transform's draft, as the editor lists them.
struct TransformError {
    // A non-empty sample of too few words; `position` counts every sample of the draft, empty ones included.
    struct SampleTooShort {
        std::size_t position {0};
        bool operator==(const SampleTooShort&) const = default;
    };
    struct SampleTooLong {
        std::size_t position {0};
        bool operator==(const SampleTooLong&) const = default;
    };
    // The chosen chord is not allowed or already used.
    struct Shortcut {
        ShortcutError error;
        bool operator==(const Shortcut&) const = default;
    };
    // A new transform while the most that can be made exist.
    struct Full {
        bool operator==(const Full&) const = default;
    };
    struct NameRequired {
        bool operator==(const NameRequired&) const = default;
    };
    struct NameTooLong {
        bool operator==(const NameTooLong&) const = default;
    };
    // Another custom transform has the same name, ignoring case and the spaces around it.
    struct NameTaken {
        bool operator==(const NameTaken&) const = default;
    };
    struct PromptRequired {
        bool operator==(const PromptRequired&) const = default;
    };
    struct PromptTooLong {
        bool operator==(const PromptTooLong&) const = default;
    };
    struct TooManySamples {
        bool operator==(const TooManySamples&) const = default;
    };

    std::variant<SampleTooShort, SampleTooLong, Shortcut, Full, NameRequired, NameTooLong, NameTaken, PromptRequired,
        PromptTooLong, TooManySamples>
        value;

    template <typename Case> bool is() const { return std::holds_alternative<Case>(value); }

    bool operator==(const TransformError&) const = default;
};

} // namespace zorvi
