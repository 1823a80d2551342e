#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvi {

// Writes JSON values straight into text, byte for byte as `dumpJson` writes
// them: a large list of records is saved without a document of each record.
namespace JsonText {

// A string in quotes. A text that needs escaping or is not valid UTF-8 is
// written by the JSON library itself, so that it comes out as `dumpJson` makes it.
void appendString(std::string& out, std::string_view text);
void appendInteger(std::string& out, std::int64_t number);
void appendBool(std::string& out, bool flag);

// `"key":` after a comma unless it is the first member of its object.
void appendKey(std::string& out, std::string_view key, bool first = false);

} // namespace JsonText

} // namespace zorvi
