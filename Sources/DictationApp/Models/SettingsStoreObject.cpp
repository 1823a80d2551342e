/*
 * Turns the core store's change callback into Qt signals and drives the store's clocks. The store
 * reports a StoreChange, emitChange maps it to one signal without arguments, and the receivers
 * read the new value from the store themselves. Two timers run beside this: the refresh timer,
 * which waits for startAutoRefresh, and the toast timer, which a change starts and its own handler
 * stops. The icons and the installed applications come from outside the store and are only passed
 * through.
 */
#include "Models/SettingsStoreObject.h"

#include "Adapters/History/AppIcons.h"
#include "Adapters/Settings/ClipboardTextCopy.h"
#include "Adapters/Share/DesktopShareEffects.h"

#include <QCoreApplication>
#include <chrono>

namespace zorvi::app {

namespace {

// Toasts last whole seconds; half a second is precise enough to end them.
constexpr std::chrono::milliseconds toastTick {500};

} // namespace

SettingsStoreObject::SettingsStoreObject(SettingsStore::Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , m_store(std::move(collaborators))
{
    // Set in the body, when the timers already exist, because emitChange uses the toast timer. A
    // change made while the store itself is being constructed therefore reaches no signal.
    m_store.onChange = [this](StoreChange change) { emitChange(change); };
    // The share sheet's buttons reach this desktop's clipboard, save dialog and browser.
    m_store.setShareEffects(DesktopShareEffects::make());
    m_store.setTextCopy(std::make_shared<ClipboardTextCopy>());
    m_refreshTimer.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(SyncStatus::tickInterval));
    // The timer only asks; the store decides whether a refresh is due, so a tick may well load
    // nothing.
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] { m_store.refreshIfDue(); });
    m_toastTimer.setInterval(toastTick);
    // The store is ticked first and asked afterwards, so the tick that ends the last toast also
    // stops the timer. With a tick of 500 ms, something due 1.2 s after the timer started is ended
    // by the third tick, at about 1.5 s.
    connect(&m_toastTimer, &QTimer::timeout, this, [this] {
        m_store.tick();
        if (!m_store.awaitsTick())
            m_toastTimer.stop();
    });
}

// The returned function gives back no handle, so work once scheduled cannot be cancelled through
// it.
After SettingsStoreObject::mainThreadSchedule()
{
    return [](Seconds delay, std::function<void()> work) {
        // The delay is clamped before it becomes whole milliseconds; the cast drops any fraction,
        // so 0.0015 s would wait 1 ms.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(TimerLimits::clamp(delay));
        // With the application object as context the work runs on that object's thread, and it is
        // dropped if the application object is destroyed first.
        QTimer::singleShot(wait, QCoreApplication::instance(), std::move(work));
    };
}

void SettingsStoreObject::startAutoRefresh()
{
    // Starting a timer that already runs begins its interval again, so a repeated call puts off
    // the next tick and does not add a second one.
    m_refreshTimer.start();
}

// The timer is seen to before the signal goes out, so a slot that asks ticking() gets the new
// state. The check is made for every kind of change, not just for toasts, and the isActive test
// keeps a burst of changes from restarting the interval again and again, which would delay the
// expiry.
void SettingsStoreObject::emitChange(StoreChange change)
{
    // Whatever starts a toast, a highlight or a deletion announces a change.
    if (!m_toastTimer.isActive() && m_store.awaitsTick())
        m_toastTimer.start();
    // There is no default case, so a compiler can warn when a new StoreChange value has no signal;
    // such a value would otherwise pass in silence. installedAppsChanged has no case because that
    // list does not come from the store.
    switch (change) {
    case StoreChange::profile:
        Q_EMIT profileChanged();
        return;
    case StoreChange::presetLists:
        Q_EMIT presetListsChanged();
        return;
    case StoreChange::lang:
        Q_EMIT langChanged();
        return;
    case StoreChange::page:
        Q_EMIT pageChanged();
        return;
    case StoreChange::settingsRoute:
        Q_EMIT settingsRouteChanged();
        return;
    case StoreChange::banners:
        Q_EMIT bannersChanged();
        return;
    case StoreChange::theme:
        Q_EMIT themeChanged();
        return;
    case StoreChange::sheet:
        Q_EMIT sheetChanged();
        return;
    case StoreChange::form:
        Q_EMIT formChanged();
        return;
    case StoreChange::toast:
        Q_EMIT toastChanged();
        return;
    case StoreChange::unreachable:
        Q_EMIT unreachableChanged();
        return;
    case StoreChange::now:
        Q_EMIT nowChanged();
        return;
    case StoreChange::stats:
        Q_EMIT statsChanged();
        return;
    case StoreChange::signedIn:
        Q_EMIT signedInChanged();
        return;
    case StoreChange::signInEmail:
        Q_EMIT signInEmailChanged();
        return;
    case StoreChange::fetchedAccount:
        Q_EMIT fetchedAccountChanged();
        return;
    case StoreChange::syncChip:
        Q_EMIT syncChipChanged();
        return;
    case StoreChange::styleTargets:
        Q_EMIT styleTargetsChanged();
        return;
    case StoreChange::pendingStyle:
        Q_EMIT pendingStyleChanged();
        return;
    case StoreChange::signOffNameDraft:
        Q_EMIT signOffNameDraftChanged();
        return;
    case StoreChange::highlightedRow:
        Q_EMIT highlightedRowChanged();
        return;
    case StoreChange::importScreen:
        Q_EMIT importScreenChanged();
        return;
    case StoreChange::styleTab:
        Q_EMIT styleTabChanged();
        return;
    case StoreChange::wizard:
        Q_EMIT wizardChanged();
        return;
    case StoreChange::search:
        Q_EMIT searchChanged();
        return;
    case StoreChange::dictionaryFilter:
        Q_EMIT dictionaryFilterChanged();
        return;
    case StoreChange::dictionarySort:
        Q_EMIT dictionarySortChanged();
        return;
    case StoreChange::sortMenuOpen:
        Q_EMIT sortMenuOpenChanged();
        return;
    case StoreChange::hovered:
        Q_EMIT hoveredChanged();
        return;
    case StoreChange::support:
        Q_EMIT supportChanged();
        return;
    case StoreChange::dataSheet:
        Q_EMIT dataSheetChanged();
        return;
    case StoreChange::loginEnabled:
        Q_EMIT loginEnabledChanged();
        return;
    case StoreChange::micRevision:
        Q_EMIT micRevisionChanged();
        return;
    case StoreChange::deviceRevision:
        Q_EMIT deviceRevisionChanged();
        return;
    case StoreChange::exportRevision:
        Q_EMIT exportRevisionChanged();
        return;
    case StoreChange::permissionTick:
        Q_EMIT permissionTickChanged();
        return;
    case StoreChange::historyReset:
        Q_EMIT historyResetChanged();
        return;
    case StoreChange::historyPaused:
        Q_EMIT historyPausedChanged();
        return;
    case StoreChange::shortcutEditor:
        Q_EMIT shortcutEditorChanged();
        return;
    case StoreChange::snippetEditor:
        Q_EMIT snippetEditorChanged();
        return;
    case StoreChange::share:
        Q_EMIT shareChanged();
        return;
    case StoreChange::hotkeyActive:
        Q_EMIT hotkeyActiveChanged();
        return;
    case StoreChange::updateStatus:
        Q_EMIT updateStatusChanged();
        return;
    case StoreChange::shortcuts:
        Q_EMIT shortcutsChanged();
        return;
    case StoreChange::insights:
        Q_EMIT insightsChanged();
        return;
    case StoreChange::linkedInCopied:
        Q_EMIT linkedInCopiedChanged();
        return;
    case StoreChange::transformsPage:
        Q_EMIT transformsPageChanged();
        return;
    }
}

AppIcons* SettingsStoreObject::appIcons() const
{
    return m_appIcons.data();
}

void SettingsStoreObject::setAppIcons(AppIcons* icons)
{
    // Held in a QPointer, so this object does not own the icons, and the getter returns null once
    // they are destroyed.
    m_appIcons = icons;
}

std::vector<InstalledApps::App> SettingsStoreObject::installedApps() const
{
    // Calling an empty std::function throws, so the source is tested first.
    return m_installedApps ? m_installedApps() : std::vector<InstalledApps::App> {};
}

} // namespace zorvi::app
