#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Serialisation that never throws: invalid UTF-8 is replaced by U+FFFD rather
// than losing the whole message.
std::string dumpJson(const Json& value);
std::string dumpJson(const OrderedJson& value);

// Parsing that never throws: malformed input gives nothing.
std::optional<Json> parseJson(std::string_view text);
std::optional<OrderedJson> parseOrderedJson(std::string_view text);

} // namespace zorvi
