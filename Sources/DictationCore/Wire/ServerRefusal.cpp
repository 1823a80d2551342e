/*
 * Looks at the status first, so bodies of other answers are not parsed. Unlike ErrorBody::decode,
 * it recognises the code without a "message" beside it.
 */
#include "Wire/ServerRefusal.h"

#include "Support/Json.h"
#include "Support/JsonField.h"

#include <nlohmann/json.hpp>

namespace zorvi::ServerRefusal {

bool isUpdateRequired(int status, std::string_view body)
{
    if (status != 426)
        return false;
    auto parsed = parseJson(body);
    if (!parsed)
        return false;
    const Json* error = JsonField::find(*parsed, "error");
    return error && JsonField::string(*error, "code") == "update_required";
}

} // namespace zorvi::ServerRefusal
