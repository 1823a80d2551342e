/*
 * Feeds the general settings panel from the settings store and sends the panel's actions back to
 * it. Getters read the store at the moment of the call and keep no copy, so the panel has to ask
 * again after `changed`, which several store signals are funnelled into. Actions either call the
 * store directly or go through one of its optional callbacks, which do nothing while unset.
 */
#include "Models/GeneralPanelModel.h"

#include "Models/SettingsStoreObject.h"
#include "ShortcutDisplay/ShortcutPanel.h"
#include "Updates/UpdateCopy.h"

namespace zorvi::app {

GeneralPanelModel::GeneralPanelModel(SettingsStoreObject& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    // The braced list must deduce a single pointer type, so a signal with a different signature
    // needs a connect of its own. One store action that raises several of these signals makes
    // `changed` fire once for each.
    for (const auto signal : {&SettingsStoreObject::profileChanged, &SettingsStoreObject::langChanged,
             &SettingsStoreObject::themeChanged, &SettingsStoreObject::loginEnabledChanged,
             &SettingsStoreObject::shortcutsChanged, &SettingsStoreObject::updateStatusChanged,
             &SettingsStoreObject::permissionTickChanged, &SettingsStoreObject::micRevisionChanged,
             &SettingsStoreObject::fetchedAccountChanged, &SettingsStoreObject::signedInChanged})
        connect(&m_store, signal, this, &GeneralPanelModel::changed);
}

Lang GeneralPanelModel::lang() const
{
    return m_store.store().lang();
}

std::vector<SettingsSection> GeneralPanelModel::sections() const
{
    return m_store.store().settingsRows().sections(SettingsPanel::general);
}

// The order of `allPermissions` sets the priority: with the first granted and the second and third
// not, the second is returned, and the third comes up only once the second is granted.
std::optional<Permission> GeneralPanelModel::missingPermission() const
{
    for (const Permission permission : allPermissions) {
        if (!granted(permission))
            return permission;
    }
    return std::nullopt;
}

TypingGrant GeneralPanelModel::typingGrant() const
{
    return m_store.store().typingGrant();
}

bool GeneralPanelModel::granted(Permission permission) const
{
    return m_store.store().permissionGranted(permission);
}

QStringList GeneralPanelModel::pushToTalkCaps() const
{
    QStringList caps;
    // The row is kept in a named local because the loop below iterates over a vector inside it;
    // iterating straight over the returned temporary could leave that reference dangling.
    const ShortcutPanelRow talk = pushToTalkRow();
    if (talk.combos.empty())
        return caps;
    // Only the first combination is shown, even when the talk key has several.
    for (const std::string& cap : talk.combos.front().caps)
        caps.push_back(QString::fromStdString(cap));
    return caps;
}

QString GeneralPanelModel::pushToTalkNote() const
{
    return QString::fromStdString(pushToTalkRow().note);
}

ShortcutPanelRow GeneralPanelModel::pushToTalkRow() const
{
    const SettingsStore& store = m_store.store();
    // `front()` needs at least one row, and the talk key's row has to stay first in
    // `ShortcutPanel::rows`, since the caps and the note are both taken from it.
    return ShortcutPanel::rows(store.shortcuts(), {}, lang(), store.desktopKeys()).front();
}

QString GeneralPanelModel::microphoneSummary() const
{
    return QString::fromStdString(m_store.store().microphoneSummary());
}

ThemeChoice GeneralPanelModel::theme() const
{
    return m_store.store().theme();
}

bool GeneralPanelModel::loginEnabled() const
{
    return m_store.store().loginEnabled();
}

bool GeneralPanelModel::autoLearn() const
{
    const auto& profile = m_store.store().profile();
    return profile ? profile->settings.autoLearn : true;
}

std::vector<LearningAvailability::Entry> GeneralPanelModel::learningApps() const
{
    const LearningAvailability* availability = m_store.store().availability();
    // The store may have no availability object, in which case the panel gets an empty list.
    return availability ? availability->all() : std::vector<LearningAvailability::Entry> {};
}

QString GeneralPanelModel::versionText() const
{
    const SettingsStore& store = m_store.store();
    return QString::fromStdString(VersionRow::text(store.appVersion(), store.updateStatus(), store.lang()));
}

bool GeneralPanelModel::updateReady() const
{
    return m_store.store().updateStatus().isReady();
}

void GeneralPanelModel::openShortcuts()
{
    m_store.store().push(ShortcutsSubpanel {});
}

void GeneralPanelModel::openMicrophone()
{
    m_store.store().push(MicrophoneSubpanel {});
}

void GeneralPanelModel::chooseLanguage(Lang lang)
{
    m_store.store().setLanguage(lang);
}

void GeneralPanelModel::chooseTheme(ThemeChoice theme)
{
    m_store.store().setTheme(theme);
}

void GeneralPanelModel::toggleLogin()
{
    // The store's callbacks are optional, and calling an empty `std::function` throws, hence the
    // check here and in the requests below.
    if (m_store.store().onToggleLogin)
        m_store.store().onToggleLogin();
}

void GeneralPanelModel::setAutoLearn(bool on)
{
    m_store.store().setSetting(std::string(CachedSettings::autoLearnKey), on);
}

void GeneralPanelModel::requestPermission(Permission permission)
{
    if (m_store.store().onRequestPermission)
        m_store.store().onRequestPermission(permission);
}

void GeneralPanelModel::checkLearning()
{
    if (m_store.store().onCheckLearning)
        m_store.store().onCheckLearning();
}

void GeneralPanelModel::checkSwitching()
{
    if (m_store.store().onCheckSwitching)
        m_store.store().onCheckSwitching();
}

void GeneralPanelModel::restartNow()
{
    if (m_store.store().onRestartNow)
        m_store.store().onRestartNow();
}

void GeneralPanelModel::shown()
{
    m_store.store().generalPanelShown();
}

} // namespace zorvi::app
