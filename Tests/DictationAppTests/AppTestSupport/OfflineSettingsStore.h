#pragma once

#include "Adapters/Service/ProfileClient.h"
#include "Adapters/Service/ProfileServiceAdapter.h"
#include "Models/SettingsStoreObject.h"
#include "Twins/InMemoryDefaults.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <chrono>
#include <memory>
#include <string>

namespace zorvi::test {

// A settings store whose service is a loopback port where nothing listens:
// the windows over it load and fail as they would offline. Loads still in
// flight end when it goes, so that the tasks waiting on them finish while the
// store they report to still exists.
class OfflineSettingsStore {
public:
    OfflineSettingsStore()
    {
        app::ProfileClientOptions options;
        options.deviceId = [] { return std::string("desktop-test"); };
        options.version = [] { return std::string("0.0.0"); };
        options.timeZone = [] { return std::string("UTC"); };
        options.diagnostics = Diagnostics::silent();
        auto client = app::ProfileClient::forLocalServer(1, "desktop", &m_network, std::move(options));
        m_store = std::make_unique<app::SettingsStoreObject>(SettingsStore::Collaborators {
            std::make_shared<app::ProfileServiceAdapter>(client),
            std::make_shared<InMemoryDefaults>(),
            [] { return std::chrono::system_clock::now(); },
            [this] { return "id-" + std::to_string(++m_ids); },
            [](Seconds, std::function<void()>) {},
        });
    }

    ~OfflineSettingsStore()
    {
        for (QNetworkReply* reply : m_network.findChildren<QNetworkReply*>())
            reply->abort();
    }

    OfflineSettingsStore(const OfflineSettingsStore&) = delete;
    OfflineSettingsStore& operator=(const OfflineSettingsStore&) = delete;

    app::SettingsStoreObject& operator*() { return *m_store; }
    app::SettingsStoreObject* operator->() { return m_store.get(); }

private:
    QNetworkAccessManager m_network;
    int m_ids {0};
    std::unique_ptr<app::SettingsStoreObject> m_store;
};

} // namespace zorvi::test
