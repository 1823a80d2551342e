#pragma once

#include "Profile/ProfileView.h"
#include "Support/Json.h"

#include <cstdint>
#include <optional>

namespace zorvi {

// The service's answer to a file import: what it counted, and the profile afterwards.
struct ImportFileAnswer {
    std::int64_t add {0};
    std::int64_t duplicates {0};
    std::int64_t invalid {0};
    std::int64_t overLimit {0};
    std::optional<ProfileView> view {};

    // The four counts are required integers. The same object read as a whole
    // profile gives `view`; when it is not one, `view` is absent and the answer
    // still stands. Throws JsonDecodeError.
    static ImportFileAnswer fromJson(const Json& value);

    bool operator==(const ImportFileAnswer&) const = default;
};

} // namespace zorvi
