#pragma once

#include "Support/Clock.h"

#include <optional>
#include <string_view>
#include <variant>

namespace zorvi {

// The export can be downloaded until `expiresAt`.
struct ExportReady {
    TimePoint expiresAt {};
    bool operator==(const ExportReady&) const = default;
};

struct ExportNone {
    bool operator==(const ExportNone&) const = default;
};

struct ExportBuilding {
    bool operator==(const ExportBuilding&) const = default;
};

struct ExportFailed {
    bool operator==(const ExportFailed&) const = default;
};

// The state of the user's data export on the service.
using ExportStatus = std::variant<ExportReady, ExportNone, ExportBuilding, ExportFailed>;

// The body of the status answer: {"status": "none" | "building" | "failed" |
// "ready", "expiresAt": date}. Nothing for any other status, a "ready" without
// a parsable "expiresAt", or a body that is not such an object. An "expiresAt"
// beyond the clock's range is held at the range's end.
std::optional<ExportStatus> decodeExportStatus(std::string_view body);

} // namespace zorvi
