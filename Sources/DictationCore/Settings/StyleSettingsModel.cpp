/*
 * Reads and writes the starting styles and the sign-off; either part may be absent when read, but
 * both are written.
 */
#include "Settings/StyleSettingsModel.h"

#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

StyleChoice readChoice(const Json& value)
{
    auto choice = StyleChoice::fromJson(value);
    // StyleChoice::fromJson reports a bad value by an empty result. Throwing here makes that one
    // choice fail the whole read instead of silently dropping out of the map.
    if (!choice)
        throw JsonDecodeError({}, "expected a style choice object");
    return *choice;
}

} // namespace

StyleSettingsModel StyleSettingsModel::fromJson(const Json& value)
{
    using namespace JsonRead;
    StyleSettingsModel model;
    model.starting = optional(value, "starting", objectOf(readChoice)).value_or(std::map<std::string, StyleChoice> {});
    model.signOff = optional(value, "signOff", SignOff::fromJson).value_or(SignOff {});
    return model;
}

OrderedJson StyleSettingsModel::toJson() const
{
    OrderedJson choices = OrderedJson::object();
    for (const auto& [key, choice] : starting)
        choices[key] = choice.toJson();
    OrderedJson json = OrderedJson::object();
    json["starting"] = std::move(choices);
    json["signOff"] = signOff.toJson();
    return json;
}

} // namespace zorvi
