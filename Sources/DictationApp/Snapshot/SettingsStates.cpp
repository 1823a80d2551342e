/*
 * Prepares the settings window's sample states by name: the microphone, shortcut, system, general,
 * experimental and data panels. Most rows are a setup that loads a base state through one of the
 * helpers at the top and then changes the one thing the row is about, so the base must come first
 * or it could overwrite the change. They drive the store, the shortcut editor, the microphone test
 * and the export flow through their own calls. Two further lists return complete states that also
 * build their widget: the data sheets and the extra GNOME typing notices.
 */
#include "Snapshot/SettingsStates.h"

#include "DataExport/DataExportFlow.h"
#include "Microphone/MicTestSession.h"
#include "Microphone/MicrophoneManager.h"
#include "Models/MicTestsModel.h"
#include "Models/SettingsStoreObject.h"
#include "Output/LearningAvailability.h"
#include "Samples/SampleClock.h"
#include "Samples/SampleMicrophones.h"
#include "Samples/SampleProfile.h"
#include "Samples/SampleSetups.h"
#include "Samples/SampleSignals.h"
#include "SettingsPanels/DataPrivacy/DataConfirmSheet.h"
#include "SettingsStore/CommandKeyRow.h"
#include "ShortcutDisplay/ShortcutEditor.h"
#include "Shortcuts/KeyCode.h"
#include "Snapshot/Samples/SampleVersion.h"
#include "Snapshot/Snapshot.h"
#include "StandIns/SilentMicTest.h"
#include "Twins/InMemoryDefaults.h"
#include "Windows/SettingsView.h"

#include <map>
#include <utility>

namespace zorvi::app {

namespace {

// A panel for the signed-in sample account, every permission granted; an
// export status puts an export over a fixed port in the store, opened as if
// the panel showed.
void panelState(
    SettingsStore& store, Lang lang, SettingsPanel panel, bool gate, std::optional<ExportStatus> status = std::nullopt)
{
    // The panel's sample is loaded first; the version and the permissions are laid over it.
    Samples::panelSetup(store, lang, panel, gate, std::move(status));
    store.setAppVersion(sampleVersion());
    Samples::grantPermissions(store);
}

// The general panel over the sample profile, without an account; the
// permissions listed are missing.
void generalState(SettingsStore& store, Lang lang, std::vector<Permission> missing = {})
{
    Samples::loadSample(store, Samples::sampleProfile(lang));
    // Permissions not listed are granted, so an empty list means that nothing is missing.
    Samples::grantPermissions(store, std::move(missing));
    store.setAppVersion(sampleVersion());
    store.showPanel(SettingsPanel::general);
}

void sampleLearning(SettingsStore& store)
{
    // The record lives in the store's own in-memory preferences of this image.
    auto defaults = std::make_shared<InMemoryDefaults>();
    // LearningAvailability is built on a reference to the preferences, so they must outlive it.
    // The deleter holds a share of them: the object is deleted first, and the preferences are
    // released only with the deleter.
    auto availability
        = std::shared_ptr<LearningAvailability>(new LearningAvailability("learningAvailability", *defaults),
            [defaults](LearningAvailability* made) { delete made; });
    // Two applications are recorded with true and one with false, so the record holds both
    // answers.
    availability->record("org.example.Browser", "Web Browser", true);
    availability->record("org.example.Chat", "Chat", true);
    availability->record("org.example.Writer", "Word Processor", false);
    store.setAvailability(availability);
}

void shortcutsState(SettingsStoreObject& store, Lang lang, ShortcutSet set, std::optional<int> hover)
{
    // The sample shortcuts go in before the permissions. hover is passed on as it is, and no value
    // means that nothing is hovered.
    Samples::shortcutsSetup(store.store(), lang, std::move(set), hover);
    Samples::grantPermissions(store.store());
}

// The microphone sub-panel of the general panel over the sample's devices;
// the test session is the window's, wrapped as the running application does.
MicTestsModel& micState(SettingsStoreObject& store, Lang lang, Samples::MicSample sample, bool meter)
{
    // The general panel is opened first so that it lies beneath the sub-panel pushed at the end.
    panelState(store.store(), lang, SettingsPanel::general, true);
    // The store gets the manager and the tests model gets the session of the same sample, so the
    // list and the test speak of the same devices.
    store.store().setMicrophones(sample.manager);
    auto* tests = new MicTestsModel(sample.session, &store);
    tests->followsWindow = false;
    store.setMicTests(tests);
    // Levels are fed once the model is in the store. The ranking and quiz rows pass false and get
    // no level from here.
    if (meter)
        Samples::feedMeter(sample);
    store.store().push(MicrophoneSubpanel {});
    // Returning the model lets a row go on from here, by opening the other devices or the ranking,
    // or by starting a quiz.
    return *tests;
}

} // namespace

TableSetup SettingsStates::setup(std::string_view name)
{
    using Setup = TableSetup;
    // Building the map runs none of the setups. They capture nothing, so a found one can be copied
    // out and used after the map is gone. Of two entries with the same name std::map keeps the
    // first and drops the other without a word, so a new row needs a name of its own.
    const std::map<std::string_view, Setup> setups {
        {"settings-microphone",
            [](SettingsStoreObject& store, Lang lang) {
                micState(store, lang, Samples::micSample(Samples::sampleMics()), true);
            }},
        {"settings-microphone-lid",
            [](SettingsStoreObject& store, Lang lang) {
                micState(store, lang, Samples::micSample(Samples::sampleMics(true)), true);
            }},
        {"settings-microphone-chosen-other",
            [](SettingsStoreObject& store, Lang lang) {
                // The list is made once, so that the chosen name belongs to a device the sample
                // holds. Index 2 needs a list of at least three.
                const std::vector<MicDevice> mics = Samples::sampleMics();
                micState(store, lang, Samples::micSample(mics, {}, mics[2].name), true).setShowOther(true);
            }},
        {"settings-microphone-ranking",
            [](SettingsStoreObject& store, Lang lang) {
                const std::vector<MicDevice> mics = Samples::sampleMics();
                // A microphone ranked before but not connected now keeps its place.
                const std::vector<std::string> order {mics[0].name, mics[2].name, "Studio Headset", mics[1].name};
                micState(store, lang, Samples::micSample(mics, order), false).setRanking(true);
            }},
        {"settings-microphone-quiz-reading",
            [](SettingsStoreObject& store, Lang lang) { micState(store, lang, Samples::quizSample(false), false); }},
        {"settings-microphone-quiz-results",
            [](SettingsStoreObject& store, Lang lang) { micState(store, lang, Samples::quizSample(true), false); }},
        {"settings-microphone-quiz-single",
            [](SettingsStoreObject& store, Lang lang) {
                const std::vector<MicDevice> mics = Samples::sampleMics();
                // The quiz gets exactly the devices the sample was made with. Index 4 needs a
                // sample list of at least five.
                const std::vector<MicDevice> two {mics[0], mics[4]};
                // The quiz is started and no levels are fed after it, so the picture shows it as
                // it stands right after the start.
                micState(store, lang, Samples::micSample(two), false).session().startQuiz(two);
            }},
        {"settings-microphone-quiz-unheard",
            [](SettingsStoreObject& store, Lang lang) {
                const std::vector<MicDevice> mics = Samples::sampleMics();
                const std::vector<MicDevice> two {mics[0], mics[1]};
                // The sample is kept in a local because it is needed twice: micState takes a copy,
                // and the feeding below needs it again.
                Samples::MicSample sample = Samples::micSample(two);
                micState(store, lang, sample, false).session().startQuiz(two);
                // Feeding has to follow startQuiz, so that what is fed counts towards the running
                // quiz.
                Samples::feedUnheard(sample);
            }},
        {"settings-shortcuts",
            [](SettingsStoreObject& store, Lang lang) { shortcutsState(store, lang, ShortcutSet::defaults(), 0); }},
        {"settings-shortcuts-end",
            [](SettingsStoreObject& store, Lang lang) {
                shortcutsState(store, lang, ShortcutSet::defaults(), std::nullopt);
            }},
        {"settings-shortcuts-listening",
            [](SettingsStoreObject& store, Lang lang) {
                shortcutsState(store, lang, ShortcutSet::defaults(), std::nullopt);
                // Adding a key puts the editor into its listening state, and no key press follows,
                // so it is still waiting when the picture is taken.
                store.store().shortcutEditor().add(ShortcutRowTarget {ShortcutAction::pressEnter});
            }},
        {"settings-shortcuts-error",
            [](SettingsStoreObject& store, Lang lang) {
                shortcutsState(store, lang, ShortcutSet::defaults(), std::nullopt);
                ShortcutEditor& editor = store.store().shortcutEditor();
                // An edit must be open before the press, since the press is what the editor
                // judges.
                editor.edit(ShortcutRowTarget {ShortcutAction::pasteLast});
                // A bare V with no modifier is an ordinary typing key. The message comes from the
                // editor's own check of it and is not set by hand.
                editor.pressed(KeyChord {.modifiers = {}, .keyCode = KeyCode::v, .mouseButton = std::nullopt});
            }},
        // The preset for the keyboard the store knows, so that its switch reads on.
        {"settings-shortcuts-alternative-end",
            [](SettingsStoreObject& store, Lang lang) {
                const FnKey keyboard = store.store().hasFnKey() ? FnKey::present : FnKey::absent;
                shortcutsState(store, lang, ShortcutSet::alternativePreset(keyboard), std::nullopt);
            }},
        // The desktop's shortcut service holds the keys: the list shows the key the user gave it there for
        // push-to-talk, says the desktop named none for hands-free, and that nothing hears the other actions;
        // or, before any key was given there, says whose keys they are.
        {"settings-shortcuts-desktop-key",
            [](SettingsStoreObject& store, Lang lang) {
                shortcutsState(store, lang, ShortcutSet::defaults(), std::nullopt);
                // Only push-to-talk has an entry; the actions left out are what the list reports
                // as having no key from the desktop.
                store.store().setDesktopKeys(DesktopKeys {{{ShortcutAction::pushToTalk, "F9"}}});
            }},
        {"settings-shortcuts-desktop-unbound",
            [](SettingsStoreObject& store, Lang lang) {
                shortcutsState(store, lang, ShortcutSet::defaults(), std::nullopt);
                // An empty value is not the same as never calling this: it tells the store that
                // the desktop holds the keys and has given none yet.
                store.store().setDesktopKeys(DesktopKeys {});
            }},
        {"settings-system",
            [](SettingsStoreObject& store, Lang lang) {
                panelState(store.store(), lang, SettingsPanel::system, true);
            }},
        {"settings-general",
            [](SettingsStoreObject& store, Lang lang) {
                panelState(store.store(), lang, SettingsPanel::general, true);
            }},
        {"settings-general-desktop-unbound",
            [](SettingsStoreObject& store, Lang lang) {
                panelState(store.store(), lang, SettingsPanel::general, true);
                // As in the shortcuts row, the empty value says that the desktop holds the keys
                // without having bound one; here the general panel has to show it.
                store.store().setDesktopKeys(DesktopKeys {});
            }},
        {"settings-experimental",
            [](SettingsStoreObject& store, Lang lang) {
                panelState(store.store(), lang, SettingsPanel::experimental, true);
                const ShortcutSet defaults = ShortcutSet::defaults();
                // The command key is switched on over the default set. If setOn gives no set, the
                // defaults are used, so the panel still has valid shortcuts to draw.
                store.store().setShortcuts(CommandKeyRow::setOn(true, defaults).value_or(defaults));
            }},
        {"settings-data-gate-on",
            [](SettingsStoreObject& store, Lang lang) {
                // ExportNone still puts an export flow in the store, one that has nothing to offer
                // yet; leaving the status out would put none there.
                panelState(store.store(), lang, SettingsPanel::dataPrivacy, true, ExportStatus {ExportNone {}});
            }},
        {"settings-data-gate-off",
            [](SettingsStoreObject& store, Lang lang) {
                panelState(store.store(), lang, SettingsPanel::dataPrivacy, false, ExportStatus {ExportNone {}});
            }},
        {"settings-data-export-building",
            [](SettingsStoreObject& store, Lang lang) {
                panelState(store.store(), lang, SettingsPanel::dataPrivacy, true, ExportStatus {ExportBuilding {}});
            }},
        {"settings-data-export-ready",
            [](SettingsStoreObject& store, Lang lang) {
                // 2,592,000 seconds are 30 days of 86,400. They count from the sample clock, so
                // the date shown goes with the other sample dates and not with the day of the run.
                panelState(store.store(), lang, SettingsPanel::dataPrivacy, true,
                    ExportStatus {ExportReady {Samples::sampleNow() + std::chrono::seconds(2'592'000)}});
            }},
        {"settings-data-export-failed",
            [](SettingsStoreObject& store, Lang lang) {
                panelState(store.store(), lang, SettingsPanel::dataPrivacy, true, ExportStatus {ExportFailed {}});
            }},
        {"settings-data-export-limited",
            [](SettingsStoreObject& store, Lang lang) {
                // No status is passed, because this row needs a flow of its own whose answer to a
                // request is the limit.
                panelState(store.store(), lang, SettingsPanel::dataPrivacy, true);
                // The service refuses a new copy: the limit is reached.
                std::shared_ptr<DataExportFlow> flow
                    = Samples::fixedExport(ExportStatus {ExportNone {}}, ExportRequestAnswer::limit);
                // The store gets the flow before anything happens to it. panelOpened() is called
                // by hand, as the panel was already set up without this flow, and the request then
                // meets the refusal.
                store.store().setDataExport(flow);
                flow->panelOpened();
                flow->request();
            }},
        {"settings-data-signed-out",
            [](SettingsStoreObject& store, Lang lang) {
                panelState(store.store(), lang, SettingsPanel::dataPrivacy, false);
                // panelState has just signed the sample account in, so this has to come after it.
                // It goes through the store's own sign-out and does not merely leave the account
                // out.
                store.store().didSignOut();
            }},
        {"general-normal",
            [](SettingsStoreObject& store, Lang lang) {
                generalState(store.store(), lang);
                // Of the rows on the general sample, only this one adds the learning record.
                sampleLearning(store.store());
            }},
        {"general-shortcuts-alternative",
            [](SettingsStoreObject& store, Lang lang) {
                generalState(store.store(), lang);
                // The base loads its own profile, so the preset is set afterwards to be the one
                // that stays.
                store.store().setShortcuts(ShortcutSet::alternativePreset(FnKey::present));
            }},
        {"general-version-uptodate",
            [](SettingsStoreObject& store, Lang lang) {
                generalState(store.store(), lang);
                store.store().setUpdateStatus(UpdateStatus::upToDate());
            }},
        {"general-version-ready",
            [](SettingsStoreObject& store, Lang lang) {
                generalState(store.store(), lang);
                // The offered version is a fixed text, while the version in use still comes from
                // sampleVersion().
                store.store().setUpdateStatus(UpdateStatus::ready("1.4"));
            }},
        {"general-permission",
            [](SettingsStoreObject& store, Lang lang) {
                // The missing permission and the inactive hotkey are two separate facts in the
                // store, and the row sets both.
                generalState(store.store(), lang, {Permission::inputMonitoring});
                store.store().setHotkeyActive(false);
            }},
        // GNOME has not allowed typing yet: the notice says how to answer its window.
        {"general-permission-gnome-typing",
            [](SettingsStoreObject& store, Lang lang) {
                generalState(store.store(), lang, {Permission::accessibility});
                // The missing accessibility permission brings up the notice, and the typing grant
                // decides which advice it gives.
                store.store().setTypingGrant(TypingGrant::gnomeWindow);
            }},

    };
    const auto found = setups.find(name);
    // An unknown name gives an empty setup, which the caller can tell from a real one before
    // running it. A found one is copied, since the map ends with this call.
    return found == setups.end() ? TableSetup {} : found->second;
}

std::vector<SnapshotState> SettingsStates::dataSheetStates()
{
    std::vector<SnapshotState> states;
    // The loop runs over the enum's own cases, so a new sheet gets a state without a change here,
    // named after its raw value.
    for (const DataSheet sheet : rawCases<DataSheet>()) {
        states.push_back(SnapshotState {
            .name = "settings-sheet-" + std::string(toRaw(sheet)),
            .size = {440, 0},
            .build = [sheet](SettingsStoreObject& object, Lang lang) -> QWidget* {
                // The callbacks below capture this reference, which binds them to the store itself
                // and not to the local name. They stay valid after the build returns, as long as
                // the store object outlives the sheet.
                SettingsStore& store = object.store();
                panelState(store, lang, SettingsPanel::dataPrivacy, true);
                // The choice must be in the store before the sheet is made, because the
                // constructor call reads it back and dereferences it. Cancelling clears the same
                // choice.
                store.setDataSheet(sheet);
                // The sheet the settings window presents for the store's choice.
                return new DataConfirmSheet(
                    *store.dataSheet(), lang, [&store] { store.setDataSheet(std::nullopt); },
                    [&store] { store.confirmDataSheet(); });
            },
        });
    }
    return states;
}

// Further answers GNOME can give about typing, each over the same general panel with accessibility
// missing. Unlike the named setups, these states carry their own size and build the settings view
// themselves.
std::vector<SnapshotState> SettingsStates::gnomeTypingStates()
{
    const std::pair<const char*, TypingGrant> states[] {
        {"gallery-general-gnome-typing-again", TypingGrant::gnomeWindowAgain},
        {"gallery-general-gnome-typing-ended", TypingGrant::gnomeEnded},
        {"gallery-general-gnome-silent", TypingGrant::gnomeSilent},
    };
    std::vector<SnapshotState> drawn;
    for (const auto& state : states) {
        // Named apart: a structured binding cannot be captured by every compiler we build with.
        const TypingGrant typing = state.second;
        // The frame is that of the main table's general rows, so these pictures can be laid beside
        // them.
        drawn.push_back(SnapshotState {
            .name = state.first,
            .size = Snapshot::mainTableFrame("general"),
            .build = [typing](SettingsStoreObject& store, Lang lang) -> QWidget* {
                generalState(store.store(), lang, {Permission::accessibility});
                // Set after the base state and before the view is made, so that the view finds the
                // right notice from the start.
                store.store().setTypingGrant(typing);
                return new SettingsView(store);
            },
        });
    }
    return drawn;
}

} // namespace zorvi::app
