#include "Snapshot/SettingsStates.h"

#include "Models/SettingsStoreObject.h"
#include "DataExport/DataExportFlow.h"
#include "DataExport/DataExportPort.h"
#include "Output/LearningAvailability.h"
#include "Profile/AccountInfo.h"
#include "SettingsStore/CommandKeyRow.h"
#include "ShortcutDisplay/ShortcutEditor.h"
#include "Shortcuts/KeyCode.h"
#include "Snapshot/SnapshotClock.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemoryPermissions.h"
#include "Windows/SettingsView.h"

namespace zorvi::app {

namespace {

constexpr QSize settingsStateWindow {760, 600};

// An export port whose answers are fixed and given at once.
class SettingsStateExport final : public DataExportPort {
public:
    SettingsStateExport(std::optional<ExportStatus> status, ExportRequestAnswer request)
        : m_status(std::move(status))
        , m_request(request)
    { }
    void status(std::function<void(std::optional<ExportStatus>)> completion) override { completion(m_status); }
    void request(std::function<void(ExportRequestAnswer)> completion) override { completion(m_request); }

private:
    std::optional<ExportStatus> m_status;
    ExportRequestAnswer m_request;
};

using SettingsSetup = std::function<void(SettingsStoreObject&, Lang)>;

SnapshotState settingsWindowState(
    std::string name, SettingsSetup setup, SnapshotWriter::ScrollToEnd scroll = SnapshotWriter::ScrollToEnd::no)
{
    return SnapshotState {
        .name = std::move(name),
        .size = settingsStateWindow,
        .build = [setup = std::move(setup)](SettingsStoreObject& store, Lang lang) -> QWidget* {
            setup(store, lang);
            return new SettingsView(store);
        },
        .scroll = scroll,
    };
}

void grantAll(SettingsStore& store, std::set<Permission> granted = {allPermissions.begin(), allPermissions.end()})
{
    auto permissions = std::make_shared<InMemoryPermissions>();
    permissions->grantedNow = std::move(granted);
    store.setPermissionProbe(permissions);
}

// A signed-in sample account; with the gate on it offers every data switch.
void sampleAccount(SettingsStore& store, bool gate)
{
    store.setAccountsEnabled(true);
    store.setSignedIn(true);
    const bool offered = gate;
    store.noteAccount(AccountInfo {
        .userId = "u-sample",
        .email = "nour@example.com",
        .name = "Nour Adel",
        .features = AccountFeatures {.cloudStorage = offered, .context = offered, .improve = offered},
    });
}

// Opens a panel for the sample account; an export status puts an export flow
// over a fixed port into the store, opened as if the panel showed.
void panelSetup(SettingsStoreObject& object, SettingsPanel panel, bool gate,
    std::optional<ExportStatus> status = std::nullopt, ExportRequestAnswer request = ExportRequestAnswer::building)
{
    SettingsStore& store = object.store();
    sampleAccount(store, gate);
    store.setAppVersion("1.3");
    grantAll(store);
    if (status) {
        auto port = std::make_shared<SettingsStateExport>(status, request);
        auto flow = std::shared_ptr<DataExportFlow>(
            new DataExportFlow(
                *port, [] { return SnapshotClock::sampleNow(); }, [](Seconds, std::function<void()>) {}),
            [port](DataExportFlow* made) { delete made; });
        store.setDataExport(flow);
        flow->panelOpened();
    }
    store.showPanel(panel);
}

void sampleLearning(SettingsStore& store)
{
    // The record lives in the store's own in-memory preferences of this image.
    auto defaults = std::make_shared<InMemoryDefaults>();
    auto availability
        = std::shared_ptr<LearningAvailability>(new LearningAvailability("learningAvailability", *defaults),
            [defaults](LearningAvailability* made) { delete made; });
    availability->record("org.example.Browser", "Web Browser", true);
    availability->record("org.example.Chat", "Chat", true);
    availability->record("org.example.Writer", "Word Processor", false);
    store.setAvailability(availability);
}

void shortcutsSetup(SettingsStoreObject& store, const ShortcutSet& set, std::optional<int> hover)
{
    panelSetup(store, SettingsPanel::general, true);
    store.store().setShortcuts(set);
    if (hover)
        store.store().setHovered("shortcut-" + std::to_string(*hover));
    store.store().push(ShortcutsSubpanel {});
}

} // namespace

std::vector<SnapshotState> SettingsStates::states()
{
    using Scroll = SnapshotWriter::ScrollToEnd;
    return {
        settingsWindowState("settings-shortcuts",
            [](SettingsStoreObject& store, Lang) { shortcutsSetup(store, ShortcutSet::defaults(), 0); }),
        settingsWindowState(
            "settings-shortcuts-end",
            [](SettingsStoreObject& store, Lang) { shortcutsSetup(store, ShortcutSet::defaults(), std::nullopt); },
            Scroll::yes),
        settingsWindowState("settings-shortcuts-listening",
            [](SettingsStoreObject& store, Lang) {
                shortcutsSetup(store, ShortcutSet::defaults(), std::nullopt);
                store.store().shortcutEditor().add(ShortcutRowTarget {ShortcutAction::pressEnter});
            }),
        settingsWindowState("settings-shortcuts-error",
            [](SettingsStoreObject& store, Lang) {
                shortcutsSetup(store, ShortcutSet::defaults(), std::nullopt);
                ShortcutEditor& editor = store.store().shortcutEditor();
                editor.edit(ShortcutRowTarget {ShortcutAction::pasteLast});
                editor.pressed(KeyChord {.modifiers = {}, .keyCode = KeyCode::v, .mouseButton = std::nullopt});
            }),
        settingsWindowState(
            "settings-shortcuts-alternative-end",
            [](SettingsStoreObject& store, Lang) {
                shortcutsSetup(store, ShortcutSet::alternativePreset(FnKey::present), std::nullopt);
            },
            Scroll::yes),
        settingsWindowState("settings-system",
            [](SettingsStoreObject& store, Lang) { panelSetup(store, SettingsPanel::system, true); }),
        settingsWindowState("settings-general",
            [](SettingsStoreObject& store, Lang) { panelSetup(store, SettingsPanel::general, true); }),
        settingsWindowState("settings-experimental",
            [](SettingsStoreObject& store, Lang) {
                panelSetup(store, SettingsPanel::experimental, true);
                const ShortcutSet defaults = ShortcutSet::defaults();
                store.store().setShortcuts(CommandKeyRow::setOn(true, defaults).value_or(defaults));
            }),
        settingsWindowState("settings-data-gate-on",
            [](SettingsStoreObject& store, Lang) {
                panelSetup(store, SettingsPanel::dataPrivacy, true, ExportStatus {ExportNone {}});
            }),
        settingsWindowState("settings-data-gate-off",
            [](SettingsStoreObject& store, Lang) {
                panelSetup(store, SettingsPanel::dataPrivacy, false, ExportStatus {ExportNone {}});
            }),
        settingsWindowState(
            "settings-data-export-building",
            [](SettingsStoreObject& store, Lang) {
                store.store().setAnimateSpinners(false);
                panelSetup(store, SettingsPanel::dataPrivacy, true, ExportStatus {ExportBuilding {}});
            },
            Scroll::yes),
        settingsWindowState(
            "settings-data-export-ready",
            [](SettingsStoreObject& store, Lang) {
                panelSetup(store, SettingsPanel::dataPrivacy, true,
                    ExportStatus {ExportReady {SnapshotClock::sampleNow() + std::chrono::seconds(2'592'000)}});
            },
            Scroll::yes),
        settingsWindowState(
            "settings-data-export-failed",
            [](SettingsStoreObject& store, Lang) {
                panelSetup(store, SettingsPanel::dataPrivacy, true, ExportStatus {ExportFailed {}});
            },
            Scroll::yes),
        settingsWindowState(
            "settings-data-export-limited",
            [](SettingsStoreObject& store, Lang) {
                panelSetup(
                    store, SettingsPanel::dataPrivacy, true, ExportStatus {ExportNone {}}, ExportRequestAnswer::limit);
                store.store().dataExport()->request();
            },
            Scroll::yes),
        settingsWindowState("settings-data-signed-out",
            [](SettingsStoreObject& store, Lang) {
                panelSetup(store, SettingsPanel::dataPrivacy, false);
                store.store().didSignOut();
            }),
        settingsWindowState("general-normal",
            [](SettingsStoreObject& store, Lang) {
                grantAll(store.store());
                store.store().setAppVersion("1.3");
                sampleLearning(store.store());
                store.store().showPanel(SettingsPanel::general);
            }),
        settingsWindowState("general-shortcuts-alternative",
            [](SettingsStoreObject& store, Lang) {
                grantAll(store.store());
                store.store().setShortcuts(ShortcutSet::alternativePreset(FnKey::present));
                store.store().showPanel(SettingsPanel::general);
            }),
        settingsWindowState(
            "general-version-uptodate",
            [](SettingsStoreObject& store, Lang) {
                grantAll(store.store());
                store.store().setAppVersion("1.3");
                store.store().setUpdateStatus(UpdateStatus::upToDate());
                store.store().showPanel(SettingsPanel::general);
            },
            Scroll::yes),
        settingsWindowState(
            "general-version-ready",
            [](SettingsStoreObject& store, Lang) {
                grantAll(store.store());
                store.store().setAppVersion("1.3");
                store.store().setUpdateStatus(UpdateStatus::ready("1.4"));
                store.store().showPanel(SettingsPanel::general);
            },
            Scroll::yes),
        settingsWindowState("general-permission",
            [](SettingsStoreObject& store, Lang) {
                grantAll(store.store(), {Permission::microphone, Permission::accessibility});
                store.store().setHotkeyActive(false);
                store.store().showPanel(SettingsPanel::general);
            }),
    };
}

} // namespace zorvi::app
