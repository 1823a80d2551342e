/*
 * Parses the local profile into a JSON object, checking size and nesting before the parser runs,
 * so that oversized input costs no parsing.
 */
#include "ProfileImport/LocalProfileFile.h"

#include "Support/Json.h"

#include <nlohmann/json.hpp>

namespace zorvi::LocalProfileFile {

std::optional<Json> decode(std::string_view bytes)
{
    if (bytes.size() > maxBytes)
        return std::nullopt;
    if (nestsTooDeeply(bytes, maxDepth))
        return std::nullopt;
    auto profile = parseJson(bytes);
    if (!profile || !profile->is_object())
        return std::nullopt;
    return profile;
}

} // namespace zorvi::LocalProfileFile
