/*
 * Writes and parses JSON for both the sorted and the insertion-ordered type through one pair of
 * templates. Parsing first scans the raw text for its depth, because the parser's result would
 * already be nested.
 */
#include "Support/Json.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

// An empty result means failure: even an empty JSON string is written as two quotes.
template <typename J> std::string dumpReplacing(const J& value)
{
    try {
        return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
    } catch (const std::exception&) {
        return {};
    }
}

template <typename J> std::optional<J> parseQuietly(std::string_view text)
{
    if (nestsTooDeeply(text))
        return std::nullopt;
    // With exceptions switched off, malformed text comes back as a discarded value, which must not
    // leave this function.
    J parsed = J::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

} // namespace

bool nestsTooDeeply(std::string_view text, std::size_t maxDepth)
{
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[" passes and a third bracket is refused.
            if (++depth > maxDepth)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

std::string dumpJson(const Json& value)
{
    return dumpReplacing(value);
}
std::string dumpJson(const OrderedJson& value)
{
    return dumpReplacing(value);
}
std::optional<Json> parseJson(std::string_view text)
{
    return parseQuietly<Json>(text);
}
std::optional<OrderedJson> parseOrderedJson(std::string_view text)
{
    return parseQuietly<OrderedJson>(text);
}

} // namespace zorvi
