#include "Models/PageModels.h"

#include "Models/SettingsStoreObject.h"

namespace zorvi::app {

PageModels::PageModels(SettingsStoreObject& store)
    : m_store(store)
{ }

Lang PageModels::lang() const
{
    return m_store.store().lang();
}

} // namespace zorvi::app
