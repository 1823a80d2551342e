#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// The service's error answers: {"error": {"code": "...", "message": "..."}}.
struct ErrorBody {
    std::string code {};
    std::string message {};

    // Nothing unless the body is JSON with an "error" object holding both a
    // string "code" and a string "message".
    static std::optional<ErrorBody> decode(std::string_view body);
    // The error code of a body, when it is an error body.
    static std::optional<std::string> errorCode(std::string_view body);

    bool operator==(const ErrorBody&) const = default;
};

} // namespace zorvi
