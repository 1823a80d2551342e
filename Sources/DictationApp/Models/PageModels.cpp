/*
 * Makes each page's model over the shared settings store the first time a slot asks for it, then
 * hands out the same object on each later call. Most getters go through one helper, while those
 * whose constructor arguments need it build the model in place. The models all refer to the one
 * store, so a change made through one page is there for the others.
 */
#include "Models/PageModels.h"

#include "Adapters/Settings/ImportFileChooser.h"
#include "Models/AccountPanelModel.h"
#include "Models/DataPrivacyPanelModel.h"
#include "Models/DevicePanelModel.h"
#include "Models/DictionaryPageModel.h"
#include "Models/GeneralPanelModel.h"
#include "Models/HomePageModel.h"
#include "Models/InsightsPageObject.h"
#include "Models/MicrophonePanelModel.h"
#include "Models/SettingsStoreObject.h"
#include "Models/ShortcutsPanelModel.h"
#include "Models/SnippetsPageModel.h"
#include "Models/StylesPageModel.h"
#include "Models/TransformsPageModel.h"
#include "Models/WritingPageModel.h"

namespace zorvi::app {

namespace {

// The arguments bind as plain lvalue references, so the store is passed on without a copy, but a
// temporary cannot be given here.
template <typename Model, typename... Args> Model& madeOnce(std::unique_ptr<Model>& held, Args&... args)
{
    if (!held)
        held = std::make_unique<Model>(args...);
    return *held;
}

} // namespace

PageModels::PageModels(SettingsStoreObject& store)
    : m_store(store)
{ }

// Defined here, where the model types are complete: the header only declares them, and a
// unique_ptr cannot delete an incomplete type.
PageModels::~PageModels() = default;

GeneralPanelModel& PageModels::general()
{
    return madeOnce(m_general, m_store);
}

DevicePanelModel& PageModels::system()
{
    // A named variable, since the helper cannot bind an enumerator directly.
    SettingsPanel panel = SettingsPanel::system;
    return madeOnce(m_system, m_store, panel);
}

DevicePanelModel& PageModels::experimental()
{
    SettingsPanel panel = SettingsPanel::experimental;
    return madeOnce(m_experimental, m_store, panel);
}

DataPrivacyPanelModel& PageModels::dataPrivacy()
{
    return madeOnce(m_dataPrivacy, m_store);
}

ShortcutsPanelModel& PageModels::shortcuts()
{
    return madeOnce(m_shortcuts, m_store);
}

MicrophonePanelModel& PageModels::microphone()
{
    return madeOnce(m_microphone, m_store);
}

AccountPanelModel& PageModels::account()
{
    return madeOnce(m_account, m_store);
}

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

InsightsPageObject& PageModels::insights()
{
    if (!m_insights)
        m_insights = std::make_unique<InsightsPageObject>(m_store);
    return *m_insights;
}

TransformsPageModel& PageModels::transforms()
{
    return madeOnce(m_transforms, m_store);
}

WritingPageModel& PageModels::writing()
{
    return madeOnce(m_writing, m_store);
}

StylesPageModel& PageModels::styles()
{
    return madeOnce(m_styles, m_store);
}

DictionaryPageModel& PageModels::dictionary()
{
    // Built in place because the address of the chooser function is a temporary, which the helper
    // does not take.
    if (!m_dictionary)
        m_dictionary = std::make_unique<DictionaryPageModel>(m_store, &ImportFileChooser::choose);
    return *m_dictionary;
}

SnippetsPageModel& PageModels::snippets()
{
    if (!m_snippets)
        m_snippets = std::make_unique<SnippetsPageModel>(m_store, &ImportFileChooser::choose);
    return *m_snippets;
}

} // namespace zorvi::app
