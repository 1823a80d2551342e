#pragma once

#include "Interface/K.h"
#include "Support/AliveGuard.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zorvi::app {

class ProfileClient;

// The data panel's download of a ready export: a save dialog that proposes
// "zorvi-data.zip" and allows only zip archives, then the download into the
// chosen place, told by a toast. Main thread only.
class ExportDownload final {
public:
    static constexpr auto proposedName = "zorvi-data.zip";

    // Where to save; none when the user cancelled.
    using Ask = std::function<std::optional<QString>()>;
    using Toast = std::function<void(K)>;

    ExportDownload(Ask ask, std::function<std::shared_ptr<ProfileClient>()> client, Toast toast);

    void start();

    // A modal file dialog in the home folder.
    static std::optional<QString> askWithFileDialog();

private:
    Ask m_ask;
    std::function<std::shared_ptr<ProfileClient>()> m_client;
    Toast m_toast;
    AliveGuard m_alive {};
};

} // namespace zorvi::app
