#pragma once

#include "Adapters/Updates/UpdateInstaller.h"
#include "Adapters/Updates/UpdateSource.h"
#include "Support/Bytes.h"
#include "Support/Diagnostics.h"
#include "Updates/AppVersion.h"
#include "Updates/UpdateFeed.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QProcess;

namespace zorvi::app {

// Updates of a self-managed install: reads the signed feed over HTTPS (plain
// HTTP only on the loopback interface), downloads the archive it names into
// the cache folder while checking its size and SHA-256, unpacks it there and
// checks what it holds; only then is the update ready. Installing swaps the
// "current" link (`UpdateInstaller`) and relaunches. Until then nothing under
// the install root changes, whatever fails.
class SelfUpdate final : public QObject, public UpdateSource {
    Q_OBJECT

public:
    struct Config {
        QUrl feed;
        Bytes publicKey;
        AppVersion running;
        // "<root>/<version>/<executableName>" is what runs.
        std::filesystem::path root;
        std::string executableName {"zorvi"};
        // The staging folder under $XDG_CACHE_HOME.
        std::filesystem::path staging;
        QNetworkAccessManager* network {nullptr};
        Diagnostics diagnostics;
        // Starts the installed version once this process ends; whether it started.
        std::function<bool(const std::filesystem::path& executable)> relaunch;
        // Ends this process after a relaunch was started.
        std::function<void()> terminate;
        std::chrono::milliseconds firstCheckDelay {std::chrono::minutes(1)};
        std::chrono::milliseconds checkInterval {std::chrono::hours(6)};
        std::chrono::milliseconds feedTimeout {std::chrono::seconds(30)};
        // Silence that ends a download; the download itself may take longer.
        std::chrono::milliseconds downloadStallTimeout {std::chrono::seconds(60)};
    };

    explicit SelfUpdate(Config config, QObject* parent = nullptr);
    ~SelfUpdate() override;

    void setListener(Listener listener) override { m_listener = std::move(listener); }
    void start(bool checkInBackground) override;
    void check(UpdateCheckKind kind) override;
    void installOnQuit() override;

    bool busy() const { return m_busy; }

private:
    struct Staged {
        std::string version;
        std::string folderName;
        std::filesystem::path folder;
    };

    void feedArrived(UpdateCheckKind kind, QNetworkReply* reply);
    void download(UpdateCheckKind kind, UpdateFeed feed);
    void unpack(UpdateCheckKind kind, const UpdateFeed& feed, const std::filesystem::path& archive);
    void failDownload(UpdateCheckKind kind, const std::string& version, const UpdateError& error);
    void finish(UpdateCheckKind kind, const UpdateError* error);
    // Moves the staged update in place; false when it failed (logged).
    bool putInPlace();
    void installAndRelaunch();

    Config m_config;
    Listener m_listener;
    QTimer m_schedule;
    bool m_busy {false};
    std::optional<Staged> m_staged;
    bool m_installed {false};
};

} // namespace zorvi::app
