#pragma once

#include "DataExport/ExportRequestAnswer.h"
#include "DataExport/ExportStatus.h"

#include <functional>
#include <optional>

namespace zorvi {

// The service's data export. Completions run once, on the main thread.
class DataExportPort {
public:
    virtual ~DataExportPort() = default;

    // Nothing when the service could not be asked or its answer did not decode.
    virtual void status(std::function<void(std::optional<ExportStatus>)> completion) = 0;
    virtual void request(std::function<void(ExportRequestAnswer)> completion) = 0;
};

} // namespace zorvi
