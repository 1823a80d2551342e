/*
 * Fills the store with ready-made data for a profile, an account or an import preview, without
 * asking a server. Members are mostly set directly and announced one by one, because the usual
 * setters for language and theme would also save the choice.
 */
#include "SettingsStore/SettingsStore.h"

#include "Settings/PermissionProbePort.h"
#include "Twins/InMemoryDefaults.h"

namespace zorvi {

void SettingsStore::loadSample(const ProfileView& profile, const SpellingPresetLists& presets, const HomeStats& stats,
    TimePoint now, const std::vector<StyleTarget>& styleTargets)
{
    m_profile = profile;
    notify(StoreChange::profile);
    closeGoneSnippetEditor();
    m_presetLists = presets;
    notify(StoreChange::presetLists);
    setStats(stats);
    m_now = now;
    notify(StoreChange::now);
    // Only "ar" gives Arabic; any other value, including an empty one, gives English.
    m_lang = profile.settings.uiLanguage == "ar" ? Lang::ar : Lang::en;
    notify(StoreChange::lang);
    m_styleTargets = styleTargets;
    notify(StoreChange::styleTargets);
    // Not cached: a sample leaves nothing behind for a later start.
    m_pendingStyle = StyleChange {};
    notify(StoreChange::pendingStyle);
    setSignOffNameDraft(profile.settings.styles.signOff.name.value_or(""));
    m_theme = ThemeChoice::system;
    notify(StoreChange::theme);
    // A memory of its own, emptied for every sample: no banner is closed yet.
    m_banners = BannerMemory(std::make_shared<InMemoryDefaults>());
    notify(StoreChange::banners);
}

void SettingsStore::loadSampleAccount(const AccountInfo& account, SyncChip chip)
{
    // Together with setSignedIn this meets two of the three conditions of accountKnown.
    m_accountsEnabled = true;
    setSignedIn(true);
    m_fetchedAccount = account;
    notify(StoreChange::fetchedAccount);
    m_syncChip = chip;
    notify(StoreChange::syncChip);
    setAnimateSpinners(false);
}

void SettingsStore::showImport(ImportPreview preview, std::string fileName)
{
    // Takes the next number from the same counter as startImport, so an answer for an earlier
    // screen does not match this one.
    m_importScreen = ImportScreen {std::move(preview), std::move(fileName), false, ++m_importPreviews};
    notify(StoreChange::importScreen);
}

} // namespace zorvi
