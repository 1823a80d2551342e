#pragma once

#include "Shortcuts/ShortcutAction.h"
#include "Support/RawEnum.h"

#include <string>

namespace zorvi {

// The five transforms every user has. The raw value is the transform id that
// requests carry and the auto-apply setting stores.
enum class BuiltinTransform { polish, promptEngineer, fusha, english, professional };

template <>
inline constexpr auto rawTable<BuiltinTransform> = std::to_array<RawPair<BuiltinTransform>>({
    {BuiltinTransform::polish, "polish"},
    {BuiltinTransform::promptEngineer, "prompt_engineer"},
    {BuiltinTransform::fusha, "fusha"},
    {BuiltinTransform::english, "english"},
    {BuiltinTransform::professional, "professional"},
});

// The shortcut action whose chords trigger the transform: transform1 to transform5 in case order.
constexpr ShortcutAction slot(BuiltinTransform transform)
{
    switch (transform) {
    case BuiltinTransform::polish:
        return ShortcutAction::transform1;
    case BuiltinTransform::promptEngineer:
        return ShortcutAction::transform2;
    case BuiltinTransform::fusha:
        return ShortcutAction::transform3;
    case BuiltinTransform::english:
        return ShortcutAction::transform4;
    case BuiltinTransform::professional:
        return ShortcutAction::transform5;
    }
    return ShortcutAction::transform1;
}

// A text before the transform and the same text after it, shown on the built-in's card.
struct TransformSample {
    std::string before;
    std::string after;

    bool operator==(const TransformSample&) const = default;
};

TransformSample sample(BuiltinTransform transform);

} // namespace zorvi
