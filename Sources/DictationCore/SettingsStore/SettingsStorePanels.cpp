/*
 * Backs the settings panels: switches, shortcuts, the microphone line, local storage, export and
 * permissions. Synced values are read from the profile, with cached or default values standing in
 * until there is one. Shortcut changes made here go through applyShortcutSet, and recorded keys
 * come in through recordInput. A storage choice that needs consent first opens a data sheet, and
 * confirmDataSheet does the write.
 */
#include "SettingsStore/SettingsStore.h"

#include "Audio/MicPickerOptions.h"
#include "DataExport/DataExportFlow.h"
#include "HomeHistory/HomeHistoryModel.h"
#include "Interface/L10n.h"
#include "Microphone/MicrophoneManager.h"
#include "SettingsStore/CommandKeyRow.h"
#include "SettingsStore/LocalStorageConfirm.h"
#include "SettingsStore/SystemSettingsControl.h"
#include "ShortcutDisplay/ShortcutEditor.h"
#include "ShortcutDisplay/ShortcutList.h"
#include "StandIns/NoPermissionProbe.h"
#include "StandIns/SilentSoundPlayer.h"
#include "Support/Defaults.h"
#include "Text/BidiText.h"

namespace zorvi {

namespace {

// The profile settings key of each synced switch row.
std::optional<std::string> profileSwitchKey(SettingsRowId row)
{
    switch (row) {
    case SettingsRowId::cloudStorage:
        return std::string(CachedSettings::cloudStorageKey);
    case SettingsRowId::contextAwareness:
        return std::string(CachedSettings::contextAwarenessKey);
    case SettingsRowId::improve:
        return std::string("improve");
    default:
        return std::nullopt;
    }
}

} // namespace

SettingsRows SettingsStore::settingsRows() const
{
    return SettingsRows {
        .features = m_fetchedAccount ? m_fetchedAccount->features : std::nullopt,
        .platform = SettingsPlatform::linuxDesktop,
        .accountKnown = accountKnown(),
    };
}

// All three are needed: accounts enabled, signed in and a user id. Deleting all data and
// requesting an export both depend on this.
bool SettingsStore::accountKnown() const
{
    return m_accountsEnabled && m_signedIn && accountUserId().has_value();
}

// The profile wins over the cache as soon as it is there. Without a profile, improve reads as on,
// since no cached value is consulted for it, and a row that is not a synced switch reads as off.
bool SettingsStore::profileSwitch(SettingsRowId row) const
{
    if (m_profile) {
        const UserSettings& settings = m_profile->settings;
        switch (row) {
        case SettingsRowId::cloudStorage:
            return settings.cloudStorage;
        case SettingsRowId::contextAwareness:
            return settings.contextAwareness;
        case SettingsRowId::improve:
            return settings.improve;
        default:
            return false;
        }
    }
    switch (row) {
    case SettingsRowId::cloudStorage:
        return m_cache.cloudStorage();
    case SettingsRowId::contextAwareness:
        return m_cache.contextAwareness();
    case SettingsRowId::improve:
        return true;
    default:
        return false;
    }
}

void SettingsStore::setProfileSwitch(SettingsRowId row, bool on)
{
    // Rows without a profile key are ignored here; setSwitch hands its rows to the system control
    // instead.
    if (const std::optional<std::string> key = profileSwitchKey(row))
        setSetting(*key, on);
}

void SettingsStore::setPermissionProbe(std::shared_ptr<PermissionProbePort> probe)
{
    // m_permissions is never set to null here, because permissionGranted uses it without a check.
    // The tick makes readers ask the new probe.
    m_permissions = probe ? std::move(probe) : std::make_shared<NoPermissionProbe>();
    raisePermissionTick();
}

void SettingsStore::setSystem(std::shared_ptr<SystemSettingsControl> system)
{
    // Null keeps the present control, since setSwitch calls it without a check.
    if (system)
        m_system = std::move(system);
}

void SettingsStore::setSwitch(SettingsRowId row, bool on)
{
    m_system->set(row, on);
    // Raised whatever came of the call, so the row is read again and shows the actual state.
    raiseDeviceRevision();
}

// Shows only the first chord when the command action has several, and nothing when it has none.
std::vector<std::string> SettingsStore::commandKeyCaps() const
{
    const std::vector<KeyChord>& chords = m_shortcuts.chords(ShortcutAction::command);
    if (chords.empty())
        return {};
    return ShortcutList::caps(chords.front(), m_lang);
}

void SettingsStore::setCommandKey(bool on)
{
    // No set back means there is nothing to apply, so the shortcuts stay as they are.
    if (const std::optional<ShortcutSet> set = CommandKeyRow::setOn(on, m_shortcuts))
        applyShortcutSet(*set);
}

void SettingsStore::chooseCommandKey(HotkeyChoice choice)
{
    if (const std::optional<ShortcutSet> set = CommandKeyRow::choose(choice, m_shortcuts))
        applyShortcutSet(*set);
}

// With a handler installed, the set is only handed over and not stored here; m_shortcuts changes
// when setShortcuts is called. Without one, it is stored at once.
void SettingsStore::applyShortcutSet(const ShortcutSet& set)
{
    if (onApplyShortcuts) {
        onApplyShortcuts(set);
        return;
    }
    setShortcuts(set);
}

// Names the microphone for the settings row. A selected row "USB Mic" gives "USB Mic" when picked
// by hand, and the auto-detect label, a dot and "USB Mic" when auto-detect is selected. With no
// name to show, the label stands alone.
std::string SettingsStore::microphoneSummary() const
{
    const MicPickerOptions options = m_microphones
        ? MicPickerOptions::make(m_microphones->devices(), m_microphones->settings())
        : MicPickerOptions {};
    std::optional<std::string> candidate;
    bool fromSelectedRow = false;
    // Physical devices are looked through first, so a selected one there wins over a selected one
    // among the others.
    for (const auto* rows : {&options.physical, &options.other}) {
        for (const MicPickerRow& row : *rows) {
            if (!candidate && row.selected) {
                candidate = row.name;
                fromSelectedRow = true;
            }
        }
    }
    if (!candidate)
        candidate = options.inUse;
    const std::string autoDetect(L10n::t(K::autoDetect, m_lang));
    if (!candidate)
        return autoDetect;
    // Isolated in Arabic, so that a left-to-right device name does not disturb the order of the
    // text around it.
    const std::string name = m_lang == Lang::ar ? BidiText::isolate(*candidate) : *candidate;
    // A name taken from options.inUse was not picked from a row, so it keeps the auto-detect label
    // in front.
    if (fromSelectedRow && !options.autoDetectSelected)
        return name;
    return autoDetect + " \u00B7 " + name;
}

LocalStorageMode SettingsStore::localStorageMode() const
{
    if (m_profile)
        return zorvi::localStorageMode(m_profile->settings.localStorage);
    // Before the profile is there, the mode comes from the locally stored copy of the same
    // setting.
    return zorvi::localStorageMode(m_defaults->string(std::string(CachedSettings::localStorageKey)));
}

void SettingsStore::chooseLocalStorage(LocalStorageMode mode)
{
    const LocalStorageMode current = localStorageMode();
    // When consent is needed nothing is written yet: the sheet opens, and closing it without
    // confirming leaves the mode as it was.
    if (const std::optional<LocalStorageConfirm> confirm = LocalStorageConfirms::needed(current, mode)) {
        setDataSheet(*confirm == LocalStorageConfirm::deleteAllData ? DataSheet::never : DataSheet::autoDelete);
        return;
    }
    if (mode == current)
        return;
    setSetting(std::string(CachedSettings::localStorageKey), std::string(toRaw(mode)));
}

void SettingsStore::confirmDataSheet()
{
    if (!m_dataSheet)
        return;
    // Copied first because closing the sheet empties m_dataSheet. Closing before acting also means
    // a second confirm finds no sheet and does nothing.
    const DataSheet sheet = *m_dataSheet;
    setDataSheet(std::nullopt);
    switch (sheet) {
    case DataSheet::deleteAll:
        if (accountKnown())
            m_home->deleteAll(m_lang);
        break;
    case DataSheet::autoDelete:
        // This sheet writes the day mode, whichever mode was asked for when it opened.
        setSetting(std::string(CachedSettings::localStorageKey), std::string(toRaw(LocalStorageMode::day)));
        break;
    case DataSheet::never:
        setSetting(std::string(CachedSettings::localStorageKey), std::string(toRaw(LocalStorageMode::never)));
        break;
    }
}

// One button, three meanings: a ready export is downloaded, one being built is left alone, and any
// other state asks for a new export if the account is known. Without a flow the state counts as
// idle, and the last check then stops the request.
void SettingsStore::exportAction()
{
    const DataExportState state = m_dataExport ? m_dataExport->state() : DataExportState {ExportIdle {}};
    if (std::holds_alternative<ExportReady>(state)) {
        if (onDownloadExport)
            onDownloadExport();
        return;
    }
    if (std::holds_alternative<ExportBuilding>(state))
        return;
    if (accountKnown() && m_dataExport)
        m_dataExport->request();
}

void SettingsStore::setShortcuts(ShortcutSet shortcuts)
{
    if (shortcuts == m_shortcuts)
        return;
    m_shortcuts = std::move(shortcuts);
    notify(StoreChange::shortcuts);
}

void SettingsStore::setDesktopKeys(std::optional<DesktopKeys> keys)
{
    if (keys == m_desktopKeys)
        return;
    m_desktopKeys = std::move(keys);
    // Announced as a shortcuts change because talkKey is worked out from both the shortcuts and
    // the desktop keys.
    notify(StoreChange::shortcuts);
}

void SettingsStore::setKeySource(KeySource keys)
{
    if (keys == m_keySource)
        return;
    m_keySource = keys;
    notify(StoreChange::shortcuts);
}

void SettingsStore::setTypingGrant(TypingGrant typing)
{
    if (typing == m_typingGrant)
        return;
    m_typingGrant = typing;
    // The typing grant has no change of its own; it is announced with the permissions.
    raisePermissionTick();
}

TalkKey SettingsStore::talkKey() const
{
    return TalkKey::of(m_shortcuts, m_desktopKeys);
}

void SettingsStore::setUpdateStatus(UpdateStatus status)
{
    if (status == m_updateStatus)
        return;
    m_updateStatus = std::move(status);
    notify(StoreChange::updateStatus);
}

void SettingsStore::generalPanelShown()
{
    // Called before the tick, so that the refresh is under way when readers look again.
    if (refreshSystemState)
        refreshSystemState();
    raisePermissionTick();
}

void SettingsStore::recordInput(const TapInput& input)
{
    // The transform editor and the shortcuts panel share the one recorder; only one of them records at a time.
    if (m_transformsPage->recording()) {
        // The recorder gives no outcome until the input is complete. Then a chord is recorded, and
        // any other outcome stops the recording.
        const std::optional<ChordRecorder::Outcome> outcome = m_chordRecorder.feed(input);
        if (!outcome)
            return;
        if (const auto* chord = std::get_if<KeyChord>(&*outcome))
            m_transformsPage->record(*chord);
        else
            m_transformsPage->stopRecording();
        return;
    }
    if (!m_shortcutEditor || !m_shortcutEditor->editing()) {
        // With nobody recording, the keys collected so far are dropped, so they cannot become part
        // of the next chord.
        m_chordRecorder.reset();
        return;
    }
    const std::optional<ChordRecorder::Outcome> outcome = m_chordRecorder.feed(input);
    if (!outcome)
        return;
    if (const auto* chord = std::get_if<KeyChord>(&*outcome))
        m_shortcutEditor->pressed(*chord);
    else
        m_shortcutEditor->cancel();
}

void SettingsStore::resetShortcuts()
{
    // Ends any edit under way before the set beneath it changes. This creates the editor if there
    // is none yet.
    shortcutEditor().cancel();
    applyShortcutSet(ShortcutSet::defaults());
}

void SettingsStore::setAlternativeKeys(bool on)
{
    shortcutEditor().cancel();
    const ShortcutSet base
        = on ? ShortcutSet::alternativePreset(m_hasFnKey ? FnKey::present : FnKey::absent) : ShortcutSet::defaults();
    // The current shortcuts are passed to keepingCustom here, whereas resetShortcuts applies the
    // defaults as they are.
    applyShortcutSet(base.keepingCustom(m_shortcuts));
}

} // namespace zorvi
