#pragma once

#include "Shortcuts/KeyChord.h"
#include "Shortcuts/ShortcutSet.h"
#include "Styles/AutoApply.h"
#include "Styles/BuiltinTransform.h"
#include "Styles/CustomTransform.h"
#include "Styles/TransformDraft.h"
#include "Styles/TransformError.h"
#include "Support/Clock.h"

#include <cstddef>
#include <cstdint>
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
    // Non-empty samples of one transform.
    static constexpr std::size_t maxSamples = 5;
    // Words per sample.
    static constexpr std::int64_t sampleWordsMin = 50;
    static constexpr std::int64_t sampleWordsMax = 500;
    // UTF-16 units of the trimmed name and prompt.
    static constexpr std::size_t nameChars = 40;
    static constexpr std::size_t promptChars = 2000;
    // Quiet time after an edit before the editor saves by itself.
    static constexpr Seconds autosaveDelay {0.6};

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

    // Every problem of the draft, in a fixed order: full; one name error;
    // the chord's; one prompt error; too many samples; then each sample's
    // word count by position. Empty means it may be saved.
    std::vector<TransformError> validate(const TransformDraft& draft) const;
    // The auto-apply state of the stored setting and the remembered choice,
    // each counting only when it names a transform of this model.
    AutoApply autoApply(const std::optional<std::string>& setting, const std::optional<std::string>& remembered) const
    {
        return AutoApply::of(setting, remembered, custom);
    }

    bool operator==(const TransformsModel&) const = default;
};

// The transform id a shortcut runs: the built-in of a slot transform1…5, or
// "custom:" followed by the id for a custom transform's chord; none for any
// other action and for a custom chord without an id.
std::optional<std::string> transformRef(ShortcutAction action, const std::optional<std::string>& customId);

} // namespace zorvi
