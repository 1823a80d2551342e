/*
 * Exercises store features that depend on outside collaborators: support messages, data export,
 * the permission probe, the shortcut hooks and the microphone manager. The two waiting ports store
 * each send or request completion instead of answering, so a test can close a sheet or sign out
 * first and deliver the answer afterwards. This makes late answers the main subject of the support
 * and export tests. The remaining tests check that the store reads permissions and devices through
 * what it was given, and that an edited shortcut is either applied directly or handed to the
 * application's hook.
 */
#include "../Shortcuts/Chords.h"
#include "Microphone/MicrophoneManager.h"
#include "DataExport/DataExportFlow.h"
#include "DataExport/DataExportPort.h"
#include "SupportMessages/SupportPort.h"
#include "SupportMessages/SupportSheet.h"
#include "SettingsStore/StoreFixture.h"
#include "ShortcutDisplay/ShortcutEditor.h"
#include "Twins/InMemoryMicSettings.h"
#include "Twins/InMemoryNotices.h"
#include "Twins/InMemoryPermissions.h"

#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

using namespace testing_chords;

// Answers nothing by itself: a sent message stays open until the test runs the stored completion,
// which leaves room to close or replace the sheet in between.
struct WaitingSupport final : SupportPort {
    void send(const SupportMessage&, std::function<void(SupportAnswer)> completion) override
    {
        completions.push_back(std::move(completion));
    }
    std::vector<std::function<void(SupportAnswer)>> completions;
};

struct WaitingExport final : DataExportPort {
    // Status questions are left unanswered here, so only a stored request completion can bring the
    // flow an answer from the port.
    void status(std::function<void(std::optional<ExportStatus>)>) override { }
    void request(std::function<void(ExportRequestAnswer)> completion) override
    {
        requests.push_back(std::move(completion));
    }
    std::vector<std::function<void(ExportRequestAnswer)>> requests;
};

class SettingsStoreDevicesTests : public StoreFixture {
protected:
    std::shared_ptr<WaitingSupport> supportPort {std::make_shared<WaitingSupport>()};
};

TEST_F(SettingsStoreDevicesTests, supportOpensOnceAndASentMessageClosesItWithAToast)
{
    store->openSupport(SupportEntry::talkToSupport);
    EXPECT_EQ(store->support(), nullptr) << "support is not offered without its port";

    store->setSupportPort(supportPort);
    store->openSupport(SupportEntry::talkToSupport);
    SupportSheet* sheet = store->support();
    ASSERT_NE(sheet, nullptr);
    // The second call asks for a different entry on purpose. If the store rebuilt or retargeted
    // the open sheet, the entry would read shareFeedback below.
    store->openSupport(SupportEntry::shareFeedback);
    EXPECT_EQ(store->support(), sheet) << "a shown sheet is kept";
    EXPECT_EQ(sheet->entry(), SupportEntry::talkToSupport);

    sheet->setText("The microphone list is empty after the laptop wakes up.");
    sheet->send();
    ASSERT_EQ(supportPort->completions.size(), 1u);
    // The answer arrives inside this call and the store gives up its sheet, so the local pointer
    // is not used after this point.
    supportPort->completions.front()(SupportAnswer::sent);
    EXPECT_EQ(store->support(), nullptr);
    EXPECT_EQ(toastText(), "Message sent. Thank you!");
}

TEST_F(SettingsStoreDevicesTests, aMessageSentFromAClosedSheetShowsNoToast)
{
    store->setSupportPort(supportPort);
    store->openSupport(SupportEntry::shareFeedback);
    store->support()->setText("Lovely app, the hands-free mode saves my wrists.");
    store->support()->send();
    // Closing while the message is still unanswered and opening another sheet gives the late
    // answer something wrong to close. The answer must be tied to the sheet that sent it, not to
    // whichever sheet is open when it arrives.
    store->closeSupport();
    store->openSupport(SupportEntry::talkToSupport);
    SupportSheet* second = store->support();

    supportPort->completions.front()(SupportAnswer::sent);
    EXPECT_EQ(store->support(), second) << "the newer sheet stays";
    EXPECT_EQ(toastText(), "");
}

TEST_F(SettingsStoreDevicesTests, signingOutResetsTheExportAndClosesTheDataAndSupportSheets)
{
    WaitingExport exportPort;
    // The clock is read through the fixture on each call, and the delay callback throws its work
    // away, so nothing the flow schedules for later runs during the test.
    auto flow = std::make_shared<DataExportFlow>(
        exportPort, [this] { return clock; }, [](Seconds, std::function<void()>) {});
    store->setDataExport(flow);
    store->setSupportPort(supportPort);
    loadProfile(5);

    // The request stays open across the sign-out below. Its completion is kept in the port and run
    // at the end as an answer for an account that is no longer current.
    flow->request();
    EXPECT_EQ(store->exportRevision(), 1) << "the flow's changes raise the counter";
    store->setDataSheet(DataSheet::deleteAll);
    store->openSupport(SupportEntry::shareFeedback);

    store->didSignOut();
    EXPECT_EQ(store->dataSheet(), std::nullopt);
    EXPECT_EQ(store->support(), nullptr);
    EXPECT_EQ(flow->state(), DataExportState(ExportIdle {}));
    // Without a check for the earlier session, this answer would move the flow from idle to
    // building for an account that never asked.
    exportPort.requests.front()(ExportRequestAnswer::building);
    EXPECT_EQ(flow->state(), DataExportState(ExportIdle {})) << "an answer for the earlier account is dropped";
}

TEST_F(SettingsStoreDevicesTests, permissionsAreAskedAfreshAndNoneCountsWithoutAProbe)
{
    for (const Permission permission : allPermissions)
        EXPECT_FALSE(store->permissionGranted(permission));

    auto permissions = std::make_shared<InMemoryPermissions>();
    // A second store is needed because the probe is passed at construction. It shares the
    // fixture's service, defaults and timers, while the test keeps its own handle on the
    // permissions to change them afterwards.
    auto probed = std::make_unique<SettingsStore>(SettingsStore::Collaborators {
        service, defaults, [this] { return clock; }, [] { return std::string("id"); }, timers.after(), permissions});
    permissions->grantedNow = {Permission::microphone};
    EXPECT_TRUE(probed->permissionGranted(Permission::microphone));
    EXPECT_FALSE(probed->permissionGranted(Permission::accessibility));
    // The grant changes after the store has already answered two questions, so a set copied at
    // construction or at the first read would miss it.
    permissions->grantedNow.insert(Permission::inputMonitoring);
    EXPECT_TRUE(probed->permissionGranted(Permission::inputMonitoring)) << "never cached";
}

TEST_F(SettingsStoreDevicesTests, theShortcutEditorIsMadeOnceAndAppliesThroughTheHookWhenSet)
{
    std::vector<bool> recording;
    // The hook gets true when the editor starts recording and false when it stops, so one
    // completed edit leaves the pair true, false.
    store->onRecordShortcut = [&](bool started) { recording.push_back(started); };
    ShortcutEditor& editor = store->shortcutEditor();
    EXPECT_EQ(&store->shortcutEditor(), &editor);

    editor.edit({ShortcutAction::pushToTalk});
    editor.pressed(chord({M::rightControl}));
    EXPECT_EQ(store->shortcuts().chords(ShortcutAction::pushToTalk), std::vector {chord({M::rightControl})})
        << "without the hook the set changes directly";
    EXPECT_EQ(recording, (std::vector {true, false}));

    std::vector<ShortcutSet> proposed;
    // From here an accepted chord goes to the hook as a whole proposed set, and the store's own
    // set stays as it was. That is why right Control from the first edit is still read back at the
    // end.
    store->onApplyShortcuts = [&](const ShortcutSet& set) { proposed.push_back(set); };
    editor.edit({ShortcutAction::pushToTalk});
    editor.pressed(chord({M::leftControl, M::leftAlt}));
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(
        proposed.front().chords(ShortcutAction::pushToTalk), std::vector {chord({M::leftControl, M::leftAlt})});
    EXPECT_EQ(store->shortcuts().chords(ShortcutAction::pushToTalk), std::vector {chord({M::rightControl})})
        << "installing the set is the application's task";
}

TEST_F(SettingsStoreDevicesTests, microphonesAreFoundByNameOnly)
{
    EXPECT_EQ(store->microphoneDevice("USB"), std::nullopt);
    // Two devices share the name USB but have different ids, which makes the lookup order visible:
    // usb-1 comes first in the list and wins.
    std::vector<MicDevice> devices {{"usb-1", "USB"}, {"usb-2", "USB"}, {"built-in", "Built-in", true}};
    store->setMicrophones(std::make_shared<MicrophoneManager>(
        std::make_shared<InMemoryMicSettings>(), [&] { return devices; }, std::make_shared<InMemoryNotices>(),
        std::make_shared<InMemoryMicAsked>(), [this] { return clock; }));
    EXPECT_EQ(store->microphoneDevice("USB")->id, "usb-1") << "the first of equal names";
    EXPECT_TRUE(store->microphoneDevice("Built-in")->isBuiltIn);
    EXPECT_EQ(store->microphoneDevice("usb-2"), std::nullopt) << "ids are not names";
}

} // namespace
} // namespace zorvi::test
