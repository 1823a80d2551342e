/*
 * Passes the writing page's reads and writes straight to the store and keeps no copy, so each
 * getter answers with the store's present state. Three of the store object's signals arrive as one
 * changed(), after which the page has to read again.
 */
#include "Models/WritingPageModel.h"

#include "Models/SettingsStoreObject.h"

namespace zorvi::app {

WritingPageModel::WritingPageModel(SettingsStoreObject& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    // The signals are forwarded without saying which one fired, so a listener refreshes everything
    // it shows.
    for (const auto signal :
        {&SettingsStoreObject::profileChanged, &SettingsStoreObject::presetListsChanged, &SettingsStoreObject::langChanged})
        connect(&m_store, signal, this, &WritingPageModel::changed);
}

Lang WritingPageModel::lang() const
{
    return m_store.store().lang();
}

WritingPreview WritingPageModel::choices() const
{
    const auto& profile = m_store.store().profile();
    return WritingPreview::of(profile ? std::optional(profile->settings) : std::nullopt);
}

std::vector<SpellingPreset> WritingPageModel::presets() const
{
    return m_store.store().presets();
}

std::vector<SpellingPair> WritingPageModel::customSpellings() const
{
    return m_store.store().customSpellings();
}

std::optional<std::string> WritingPageModel::chosen(const SpellingPreset& preset) const
{
    // The preset looks itself up in the same spelling map that choices() returns, defaults
    // included.
    return preset.chosen(choices().spelling);
}

void WritingPageModel::setSetting(const std::string& key, const std::string& value)
{
    m_store.store().setSetting(key, Json(value));
}

void WritingPageModel::choose(const SpellingPreset& preset, const std::string& spelling)
{
    m_store.store().choose(preset, spelling);
}

void WritingPageModel::removeSpelling(const std::string& variant)
{
    m_store.store().removeSpelling(variant);
}

void WritingPageModel::addPair()
{
    m_store.store().open(AddSpellingSheet {});
}

} // namespace zorvi::app
