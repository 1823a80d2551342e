#pragma once

#include "Interface/Lang.h"

#include <memory>

class QNetworkAccessManager;

namespace zorvi {
class ProfileServicePort;
}

namespace zorvi::app {

class ProfileClient;
class SettingsStoreObject;

// What the images of one snapshot run share: a profile client of a service
// that cannot be reached (loopback port 1, where nothing listens), so every
// request a store makes fails as unreachable and no real service or account is
// ever touched. Each image gets a store of its own, made fresh over it, with
// preferences in memory (the user's own are never read or written), the
// sample clock and ids, and delayed work dropped so that a drawn state never
// changes after its setup.
class SnapshotSession {
public:
    SnapshotSession();
    ~SnapshotSession();
    SnapshotSession(const SnapshotSession&) = delete;
    SnapshotSession& operator=(const SnapshotSession&) = delete;

    // A store whose interface language (as cached before any profile) is `lang`.
    std::unique_ptr<SettingsStoreObject> freshStore(Lang lang = Lang::en);

private:
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::shared_ptr<ProfileClient> m_client;
    std::shared_ptr<ProfileServicePort> m_service;
    int m_nextId {0};
};

} // namespace zorvi::app
