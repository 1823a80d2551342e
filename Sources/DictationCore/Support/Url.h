#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// The little of URL handling the logic layer needs: splitting an address into
// its components, percent-encoding and query items.
namespace Url {

struct Parts {
    std::string scheme;
    // Without user information and port; empty when the address has no authority.
    std::string host;
    // Percent-decoded.
    std::string path;
    // As written, without the "?"; absent when the address has no "?".
    std::optional<std::string> query;

    bool operator==(const Parts&) const = default;
};

struct QueryItem {
    std::string name;
    // Absent for an item written without "=".
    std::optional<std::string> value;

    bool operator==(const QueryItem&) const = default;
};

// Nothing when the text has no valid scheme or carries a malformed escape.
std::optional<Parts> split(std::string_view url);

// Every byte not in `kept` becomes "%XX" with upper-case hex digits.
std::string percentEncode(std::string_view text, std::string_view kept);
// Nothing when an escape is malformed.
std::optional<std::string> percentDecode(std::string_view text);

// The items of a query in order, names and values percent-decoded ("+" stays
// "+"); nothing when an escape is malformed.
std::optional<std::vector<QueryItem>> queryItems(std::string_view query);

// `base` with one path component appended after a single "/".
std::string appendingPath(std::string_view base, std::string_view component);

} // namespace Url

} // namespace zorvi
