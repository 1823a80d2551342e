#include "Styles/TransformDraft.h"

#include "Text/Unicode.h"

#include <nlohmann/json.hpp>

namespace zorvi {

Json::object_t TransformDraft::fields() const
{
    return {
        {"name", Unicode::trimWhitespaceAndNewlines(name)},
        {"prompt", Unicode::trimWhitespaceAndNewlines(prompt)},
        {"samples", samples},
    };
}

std::optional<std::string> TransformDraft::addedId(const std::set<std::string>& before,
    const std::vector<std::pair<std::string, std::string>>& after, const std::string& name)
{
    std::vector<std::pair<std::string, std::string>> added;
    for (const auto& transform : after) {
        if (!before.contains(transform.first))
            added.push_back(transform);
    }
    if (added.size() == 1)
        return added.front().first;
    const std::string wanted = Unicode::lowercased(Unicode::trimWhitespaceAndNewlines(name));
    for (const auto& [id, addedName] : added) {
        if (Unicode::lowercased(Unicode::trimWhitespaceAndNewlines(addedName)) == wanted)
            return id;
    }
    return std::nullopt;
}

} // namespace zorvi
