#pragma once

#include "Shortcuts/KeyChord.h"
#include "Styles/CustomTransform.h"
#include "Support/Json.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// A custom transform as its editor holds it before saving.
struct TransformDraft {
    // The transform being edited; none for a new one.
    std::optional<std::string> id {};
    std::string name {};
    std::string prompt {};
    // As typed, empty ones included: errors name a sample by its position here.
    std::vector<std::string> samples {};
    // Lives in the shortcut set, never sent with the fields.
    std::optional<KeyChord> shortcut {};

    // A draft of a saved transform with the chord the shortcut set binds to it.
    static TransformDraft of(const CustomTransform& transform, std::optional<KeyChord> shortcut);

    // The samples trimmed, the empty ones dropped, in their order.
    std::vector<std::string> sentSamples() const;
    // The fields a write sends: "name" and "prompt" trimmed, and the sent samples.
    Json::object_t fields() const;

    bool operator==(const TransformDraft&) const = default;
};

} // namespace zorvi
