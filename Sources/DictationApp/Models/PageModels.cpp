#include "Models/PageModels.h"

#include "Models/HomePageModel.h"
#include "Models/SettingsStoreObject.h"

namespace zorvi::app {

PageModels::PageModels(SettingsStoreObject& store)
    : m_store(store)
{ }

PageModels::~PageModels() = default;

Lang PageModels::lang() const
{
    return m_store.store().lang();
}

HomePageModel& PageModels::home()
{
    if (!m_home)
        m_home = std::make_unique<HomePageModel>(m_store);
    return *m_home;
}

} // namespace zorvi::app
