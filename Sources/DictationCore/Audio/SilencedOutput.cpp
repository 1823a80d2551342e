/*
 * Converts the list of silenced outputs to JSON text and back. Optional fields are left out when
 * unset, and dates are stored as seconds since the reference date. Reading checks types and
 * ranges, since the text may not be what was written.
 */
#include "Audio/SilencedOutput.h"

#include "Support/Json.h"
#include "Support/JsonRead.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

double asNumber(const Json& value)
{
    // Checked first so that a wrong type raises JsonDecodeError, which decodeList catches, and not
    // the JSON library's own type error.
    if (!value.is_number())
        throw JsonDecodeError({}, "expected a number");
    return value.get<double>();
}

SilencedOutput fromJson(const Json& value)
{
    JsonRead::expectObject(value);
    SilencedOutput output {JsonRead::required(value, "id", JsonRead::asString)};
    // Only volumes of 0…1 are ever stored; anything else must not reach a device.
    if (const auto volume = JsonRead::optional(value, "previousVolume", asNumber))
        output.previousVolume = std::clamp(*volume, 0.0, 1.0);
    if (const auto seconds = JsonRead::optional(value, "silencedAt", asNumber)) {
        output.silencedAt = fromSecondsSinceReferenceDate(*seconds);
        // A number that can't become a time is an error, not a missing date, which would later be
        // stamped as new.
        if (!output.silencedAt)
            throw JsonDecodeError("silencedAt", "not a date");
    }
    return output;
}

} // namespace

std::string SilencedOutput::encodeList(const std::vector<SilencedOutput>& outputs)
{
    OrderedJson list = OrderedJson::array();
    for (const SilencedOutput& output : outputs) {
        OrderedJson json {{"id", output.id}};
        if (output.previousVolume)
            json["previousVolume"] = *output.previousVolume;
        if (output.silencedAt)
            json["silencedAt"] = secondsSinceReferenceDate(*output.silencedAt);
        list.push_back(std::move(json));
    }
    return dumpJson(list);
}

std::optional<std::vector<SilencedOutput>> SilencedOutput::decodeList(std::string_view text)
{
    try {
        return JsonRead::decode(text, JsonRead::arrayOf(fromJson));
    } catch (const JsonDecodeError&) {
        // No value means unreadable text, which the caller can tell from a valid empty list.
        return std::nullopt;
    }
}

} // namespace zorvi
