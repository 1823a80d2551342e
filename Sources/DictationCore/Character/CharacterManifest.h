#pragma once

#include "Character/CharacterBox.h"
#include "IndicatorPlacement/IconOverflow.h"
#include "Support/Rect.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// The description of the character's frame images: four animations by image
// name, their frame rate and where each animation's images sit.
struct CharacterManifest {
    // Mouth frames, from silence to full level.
    std::vector<std::string> listening;
    std::vector<std::string> writing;
    std::vector<std::string> done;
    std::vector<std::string> oops;
    std::int64_t fps {12};
    // Keyed "listening", "writing", "done" or "oops".
    std::optional<std::map<std::string, CharacterBox>> boxes;

    // Reads "manifest.json": the four lists and "fps" are required, "boxes" is
    // optional and each of its boxes needs "x", "y", "width" and "height".
    // A frame name that is absolute or has a ".." part refuses the whole file.
    // Anything else gives nothing.
    static std::optional<CharacterManifest> decode(std::string_view json);
    // What the indicator draws from when the resource is missing or unreadable.
    static CharacterManifest fallback() { return {}; }

    // The frame rate of the timed animations; below 2 it is 1.
    std::int64_t effectiveFps() const { return fps < 2 ? 1 : fps; }

    // The reference box of the character, at the origin.
    CharacterBox listeningBox() const;
    // The named box when it is usable, else one at the origin with the reference size.
    CharacterBox box(std::string_view name) const;
    // The named box scaled to fit the reference size into `size`, centred.
    Rect imageRect(std::string_view name, Size size) const;
    // The largest amounts by which any animation's images pass the box (0, 0, size).
    IconOverflow overflow(Size size) const;

    bool operator==(const CharacterManifest&) const = default;
};

} // namespace zorvi
