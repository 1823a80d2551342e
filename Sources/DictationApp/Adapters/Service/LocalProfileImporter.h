#pragma once

#include "ProfileImport/LocalImport.h"
#include "Service/ApiEnvironment.h"
#include "Support/AliveGuard.h"
#include "Support/Diagnostics.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace zorvi {
class Defaults;
class SettingsSessionPort;
} // namespace zorvi

namespace zorvi::app {

class ProfileClient;

// Uploads "profiles/local.json" into the signed-in account once, through the
// service's REST client, remembering in the preferences what was done. One
// import runs at a time; calls meanwhile collapse into one more run with the
// newest sign-in state. Main thread only.
class LocalProfileImporter {
public:
    struct Setup {
        ApiEnvironment env {ApiEnvironment::production};
        // The built-in local server keeps that file itself: nothing to import.
        LocalImport::Server server {LocalImport::Server::remote};
        std::filesystem::path file;

        // The file in the application's support folder, where the built-in server keeps it.
        static Setup standard(ApiEnvironment env, LocalImport::Server server);
    };

    LocalProfileImporter(Setup setup, std::shared_ptr<ProfileClient> client, Defaults& defaults,
        SettingsSessionPort& settings, Diagnostics diagnostics);
    LocalProfileImporter(const LocalProfileImporter&) = delete;
    LocalProfileImporter& operator=(const LocalProfileImporter&) = delete;

    // Called with the counts after a successful import.
    void setOnImported(std::function<void(const ImportCounts&)> action) { m_onImported = std::move(action); }

    void runIfNeeded(LocalImport::SignIn signIn);
    bool isRunning() const { return m_running; }

private:
    LocalImportSteps steps();
    void finished(const LocalImport::Outcome& outcome);

    Setup m_setup;
    std::shared_ptr<ProfileClient> m_client;
    Defaults& m_defaults;
    SettingsSessionPort& m_settings;
    Diagnostics m_diagnostics;
    std::function<void(const ImportCounts&)> m_onImported {};
    bool m_running {false};
    bool m_rerun {false};
    LocalImport::SignIn m_latestSignIn {LocalImport::SignIn::signedOut};
    AliveGuard m_alive {};
};

} // namespace zorvi::app
