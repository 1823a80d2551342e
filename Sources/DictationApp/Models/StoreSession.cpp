/*
 * Passes session queries and fetched accounts on to the settings store through a QPointer, which
 * reads null once that object is destroyed.
 */
#include "Models/StoreSession.h"

#include "Models/SettingsStoreObject.h"

namespace zorvi::app {

StoreSession::StoreSession(SettingsStoreObject* store)
    : m_store(store)
{ }

int StoreSession::session() const
{
    return m_store ? m_store->store().session() : -1;
}

void StoreSession::noteAccount(const AccountInfo& account)
{
    if (m_store)
        m_store->store().noteAccount(account);
}

} // namespace zorvi::app
