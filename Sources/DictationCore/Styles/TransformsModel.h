#pragma once

#include "Shortcuts/KeyChord.h"
#include "Shortcuts/ShortcutSet.h"
#include "Styles/BuiltinTransform.h"
#include "Styles/CustomTransform.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// One built-in transform's card on the transforms page, with its chords.
struct BuiltinCard {
    BuiltinTransform transform {BuiltinTransform::polish};
    std::vector<KeyChord> chords;

    bool operator==(const BuiltinCard&) const = default;
};

// A transform as menus offer it: its transform id and its display name.
struct TransformOption {
    std::string id;
    std::string name;

    bool operator==(const TransformOption&) const = default;
};

// The user's own transforms, in the profile's order, and the shortcut set
// that binds chords to them and to the built-ins.
struct TransformsModel {
    static constexpr std::size_t maxCustom = 8;

    std::vector<CustomTransform> custom;
    ShortcutSet shortcuts;

    // "custom:" followed by the id.
    static std::string ref(std::string_view customId);
    // The id inside a custom transform's ref; none for a built-in's id or "custom:" alone.
    static std::optional<std::string> customId(std::string_view ref);
    // The id the service gave a transform just added: the only new one, else
    // the first new one whose trimmed, lower-cased name is the given name's.
    static std::optional<std::string> addedId(
        const std::set<std::string>& before, const std::vector<CustomTransform>& after, const std::string& name);

    // The five built-ins in case order with the chords bound to their slots.
    std::vector<BuiltinCard> builtIns() const;
    bool canAdd() const { return custom.size() < maxCustom; }
    // The built-ins (named by `builtinName`), then the custom transforms.
    std::vector<TransformOption> autoApplyOptions(
        const std::function<std::string(BuiltinTransform)>& builtinName) const;

    bool operator==(const TransformsModel&) const = default;
};

} // namespace zorvi
