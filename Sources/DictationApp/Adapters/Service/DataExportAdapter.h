#pragma once

#include "DataExport/DataExportPort.h"

#include <memory>

namespace zorvi::app {

class ProfileClient;

// The data export through the service; completions run once, on the main thread.
class DataExportAdapter final : public DataExportPort {
public:
    explicit DataExportAdapter(std::shared_ptr<ProfileClient> client);

    void status(std::function<void(std::optional<ExportStatus>)> completion) override;
    void request(std::function<void(ExportRequestAnswer)> completion) override;

private:
    std::shared_ptr<ProfileClient> m_client;
};

} // namespace zorvi::app
