#pragma once

#include "DataExport/ExportStatus.h"

namespace zorvi {

// No export, or the last one expired.
struct ExportIdle {
    bool operator==(const ExportIdle&) const = default;
};

// The service refused a new export: too many were asked for.
struct ExportLimited {
    bool operator==(const ExportLimited&) const = default;
};

// What the data-export row of the settings shows.
using DataExportState = std::variant<ExportReady, ExportIdle, ExportBuilding, ExportFailed, ExportLimited>;

} // namespace zorvi
