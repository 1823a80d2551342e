#pragma once

#include "SupportMessages/SupportKind.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zorvi {

// Why a text cannot be sent to support.
enum class SupportRefusal {
    empty,
    tooLong,
};

// A message to the service's support, already validated.
struct SupportMessage {
    // In UTF-16 code units.
    static constexpr std::size_t maxLength = 4000;

    SupportKind kind {SupportKind::support};
    // Trimmed.
    std::string text {};

    // Trims blanks and line breaks from both ends; refuses an empty text or one
    // longer than `maxLength`.
    static std::variant<SupportMessage, SupportRefusal> make(SupportKind kind, std::string_view text);

    // {"kind", "message", "appVersion"}; the version is left out unless it is 1
    // to 32 bytes of ASCII letters, digits, "+", "-" and ".".
    std::string jsonBody(std::optional<std::string_view> appVersion) const;

    bool operator==(const SupportMessage&) const = default;
};

} // namespace zorvi
