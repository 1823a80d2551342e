#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// A release number of the application: one to three dot-separated decimal
// numbers, the missing ones 0, so "1.4" equals "1.4.0" and "01.2" equals "1.2".
// Strict: signs, spaces, letters, suffixes and empty pieces are refused.
struct AppVersion {
    std::int64_t major {0};
    std::int64_t minor {0};
    std::int64_t patch {0};

    static std::optional<AppVersion> parse(std::string_view text);
    // "major.minor.patch".
    std::string text() const;

    bool operator==(const AppVersion&) const = default;
    auto operator<=>(const AppVersion&) const = default;
};

} // namespace zorvi
