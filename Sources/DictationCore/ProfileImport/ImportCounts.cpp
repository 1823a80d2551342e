/*
 * Converts a pair of item counts to JSON and back, refusing a partial answer instead of filling
 * gaps with zeros.
 */
#include "ProfileImport/ImportCounts.h"
#include "Support/JsonField.h"

#include <nlohmann/json.hpp>

namespace zorvi {

Json ImportCounts::toJson() const
{
    return Json {{"added", added.toJson()}, {"skipped", skipped.toJson()}};
}

std::optional<ImportCounts> ImportCounts::fromJson(const Json& value)
{
    const Json* added = JsonField::find(value, "added");
    const Json* skipped = JsonField::find(value, "skipped");
    if (!added || !skipped)
        return std::nullopt;
    auto addedCounts = ItemCounts::fromJson(*added);
    auto skippedCounts = ItemCounts::fromJson(*skipped);
    // One half that does not decode rejects the whole, so a caller never sees added without
    // skipped.
    if (!addedCounts || !skippedCounts)
        return std::nullopt;
    return ImportCounts {*addedCounts, *skippedCounts};
}

} // namespace zorvi
