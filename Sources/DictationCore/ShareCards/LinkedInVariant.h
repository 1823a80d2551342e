#pragma once

#include <cstdint>
#include <variant>

namespace zorvi {

// Which certificate the LinkedIn page offers: a lifetime word count or a top-user month.
struct LinkedInWords {
    std::int64_t lifetime {0};
    bool operator==(const LinkedInWords&) const = default;
};
struct LinkedInTopUser {
    std::int64_t month {0};
    bool operator==(const LinkedInTopUser&) const = default;
};
using LinkedInVariant = std::variant<LinkedInWords, LinkedInTopUser>;

} // namespace zorvi
