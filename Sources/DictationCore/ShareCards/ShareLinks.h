#pragma once

#include <string>
#include <string_view>

namespace zorvi {

// The share addresses of the social networks. Everything after their fixed
// prefixes is percent-encoded, so the result always parses as an address.
namespace ShareLinks {

inline constexpr std::string_view xComposer = "https://x.com/intent/tweet";
inline constexpr std::string_view linkedInFeed = "https://www.linkedin.com/feed/";

// Every byte outside the unreserved characters of RFC 3986 (letters, digits,
// "-", ".", "_", "~") as "%XX" with upper-case digits: a space gives "%20",
// an Arabic letter two escapes. Text that is not valid UTF-8 gives "".
std::string encode(std::string_view text);

// The X post composer with "?text=" and "&url=".
std::string x(std::string_view text, std::string_view url);
// LinkedIn's feed with "?shareActive=true&text=".
std::string linkedIn(std::string_view text);

} // namespace ShareLinks

} // namespace zorvi
