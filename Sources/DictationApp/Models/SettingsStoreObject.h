#pragma once

#include "Models/MicTestsModel.h"
#include "Platform/System/InstalledApps.h"
#include "SettingsStore/SettingsStore.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace zorvi::app {

// The settings store as the windows see it: the one store of the profile,
// with a change signal for each observable value. Operations are the core
// store's (`store()`); this object runs its clocks: the refresh tick and the
// short tick that lets toasts expire, which runs only while the store awaits it.
class AppIcons;

class SettingsStoreObject final : public QObject {
    Q_OBJECT

public:
    SettingsStoreObject(SettingsStore::Collaborators collaborators, QObject* parent = nullptr);

    SettingsStore& store() { return m_store; }

    // The microphone panel's test model; a silent one until the application gives its own.
    MicTestsModel& micTests() const { return m_micTests ? *m_micTests : *m_silentMicTests; }
    void setMicTests(MicTestsModel* tests) { m_micTests = tests; }
    const SettingsStore& store() const { return m_store; }

    // Delayed work on the main thread, for the store's `schedule`.
    static After mainThreadSchedule();

    // (Re)starts the repeating refresh: every tick loads the profile when one is due.
    void startAutoRefresh();
    // Whether the short tick runs.
    bool ticking() const { return m_toastTimer.isActive(); }

    // The applications' icons the history rows show; none draws initials only.
    AppIcons* appIcons() const;
    void setAppIcons(AppIcons* icons);

    // The installed applications the add sheet offers, as the source has them
    // each time a sheet asks (none while they are read, then
    // installedAppsChanged); none until the application gives its source.
    using InstalledAppsSource = std::function<std::vector<InstalledApps::App>()>;
    std::vector<InstalledApps::App> installedApps() const;
    void setInstalledApps(InstalledAppsSource source) { m_installedApps = std::move(source); }

Q_SIGNALS:
    void profileChanged();
    void presetListsChanged();
    void langChanged();
    void pageChanged();
    void settingsRouteChanged();
    void bannersChanged();
    void themeChanged();
    void sheetChanged();
    void formChanged();
    // The installed applications were read: a list asked for before has them now.
    void installedAppsChanged();
    void toastChanged();
    void unreachableChanged();
    void nowChanged();
    void statsChanged();
    void signedInChanged();
    void signInEmailChanged();
    void fetchedAccountChanged();
    void syncChipChanged();
    void styleTargetsChanged();
    void pendingStyleChanged();
    void signOffNameDraftChanged();
    void highlightedRowChanged();
    void importScreenChanged();
    void styleTabChanged();
    void wizardChanged();
    void searchChanged();
    void dictionaryFilterChanged();
    void dictionarySortChanged();
    void sortMenuOpenChanged();
    void hoveredChanged();
    void supportChanged();
    void dataSheetChanged();
    void loginEnabledChanged();
    void micRevisionChanged();
    void deviceRevisionChanged();
    void exportRevisionChanged();
    void permissionTickChanged();
    void historyResetChanged();
    void historyPausedChanged();
    void shortcutEditorChanged();
    void snippetEditorChanged();
    void shareChanged();
    void hotkeyActiveChanged();
    void updateStatusChanged();
    void shortcutsChanged();
    void insightsChanged();
    void linkedInCopiedChanged();
    void transformsPageChanged();

private:
    void emitChange(StoreChange change);

    SettingsStore m_store;
    std::unique_ptr<MicTestsModel> m_silentMicTests {MicTestsModel::silent()};
    QPointer<MicTestsModel> m_micTests;
    QTimer m_refreshTimer;
    QTimer m_toastTimer;
    QPointer<AppIcons> m_appIcons;
    InstalledAppsSource m_installedApps;
};

} // namespace zorvi::app
