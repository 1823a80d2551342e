/*
 * Builds an editor draft from a saved transform and turns a draft into the JSON fields of a write.
 * Trimming happens only on the way out, so the draft keeps its text as typed.
 */
#include "Styles/TransformDraft.h"

#include "Text/Unicode.h"

#include <nlohmann/json.hpp>

namespace zorvi {

TransformDraft TransformDraft::of(const CustomTransform& transform, std::optional<KeyChord> shortcut)
{
    return {transform.id, transform.name, transform.prompt, transform.samples, std::move(shortcut)};
}

std::vector<std::string> TransformDraft::sentSamples() const
{
    std::vector<std::string> sent;
    for (const std::string& sample : samples) {
        // Samples " a " and " " send just "a".
        if (std::string trimmed = Unicode::trimWhitespaceAndNewlines(sample); !trimmed.empty())
            sent.push_back(std::move(trimmed));
    }
    return sent;
}

Json::object_t TransformDraft::fields() const
{
    return {
        {"name", Unicode::trimWhitespaceAndNewlines(name)},
        {"prompt", Unicode::trimWhitespaceAndNewlines(prompt)},
        {"samples", sentSamples()},
    };
}

} // namespace zorvi
