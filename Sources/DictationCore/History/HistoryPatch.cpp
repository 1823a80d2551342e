/*
 * Builds the JSON object for a patch, where a missing key means no change.
 */
#include "History/HistoryPatch.h"

#include <nlohmann/json.hpp>

namespace zorvi {

Json HistoryPatch::body() const
{
    Json object = Json::object();
    if (raw)
        object["raw"] = *raw;
    if (cleaned)
        object["cleaned"] = *cleaned;
    if (final)
        object["final"] = *final;
    // An empty text differs from no value: it still sends the key.
    if (transformId) {
        if (transformId->empty())
            object["transformId"] = nullptr;
        else
            object["transformId"] = *transformId;
    }
    return object;
}

} // namespace zorvi
