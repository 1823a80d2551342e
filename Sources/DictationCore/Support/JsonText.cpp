/*
 * Appends JSON tokens to the caller's string without building a document first. Plain text is
 * copied between quotes, and whatever needs escaping or replacing goes through `dumpJson`.
 * Brackets, and the commas between array elements, are left to the caller.
 */
#include "Support/JsonText.h"

#include "Support/Json.h"
#include "Text/Unicode.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace zorvi::JsonText {

void appendString(std::string& out, std::string_view text)
{
    // Set by a byte outside ASCII, so that plain ASCII text skips the UTF-8 check.
    bool wide = false;
    for (const char byte : text) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x20 || byte == '"' || byte == '\\') {
            out += dumpJson(OrderedJson(std::string(text)));
            return;
        }
        wide = wide || value >= 0x80;
    }
    // The library replaces the bytes of an invalid sequence; only it knows exactly how.
    if (wide && !Unicode::isValidUtf8(text)) {
        out += dumpJson(OrderedJson(std::string(text)));
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

void appendInteger(std::string& out, std::int64_t number)
{
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
    out.append(digits, written.ptr);
}

void appendBool(std::string& out, bool flag)
{
    out += flag ? "true" : "false";
}

void appendKey(std::string& out, std::string_view key, bool first)
{
    if (!first)
        out += ',';
    appendString(out, key);
    out += ':';
}

} // namespace zorvi::JsonText
