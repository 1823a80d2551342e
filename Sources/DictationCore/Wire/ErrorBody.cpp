/*
 * Reads an error answer step by step, giving nothing as soon as the JSON, the "error" member or
 * either string is missing. errorCode goes through decode, so a body with a code but no message
 * yields no code either.
 */
#include "Wire/ErrorBody.h"

#include "Support/Json.h"
#include "Support/JsonField.h"

#include <nlohmann/json.hpp>

namespace zorvi {

std::optional<ErrorBody> ErrorBody::decode(std::string_view body)
{
    auto parsed = parseJson(body);
    if (!parsed)
        return std::nullopt;
    const Json* error = JsonField::find(*parsed, "error");
    if (!error)
        return std::nullopt;
    auto errorCode = JsonField::string(*error, "code");
    auto message = JsonField::string(*error, "message");
    if (!errorCode || !message)
        return std::nullopt;
    return ErrorBody {std::move(*errorCode), std::move(*message)};
}

std::optional<std::string> ErrorBody::errorCode(std::string_view body)
{
    auto decoded = decode(body);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded->code);
}

} // namespace zorvi
