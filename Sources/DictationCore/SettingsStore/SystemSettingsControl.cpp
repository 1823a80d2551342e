/*
 * Maps settings rows to the preferences behind them. Both `isOn` and `set` try the notice
 * categories first and then switch over the remaining rows, so a new switch needs a case in each.
 * Indicator, sound and spoken-enter settings are built on the same `Defaults` object, which keeps
 * reads and writes on one store.
 */
#include "SettingsStore/SystemSettingsControl.h"

#include "Audio/UserDefaultsSoundSettings.h"
#include "Indicator/IndicatorPrefs.h"
#include "Notices/NoticeCategory.h"

namespace zorvi {

namespace {

// None means the row is not a notice switch, and the callers go on to their own cases.
std::optional<NoticeCategory> noticeCategory(SettingsRowId row)
{
    switch (row) {
    case SettingsRowId::notifySuggestions:
        return NoticeCategory::suggestions;
    case SettingsRowId::notifyAnnouncements:
        return NoticeCategory::announcements;
    case SettingsRowId::notifyMilestones:
        return NoticeCategory::milestones;
    default:
        return std::nullopt;
    }
}

} // namespace

// The sound and spoken-enter members are built from `m_defaults`, since the parameter has been
// moved from by then; `m_defaults` must stay declared first.
SystemSettingsControl::SystemSettingsControl(
    std::shared_ptr<Defaults> defaults, std::shared_ptr<SoundPlayerPort> player, std::function<void()> indicatorChanged)
    : m_defaults(std::move(defaults))
    , m_sounds(std::make_shared<UserDefaultsSoundSettings>(m_defaults), std::move(player))
    , m_spokenEnter(m_defaults)
    , m_indicatorChanged(std::move(indicatorChanged))
{ }

bool SystemSettingsControl::isOn(SettingsRowId row) const
{
    if (auto category = noticeCategory(row))
        return isEnabled(*category, *m_defaults);
    switch (row) {
    case SettingsRowId::alwaysVisible:
        return IndicatorPrefs::read(*m_defaults).alwaysVisible;
    case SettingsRowId::creatorMode:
        return IndicatorPrefs::read(*m_defaults).creatorMode;
    case SettingsRowId::sounds:
        return m_sounds.settings().soundsOn;
    case SettingsRowId::muteAudio:
        return m_sounds.settings().muteAudio();
    case SettingsRowId::pauseMusic:
        return m_sounds.settings().pauseMusic();
    case SettingsRowId::pressEnter:
        return m_spokenEnter.isOn();
    default:
        return false;
    }
}

void SystemSettingsControl::set(SettingsRowId row, bool on)
{
    if (auto category = noticeCategory(row)) {
        setEnabled(*category, on, *m_defaults);
        return;
    }
    switch (row) {
    case SettingsRowId::alwaysVisible:
    case SettingsRowId::creatorMode: {
        // Both switches live in one preferences value, so it is read whole, changed in one place
        // and saved; starting from a blank value would reset the other switch.
        IndicatorPrefs prefs = IndicatorPrefs::read(*m_defaults);
        (row == SettingsRowId::alwaysVisible ? prefs.alwaysVisible : prefs.creatorMode) = on;
        prefs.save(*m_defaults);
        // Called after the save, so that a listener reading the preferences finds the new value.
        m_indicatorChanged();
        return;
    }
    case SettingsRowId::sounds:
        m_sounds.setSoundsOn(on);
        return;
    case SettingsRowId::muteAudio:
        m_sounds.setMuteAudio(on);
        return;
    case SettingsRowId::pauseMusic:
        m_sounds.setPauseMusic(on);
        return;
    case SettingsRowId::pressEnter:
        m_spokenEnter.setOn(on);
        return;
    default:
        return;
    }
}

} // namespace zorvi
