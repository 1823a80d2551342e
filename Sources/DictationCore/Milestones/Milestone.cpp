/*
 * Converts a milestone to and from a JSON object.
 */
#include "Milestones/Milestone.h"
#include "Support/JsonField.h"

#include <nlohmann/json.hpp>

namespace zorvi {

Json Milestone::toJson() const
{
    return Json {{"kind", toRawString(kind)}, {"value", value}};
}

std::optional<Milestone> Milestone::fromJson(const Json& value)
{
    auto raw = JsonField::string(value, "kind");
    auto number = JsonField::integer(value, "value");
    if (!raw || !number)
        return std::nullopt;
    // A string outside the kind's raw table rejects the whole milestone instead of falling back to
    // the default `words`.
    auto kind = fromRaw<MilestoneKind>(*raw);
    if (!kind)
        return std::nullopt;
    return Milestone {*kind, *number};
}

} // namespace zorvi
