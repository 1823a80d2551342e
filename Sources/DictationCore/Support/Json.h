#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Copying or writing JSON recurses once per level of nesting, so a few hundred
// kilobytes of brackets would exhaust the stack: every parse below refuses
// documents whose arrays and objects nest deeper than this.
inline constexpr std::size_t maxJsonDepth = 256;
inline constexpr std::string_view tooDeepProblem = "nested deeper than 256 levels";

// Whether the arrays and objects of `text` nest deeper than `maxDepth`;
// brackets inside strings do not count. Says nothing of whether it is JSON.
bool nestsTooDeeply(std::string_view text, std::size_t maxDepth = maxJsonDepth);

// Serialisation that never throws: invalid UTF-8 is replaced by U+FFFD rather
// than losing the whole message.
std::string dumpJson(const Json& value);
std::string dumpJson(const OrderedJson& value);

// Parsing that never throws: malformed or too deeply nested input gives nothing.
std::optional<Json> parseJson(std::string_view text);
std::optional<OrderedJson> parseOrderedJson(std::string_view text);

} // namespace zorvi
