#include "Snapshot/SettingsStates.h"

#include "DataExport/DataExportFlow.h"
#include "DataExport/DataExportPort.h"
#include "Microphone/MicTestSession.h"
#include "Microphone/MicrophoneManager.h"
#include "Models/MicTestsModel.h"
#include "Models/SettingsStoreObject.h"
#include "Output/LearningAvailability.h"
#include "Profile/AccountInfo.h"
#include "SettingsStore/CommandKeyRow.h"
#include "ShortcutDisplay/ShortcutEditor.h"
#include "Shortcuts/KeyCode.h"
#include "Snapshot/SnapshotClock.h"
#include "StandIns/SilentMicTest.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemoryMicSettings.h"
#include "Twins/InMemoryPermissions.h"
#include "Windows/SettingsView.h"

#include <cmath>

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

// The synthetic voice: noise alone during the lead, then a 220 Hz tone that
// swells and fades over it; the same samples on every run.
std::vector<std::int16_t> settingsVoice(double seconds, double speech, double noise, double lead)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 16000));
    std::uint32_t state = 7;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        state = state * 1103515245u + 12345u;
        const double n = static_cast<double>((state >> 8) & 0xFFFF) / 32767.5 - 1;
        const double t = static_cast<double>(i) / 16000;
        const double envelope = t < lead ? 0 : std::abs(std::sin(5.3 * t) * std::cos(1.7 * t)) * 0.65 + 0.35;
        const double value = (noise * n + speech * std::sin(t * 1382.300767579509) * envelope) * 32767;
        samples[i] = static_cast<std::int16_t>(std::clamp(value, -32767.0, 32767.0));
    }
    return samples;
}

// Five microphones: built in, wired, wireless, a display's and a virtual loopback.
std::vector<MicDevice> settingsMics(bool lidClosed)
{
    std::vector<MicDevice> mics {
        {"builtin", "Built-in Microphone", true, true, false, std::nullopt},
        {"wired", "External Microphone", false, false, false, std::nullopt},
        {"airpods", "Wireless Earbuds", false, false, false, std::nullopt},
        {"display", "Monitor Microphone", false, false, false, std::nullopt},
        {"blackhole", "Loopback 2ch", false, false, true, std::nullopt},
    };
    if (lidClosed)
        mics.front().unusable = MicUnusable::lidClosed;
    return mics;
}

struct MicStateParts {
    std::shared_ptr<SilentMicTest> port;
    MicTestsModel* tests;
};

MicStateParts micSetup(SettingsStoreObject& store, std::vector<MicDevice> devices, std::vector<std::string> order,
    std::optional<std::string> chosen, bool meter)
{
    panelSetup(store, SettingsPanel::general, true);
    auto saved = std::make_shared<InMemoryMicSettings>();
    MicSettings settings;
    settings.ranking.order = std::move(order);
    settings.chosenName = std::move(chosen);
    saved->save(settings);
    auto manager = std::make_shared<MicrophoneManager>(
        saved, [devices] { return devices; }, nullptr, std::make_shared<InMemoryMicAsked>(),
        [] { return SnapshotClock::sampleNow(); });
    store.store().setMicrophones(manager);
    auto port = std::make_shared<SilentMicTest>(MicTestOpening::opens);
    auto session = std::make_shared<MicTestSession>(
        port, [manager] { return manager->pick(); }, [] { return SnapshotClock::sampleNow(); });
    auto* tests = new MicTestsModel(session, &store);
    tests->followsWindow = false;
    store.setMicTests(tests);
    if (meter) {
        session->setVisible(true);
        port->feed(settingsVoice(0.1, 0.0098, 0, 0));
    }
    store.store().push(MicrophoneSubpanel {});
    return {port, tests};
}

void quizSetup(SettingsStoreObject& store, bool done)
{
    std::vector<MicDevice> mics = settingsMics(false);
    const std::vector<MicDevice> quiz {mics[0], mics[1], mics[2], mics[4]};
    const MicStateParts parts = micSetup(store, quiz, {}, std::nullopt, false);
    parts.tests->session().startQuiz(quiz);
    if (done) {
        parts.port->feed(settingsVoice(3, 0.3, 0.01, 0.4));
        parts.port->feed(settingsVoice(3, 0.32, 0.07, 0.4));
        parts.port->feed(settingsVoice(3, 0.2, 0.025, 0.4));
    } else {
        parts.port->feed(settingsVoice(1.6, 0.04, 0.002, 0.1));
    }
}

} // namespace

std::vector<SnapshotState> SettingsStates::states()
{
    using Scroll = SnapshotWriter::ScrollToEnd;
    return {
        settingsWindowState("settings-microphone",
            [](SettingsStoreObject& store, Lang) { micSetup(store, settingsMics(false), {}, std::nullopt, true); }),
        settingsWindowState("settings-microphone-lid",
            [](SettingsStoreObject& store, Lang) { micSetup(store, settingsMics(true), {}, std::nullopt, true); }),
        settingsWindowState("settings-microphone-chosen-other",
            [](SettingsStoreObject& store, Lang) {
                micSetup(store, settingsMics(false), {}, settingsMics(false)[2].name, true).tests->setShowOther(true);
            }),
        settingsWindowState("settings-microphone-ranking",
            [](SettingsStoreObject& store, Lang) {
                const std::vector<MicDevice> mics = settingsMics(false);
                micSetup(store, mics, {mics[0].name, mics[2].name, "Studio Headset", mics[1].name}, std::nullopt, false)
                    .tests->setRanking(true);
            }),
        settingsWindowState(
            "settings-microphone-quiz-reading", [](SettingsStoreObject& store, Lang) { quizSetup(store, false); }),
        settingsWindowState(
            "settings-microphone-quiz-results", [](SettingsStoreObject& store, Lang) { quizSetup(store, true); }),
        settingsWindowState("settings-microphone-quiz-single",
            [](SettingsStoreObject& store, Lang) {
                const std::vector<MicDevice> mics = settingsMics(false);
                const std::vector<MicDevice> two {mics[0], mics[4]};
                micSetup(store, two, {}, std::nullopt, false).tests->session().startQuiz(two);
            }),
        settingsWindowState("settings-microphone-quiz-unheard",
            [](SettingsStoreObject& store, Lang) {
                const std::vector<MicDevice> mics = settingsMics(false);
                const std::vector<MicDevice> two {mics[0], mics[1]};
                const MicStateParts parts = micSetup(store, two, {}, std::nullopt, false);
                parts.tests->session().startQuiz(two);
                parts.port->feed(settingsVoice(3, 0, 0.001, 0.4));
                parts.port->feed(settingsVoice(3, 0, 0.002, 0.4));
            }),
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
