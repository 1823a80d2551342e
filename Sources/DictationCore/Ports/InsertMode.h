#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// How the service asks the client to type a result.
enum class InsertMode {
    // Through the clipboard and a synthetic paste.
    paste,
    // Through the accessibility interface of the focused field.
    ax,
};

template <>
inline constexpr auto rawTable<InsertMode> = std::to_array<RawPair<InsertMode>>({
    {InsertMode::paste, "paste"},
    {InsertMode::ax, "ax"},
});

} // namespace zorvi
