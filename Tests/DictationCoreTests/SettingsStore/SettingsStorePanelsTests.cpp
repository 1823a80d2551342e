/*
 * Drives the settings panels as a user would: storage choices, confirmation sheets, switches, the
 * command key, the microphone summary, the export button and shortcut recording. Synced settings
 * are checked through the patch calls left open in the fake service, while device settings and
 * shortcuts are checked in the store or through its hooks. Several actions depend on a known
 * account, so the tests try them signed out first. When a shortcut hook is set, the store only
 * proposes a set and leaves installing it to the application.
 */
#include "../Shortcuts/Chords.h"
#include "DataExport/DataExportFlow.h"
#include "DataExport/DataExportPort.h"
#include "HomeHistory/HomeHistoryModel.h"
#include "Microphone/MicrophoneManager.h"
#include "SettingsStore/CommandKeyRow.h"
#include "SettingsStore/StoreFixture.h"
#include "SettingsStore/SystemSettingsControl.h"
#include "ShortcutDisplay/ShortcutEditor.h"
#include "ShortcutDisplay/ShortcutList.h"
#include "TestSupport/Mics.h"
#include "Twins/InMemoryMicSettings.h"
#include "Twins/InMemoryNotices.h"

#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

using namespace testing_chords;

// Keeps both kinds of completion, so a test can hold a request open and separately report a copy
// that is ready.
struct AnsweringExport final : DataExportPort {
    void status(std::function<void(std::optional<ExportStatus>)> completion) override
    {
        statuses.push_back(completion);
    }
    void request(std::function<void(ExportRequestAnswer)> completion) override { requests.push_back(completion); }
    std::vector<std::function<void(std::optional<ExportStatus>)>> statuses;
    std::vector<std::function<void(ExportRequestAnswer)>> requests;
};

class SettingsStorePanelsTests : public StoreFixture {
protected:
    // Lists the bodies of patches still open in the service. An answered patch leaves the calls,
    // so the size counts writes in flight and not all writes made so far.
    std::vector<Json::object_t> patches() const
    {
        std::vector<Json::object_t> bodies;
        for (const auto& call : service->calls) {
            if (call.name == "patch")
                bodies.push_back(call.body);
        }
        return bodies;
    }

    // Sets the account's id as well as the two flags, because deleting transcripts and requesting
    // an export are tied to a known account.
    void signIn()
    {
        store->setAccountsEnabled(true);
        store->setSignedIn(true);
        store->noteAccount(AccountInfo {.userId = "u-7", .email = "n@example.com", .name = {}, .features = {}});
    }

    void useMicrophones(std::vector<MicDevice> list, MicSettings settings = {})
    {
        // The list is kept in the fixture because the manager's callback reads it there on each
        // call. The settings are saved before the manager is built, so it finds them from the
        // start.
        devices = std::move(list);
        auto saved = std::make_shared<InMemoryMicSettings>();
        saved->save(settings);
        store->setMicrophones(std::make_shared<MicrophoneManager>(
            saved, [this] { return devices; }, std::make_shared<InMemoryNotices>(),
            std::make_shared<InMemoryMicAsked>(), [this] { return clock; }));
    }

    std::vector<MicDevice> devices;
};

TEST_F(SettingsStorePanelsTests, localStorageChoicesWriteAtOnceOrAskFirst)
{
    // The current mode is raw text, as the profile holds it. A case expects either a sheet, a
    // written value, or neither when nothing should happen.
    struct Case {
        std::string current;
        LocalStorageMode chosen;
        std::optional<DataSheet> sheet;
        std::optional<std::string> written;
    };
    // Choosing the current mode does nothing, and going back to store writes at once. Moving to
    // day or never opens a sheet first and writes nothing until it is confirmed, including the
    // step from never to day.
    const std::vector<Case> cases {
        {"store", LocalStorageMode::store, std::nullopt, std::nullopt},
        {"day", LocalStorageMode::day, std::nullopt, std::nullopt},
        {"day", LocalStorageMode::store, std::nullopt, "store"},
        {"never", LocalStorageMode::store, std::nullopt, "store"},
        {"store", LocalStorageMode::day, DataSheet::autoDelete, std::nullopt},
        {"never", LocalStorageMode::day, DataSheet::autoDelete, std::nullopt},
        {"store", LocalStorageMode::never, DataSheet::never, std::nullopt},
        {"day", LocalStorageMode::never, DataSheet::never, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case gets a new service and store, so a patch or sheet left by one case cannot be
        // counted in the next. Calls still open in the old service are dropped before it is
        // replaced.
        service->dropOpenCalls();
        service = std::make_shared<FakeProfileService>();
        store = makeStore();
        store->load();
        ProfileView profile = profileAt(3);
        profile.settings.localStorage = c.current;
        service->answer(profile);

        store->chooseLocalStorage(c.chosen);
        const std::string label = c.current + " -> " + std::string(toRaw(c.chosen));
        EXPECT_EQ(store->dataSheet(), c.sheet) << label;
        const auto written = patches();
        if (c.written) {
            ASSERT_EQ(written.size(), 1u) << label;
            EXPECT_EQ(written.front().at("localStorage"), *c.written) << label;
        } else {
            EXPECT_TRUE(written.empty()) << label;
        }
    }
}

TEST_F(SettingsStorePanelsTests, confirmingASheetClosesItThenWritesWhatItAsked)
{
    loadProfile(4);
    store->confirmDataSheet();
    EXPECT_TRUE(patches().empty()) << "no pending sheet, nothing done";

    store->setDataSheet(DataSheet::autoDelete);
    // Confirming clears the pending sheet and sends the matching mode: autoDelete writes "day",
    // never writes "never".
    store->confirmDataSheet();
    EXPECT_EQ(store->dataSheet(), std::nullopt);
    ASSERT_EQ(patches().size(), 1u);
    EXPECT_EQ(patches().back().at("localStorage"), "day");

    // Answering takes the first patch out of the open calls. Without this the next count would
    // include it and no longer show what the second sheet wrote.
    service->answer(profileAt(5));
    ASSERT_TRUE(patches().empty()) << "the answered write is done";
    store->setDataSheet(DataSheet::never);
    store->confirmDataSheet();
    ASSERT_EQ(patches().size(), 1u);
    EXPECT_EQ(patches().back().at("localStorage"), "never");
}

TEST_F(SettingsStorePanelsTests, deletingAllTranscriptsNeedsAKnownAccount)
{
    std::vector<std::string> toasts;
    // The toast is the sign that the deletion ran: it must be missing when signed out and appear
    // once when an account is known.
    store->home().setShowToast([&](const std::string& title, const std::optional<std::string>&,
                                   const std::vector<std::string>&) { toasts.push_back(title); });
    store->setDataSheet(DataSheet::deleteAll);
    store->confirmDataSheet();
    EXPECT_EQ(store->dataSheet(), std::nullopt);
    EXPECT_TRUE(toasts.empty()) << "signed out: the sheet closes and nothing is deleted";

    signIn();
    store->setDataSheet(DataSheet::deleteAll);
    store->confirmDataSheet();
    EXPECT_EQ(toasts, std::vector<std::string> {"All transcripts deleted"});
}

TEST_F(SettingsStorePanelsTests, syncedSwitchesReadTheCacheUntilAProfileArrivesAndWriteOneKey)
{
    EXPECT_TRUE(store->profileSwitch(SettingsRowId::cloudStorage)) << "never cached reads on";
    EXPECT_TRUE(store->profileSwitch(SettingsRowId::improve));
    // There is no profile yet, so the cached false is what the switch shows. The profile loaded
    // below says true and takes precedence over the cache.
    defaults->set(std::string(CachedSettings::contextAwarenessKey), false);
    EXPECT_FALSE(store->profileSwitch(SettingsRowId::contextAwareness));
    EXPECT_FALSE(store->profileSwitch(SettingsRowId::sounds)) << "not a synced switch";

    ProfileView profile = profileAt(2);
    profile.settings.improve = false;
    profile.settings.contextAwareness = true;
    store->load();
    service->answer(profile);
    EXPECT_FALSE(store->profileSwitch(SettingsRowId::improve));
    EXPECT_TRUE(store->profileSwitch(SettingsRowId::contextAwareness));

    store->setProfileSwitch(SettingsRowId::improve, true);
    // This row is not a synced switch, so the call sends nothing. The single patch holds just the
    // improve key, which keeps other settings from being overwritten with old values.
    store->setProfileSwitch(SettingsRowId::alwaysVisible, true);
    ASSERT_EQ(patches().size(), 1u);
    EXPECT_EQ(patches().front(), (Json::object_t {{"improve", true}}));
}

TEST_F(SettingsStorePanelsTests, aDeviceSwitchRaisesTheRevisionAndMutingEndsPausing)
{
    store->setSwitch(SettingsRowId::pauseMusic, true);
    EXPECT_EQ(store->deviceRevision(), 1);
    EXPECT_TRUE(store->system().isOn(SettingsRowId::pauseMusic));
    // Muting also turns pausing off, yet the revision goes from 1 to 2 only: both changes count as
    // one step.
    store->setSwitch(SettingsRowId::muteAudio, true);
    EXPECT_EQ(store->deviceRevision(), 2);
    EXPECT_TRUE(store->system().isOn(SettingsRowId::muteAudio));
    EXPECT_FALSE(store->system().isOn(SettingsRowId::pauseMusic)) << "the other row reads off";
}

TEST_F(SettingsStorePanelsTests, theCommandKeyTurnsOnWithTheFirstFreeKeyAndOffAgain)
{
    EXPECT_TRUE(store->commandKeyCaps().empty());
    // No hook is set yet, so the first free key goes straight into the store's set. The caps are
    // then compared with those made from that same chord.
    store->setCommandKey(true);
    ASSERT_TRUE(CommandKeyRow::isOn(store->shortcuts()));
    EXPECT_EQ(store->commandKeyCaps(),
        ShortcutList::caps(store->shortcuts().chords(ShortcutAction::command).front(), Lang::en));

    const ShortcutSet before = store->shortcuts();
    // An unavailable choice is refused quietly: the set must equal the copy taken before, while
    // right Control is free and replaces the current key.
    store->chooseCommandKey(HotkeyChoice::rightAlt);
    EXPECT_EQ(store->shortcuts(), before) << "right Alt is push to talk's: not available";
    store->chooseCommandKey(HotkeyChoice::rightControl);
    EXPECT_EQ(store->shortcuts().chords(ShortcutAction::command),
        std::vector {HotkeyChoices::chord(HotkeyChoice::rightControl)});

    std::vector<ShortcutSet> proposed;
    // With the hook in place, turning the key off only proposes a set without it. The store's own
    // set still has the command key afterwards.
    store->onApplyShortcuts = [&](const ShortcutSet& set) { proposed.push_back(set); };
    store->setCommandKey(false);
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_FALSE(CommandKeyRow::isOn(proposed.front()));
    EXPECT_TRUE(CommandKeyRow::isOn(store->shortcuts())) << "installing is the application's";
}

TEST_F(SettingsStorePanelsTests, theMicrophoneSummaryNamesTheChoiceOrWhatAutoDetectUses)
{
    EXPECT_EQ(store->microphoneSummary(), "Auto-detect") << "no microphones at all";

    // With nothing chosen, the summary names the device that auto-detect would use. That is the
    // built-in Laptop here, although the USB microphone is listed first.
    useMicrophones({fixtures::mic("Desk USB"), MicDevice {"bi", "Laptop", true, true}});
    EXPECT_EQ(store->microphoneSummary(), "Auto-detect \u00B7 Laptop");

    store->setLanguage(Lang::ar);
    // In Arabic the device name is wrapped in the Unicode isolate characters U+2068 and U+2069, so
    // a Latin name keeps its own direction inside right-to-left text.
    EXPECT_EQ(store->microphoneSummary(), "اكتشاف تلقائي \u00B7 \u2068Laptop\u2069");
    store->setLanguage(Lang::en);

    // The choice is stored by name. Once it matches a connected device, the summary is that name
    // alone, without the auto-detect wording.
    useMicrophones({fixtures::mic("Desk USB"), MicDevice {"bi", "Laptop", true, true}},
        MicSettings {.ranking = {}, .chosenName = "Desk USB"});
    EXPECT_EQ(store->microphoneSummary(), "Desk USB");
}

TEST_F(SettingsStorePanelsTests, theExportButtonDownloadsAReadyCopyAndRequestsOnlyForAKnownAccount)
{
    AnsweringExport port;
    auto flow = std::make_shared<DataExportFlow>(
        port, [this] { return clock; }, [](Seconds, std::function<void()>) {});
    store->setDataExport(flow);
    int downloads = 0;
    store->onDownloadExport = [&] { ++downloads; };

    store->exportAction();
    EXPECT_TRUE(port.requests.empty()) << "signed out";

    signIn();
    store->exportAction();
    ASSERT_EQ(port.requests.size(), 1u);
    // The first request has not been answered, so a second press must not send another.
    store->exportAction();
    EXPECT_EQ(port.requests.size(), 1u) << "building: nothing";

    // Opening the panel asks for the status, and the newest question is answered with a copy that
    // is ready for 24 hours from the fixture's clock, so it has not expired. The same button now
    // downloads.
    flow->panelOpened();
    port.statuses.back()(ExportStatus {ExportReady {clock + std::chrono::hours(24)}});
    store->exportAction();
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(port.requests.size(), 1u) << "a ready copy is downloaded, not requested again";
}

TEST_F(SettingsStorePanelsTests, theGeneralPanelRefreshesTheSystemStateThenRaisesThePermissionTick)
{
    std::vector<std::string> order;
    // The tick is recorded from inside the refresh. Reading 0 there and 1 afterwards proves the
    // order: whoever reacts to the tick finds the system state already refreshed.
    store->refreshSystemState = [&] { order.push_back("refresh:" + std::to_string(store->permissionTick())); };
    store->generalPanelShown();
    EXPECT_EQ(order, std::vector<std::string> {"refresh:0"});
    EXPECT_EQ(store->permissionTick(), 1);
}

TEST_F(SettingsStorePanelsTests, recordedTapInputBecomesTheRowsChordOrCancelsIt)
{
    using K = KeyChange;
    const auto key = [](int code, KeyChange change) { return TapInput {TapInput::Kind::key, code, change}; };
    ShortcutEditor& editor = store->shortcutEditor();

    // This press comes before any recording. Its release arrives once the editor is open and must
    // not be taken for a finished chord.
    store->recordInput(key(KeyCode::leftCtrl, K::press));
    editor.edit({ShortcutAction::pushToTalk});
    store->recordInput(key(KeyCode::leftCtrl, K::release));
    EXPECT_TRUE(editor.editing()) << "a release seen before the recording finishes nothing";
    // Control and Alt go down, then Control comes up first. The chord keeps both keys and is
    // complete only when Alt, the last one held, is released.
    store->recordInput(key(KeyCode::leftCtrl, K::press));
    store->recordInput(key(KeyCode::leftAlt, K::press));
    store->recordInput(key(KeyCode::leftCtrl, K::release));
    EXPECT_TRUE(editor.editing());
    store->recordInput(key(KeyCode::leftAlt, K::release));
    EXPECT_FALSE(editor.editing());
    EXPECT_EQ(store->shortcuts().chords(ShortcutAction::pushToTalk), std::vector {chord({M::leftControl, M::leftAlt})})
        << "the modifiers alone, once the last is released";

    const ShortcutSet before = store->shortcuts();
    editor.add({ShortcutAction::pasteLast});
    // Escape without modifiers ends the recording instead of becoming the chord, and the set stays
    // equal to the copy taken before.
    store->recordInput(key(KeyCode::escape, K::press));
    EXPECT_FALSE(editor.editing()) << "a plain Escape cancels";
    EXPECT_EQ(store->shortcuts(), before);

    // Copy last's own chord.
    editor.add({ShortcutAction::pasteLast});
    store->recordInput(key(KeyCode::leftCtrl, K::press));
    store->recordInput(key(KeyCode::leftMeta, K::press));
    // The chord is judged as soon as its ordinary key goes down, without waiting for a release.
    // Here it already belongs to another action, so the error is stored and the editor stays open.
    store->recordInput(key(KeyCode::c, K::press));
    ASSERT_TRUE(editor.editing()) << "a chord in use is refused and the recording goes on";
    EXPECT_EQ(editor.editing()->error, std::optional<ShortcutError>(ShortcutInUse {}));
    store->recordInput(key(KeyCode::c, K::release));
    store->recordInput(key(KeyCode::leftMeta, K::release));
    EXPECT_TRUE(editor.editing()) << "modifiers held through a refused key do not count alone";
    // Left Control has been held since before the refused chord, while Meta and C were released.
    // Pressing K therefore gives Control+K. It is read from the back of the list because adding
    // puts the new chord after those the action already has.
    store->recordInput(key(keyK, K::press));
    EXPECT_FALSE(editor.editing());
    EXPECT_EQ(store->shortcuts().chords(ShortcutAction::pasteLast).back(), chord({M::leftControl}, keyK));
}

} // namespace
} // namespace zorvi::test
