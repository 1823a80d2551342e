#pragma once

#include "Adapters/Updates/UpdateSource.h"
#include "Support/Diagnostics.h"
#include "Updates/AppVersion.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

namespace zorvi::app {

// Updates of an install that the distribution's package manager (or the
// user) owns: nothing is fetched or written. When the executable on disk is
// replaced by a newer version (its "Info.json" says which), that version is
// ready, and installing it only relaunches.
class ReplacedExecutableWatch final : public QObject, public UpdateSource {
    Q_OBJECT

public:
    struct Config {
        std::filesystem::path executable;
        AppVersion running;
        Diagnostics diagnostics;
        std::function<bool(const std::filesystem::path& executable)> relaunch;
        std::function<void()> terminate;
        std::chrono::milliseconds interval {std::chrono::minutes(1)};
    };

    explicit ReplacedExecutableWatch(Config config, QObject* parent = nullptr);

    void setListener(Listener listener) override { m_listener = std::move(listener); }
    void start(bool checkInBackground) override;
    void check(UpdateCheckKind kind) override;
    void installOnQuit() override { }

private:
    struct FileIdentity {
        dev_t device {0};
        ino_t inode {0};
        long long modified {0};
        bool operator==(const FileIdentity&) const = default;
    };
    std::optional<FileIdentity> identity() const;

    Config m_config;
    Listener m_listener;
    std::optional<FileIdentity> m_started;
    QTimer m_timer;
    bool m_ready {false};
};

} // namespace zorvi::app
