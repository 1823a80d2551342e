#pragma once

#include "Support/DefaultsValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// The on-disk form of one preferences domain, a JSON document:
//
//   {
//     "format": "zorvi.defaults",
//     "version": 1,
//     "values": { "<key>": <value>, ... }
//   }
//
// Every value is an object with exactly one member whose name is its type,
// so that no type can be mistaken for another when read back:
//
//   {"bool": true}              {"integer": 42}            (signed 64-bit)
//   {"double": 1.5}             {"double": "nan"}          ("inf", "-inf" too)
//   {"string": "text"}          {"data": "AAEC/w=="}       (standard Base64)
//   {"date": "2024-05-01T09:30:00.000000000Z"}             (UTC, nanoseconds)
//   {"array": [<value>, ...]}   {"dictionary": {"<key>": <value>, ...}}
//
// A document of another format or version, or any value that breaks these
// rules, makes the whole document unreadable: nothing is half-loaded.
namespace DefaultsDocument {

inline constexpr std::string_view format = "zorvi.defaults";
inline constexpr int version = 1;

struct Decoded {
    std::optional<DefaultsDictionary> values;
    // Why the document was refused; empty when it was read.
    std::string problem;
};

std::string encode(const DefaultsDictionary& values);
Decoded decode(std::string_view text);

} // namespace DefaultsDocument

} // namespace zorvi
