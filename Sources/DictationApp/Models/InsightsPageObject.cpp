/*
 * Gives the insights page its model, language and time straight from the settings store, without
 * keeping copies. Store signals are passed on as the page's own, and the two actions go back
 * through the store.
 */
#include "Models/InsightsPageObject.h"

#include "InsightsPage/InsightsPageModel.h"
#include "Models/SettingsStoreObject.h"
#include "SettingsStore/SettingsPanel.h"

namespace zorvi::app {

InsightsPageObject::InsightsPageObject(SettingsStoreObject& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&m_store, &SettingsStoreObject::insightsChanged, this, &InsightsPageObject::changed);
    connect(&m_store, &SettingsStoreObject::langChanged, this, &InsightsPageObject::langChanged);
}

InsightsPageModel& InsightsPageObject::model() const
{
    return m_store.store().insights();
}

Lang InsightsPageObject::lang() const
{
    return m_store.store().lang();
}

TimePoint InsightsPageObject::now() const
{
    return m_store.store().now();
}

void InsightsPageObject::share(ShareCardTag start)
{
    SettingsStore& store = m_store.store();
    // Read once and used for both the deck and the sheet, so the cards and the sheet around them
    // share a language.
    const Lang lang = store.lang();
    // A deck without cards opens nothing.
    store.openShare(store.insights().shareDeck(store.now(), lang), start, lang);
}

void InsightsPageObject::openDataPrivacy()
{
    m_store.store().openSettings(SettingsPanel::dataPrivacy);
}

} // namespace zorvi::app
