#pragma once

#include "Support/DefaultsValue.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
// A document of another format, of an older version, or without a "values"
// object is unreadable. A value that breaks these rules is left out alone, so
// that its preference takes its default while the others keep theirs; a
// document of a newer version is read for the values this version knows.
// What is left unread is kept to be written back, so that a newer version's
// file never loses what this one cannot read.
namespace DefaultsDocument {

inline constexpr std::string_view format = "zorvi.defaults";
inline constexpr int version = 1;

// What a document holds that this version does not read.
struct Unread {
    // The document's version: this one's, or a newer one's.
    std::int64_t version {DefaultsDocument::version};
    // The document's members beside "format", "version" and "values", as JSON text.
    std::vector<std::pair<std::string, std::string>> members {};
    // The values that did not decode, as JSON text, by key.
    std::map<std::string, std::string, std::less<>> values {};

    bool operator==(const Unread&) const = default;
};

struct Decoded {
    std::optional<DefaultsDictionary> values;
    // Why the document was refused; empty when it was read.
    std::string problem;
    Unread unread {};
    // The keys left out, each with why, in order.
    std::vector<std::pair<std::string, std::string>> skipped {};
};

// The values, with what was left unread of the document they came from.
std::string encode(const DefaultsDictionary& values, const Unread& unread = {});
Decoded decode(std::string_view text);

} // namespace DefaultsDocument

} // namespace zorvi
