#pragma once

#include "Profile/SettingsSessionPort.h"

#include <QPointer>

namespace zorvi::app {

class SettingsStoreObject;

// The settings store's session as account work beside it sees it: its
// session number (-1 once the store is gone, so that every late answer is
// dropped) and the place a fetched account goes.
class StoreSession final : public SettingsSessionPort {
public:
    explicit StoreSession(SettingsStoreObject* store);

    int session() const override;
    void noteAccount(const AccountInfo& account) override;

private:
    QPointer<SettingsStoreObject> m_store;
};

} // namespace zorvi::app
