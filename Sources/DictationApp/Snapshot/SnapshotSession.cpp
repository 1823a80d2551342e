/*
 * Sets up one profile client and service adapter for a whole run, then builds a separate settings
 * store over them for each request. The constructor wires the network manager into the client and
 * the client into the adapter, and `freshStore` adds in-memory defaults, a fixed clock and
 * numbered ids. Stores share the service and the id counter, but not their defaults.
 */
#include "Snapshot/SnapshotSession.h"

#include "Adapters/Service/ProfileClient.h"
#include "Adapters/Service/ProfileServiceAdapter.h"
#include "Models/SettingsStoreObject.h"
#include "Samples/SampleClock.h"
#include "SettingsStore/CachedSettings.h"
#include "Snapshot/Samples/SampleVersion.h"
#include "Twins/InMemoryDefaults.h"

#include <QNetworkAccessManager>
#include <string>

namespace zorvi::app {

namespace {

// Where nothing listens, and a placeholder token of eight lower-case letters.
constexpr int unreachablePort = 1;
constexpr const char* placeholderToken = "snapshot";

} // namespace

SnapshotSession::SnapshotSession()
    : m_network(std::make_unique<QNetworkAccessManager>())
{
    ProfileClientOptions options;
    options.deviceId = [] { return std::string("snapshot-device"); };
    options.version = [] { return sampleVersion(); };
    options.timeZone = [] { return std::string(Samples::cairoZone); };
    options.diagnostics = Diagnostics::silent();
    m_client = ProfileClient::forLocalServer(unreachablePort, placeholderToken, m_network.get(), std::move(options));
    m_service = std::make_shared<ProfileServiceAdapter>(m_client);
}

// Defined here because the header only declares QNetworkAccessManager, and `unique_ptr` needs the
// complete type to delete it.
SnapshotSession::~SnapshotSession() = default;

std::unique_ptr<SettingsStoreObject> SnapshotSession::freshStore(Lang lang)
{
    auto defaults = std::make_shared<InMemoryDefaults>();
    // Written before the store is built, so the language is already in the defaults when the store
    // receives them.
    defaults->set(CachedSettings::uiLanguageKey, std::string(lang == Lang::ar ? "ar" : "en"));
    // The id callback holds `this`, so the session must outlive its stores. Ids run on from store
    // to store: if one takes "snapshot-1" and "snapshot-2", the next begins at "snapshot-3".
    SettingsStore::Collaborators collaborators {
        .client = m_service,
        .defaults = defaults,
        .now = [] { return Samples::sampleNow(); },
        .newId = [this] { return "snapshot-" + std::to_string(++m_nextId); },
        .schedule = [](Seconds, std::function<void()>) {},
        .permissions = {},
        .diagnostics = Diagnostics::silent(),
    };
    return std::make_unique<SettingsStoreObject>(std::move(collaborators));
}

} // namespace zorvi::app
