/*
 * Drives the microphone manager through device lists that change and a clock moved by hand. The
 * fixture edits its list and then reports the change; the manager reads the list again, saves its
 * ranking and choice in a settings store, and offers a newly plugged microphone as a notice once
 * it has stayed long enough. The tests also cover picking a device for recording, noticing that it
 * left, remembering which ones were already offered and taking over a legacy choice. Store,
 * notices and asked list are in-memory twins whose contents the tests inspect.
 */
#include "Microphone/MicrophoneManager.h"
#include "TestSupport/Mics.h"
#include "Twins/InMemoryMicSettings.h"
#include "Twins/InMemoryNotices.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using namespace std::chrono_literals;

using fixtures::mic;

class Microphones : public testing::Test {
protected:
    // The manager receives the store, notices and asked list that the members point to now, so a
    // test that replaces one of these must call make again. Devices and time are read through
    // callbacks, so changing them is enough.
    std::unique_ptr<MicrophoneManager> make(MicrophoneManager::LegacyChoice legacy = {})
    {
        auto manager = std::make_unique<MicrophoneManager>(
            store, [this] { return devices; }, notices, asked, [this] { return now; }, std::move(legacy));
        manager->setOnInUseDisconnected([this] { ++disconnections; });
        return manager;
    }

    void plug(MicDevice device)
    {
        devices.push_back(std::move(device));
        manager->devicesChanged();
    }
    void unplug(const std::string& name)
    {
        std::erase_if(devices, [&](const MicDevice& device) { return device.name == name; });
        manager->devicesChanged();
    }
    void wait(Seconds seconds)
    {
        now += std::chrono::duration_cast<TimePoint::duration>(seconds);
        manager->tick();
    }

    TimePoint now {};
    std::vector<MicDevice> devices {mic("Built-in")};
    std::shared_ptr<InMemoryMicSettings> store = std::make_shared<InMemoryMicSettings>();
    std::shared_ptr<InMemoryMicAsked> asked = std::make_shared<InMemoryMicAsked>();
    std::shared_ptr<InMemoryNotices> notices = std::make_shared<InMemoryNotices>();
    int disconnections {0};
    std::unique_ptr<MicrophoneManager> manager = make();
};

TEST_F(Microphones, FirstLaunchRanksTheSystemDefaultAndSavesAtOnce)
{
    devices = {mic("USB"), mic("Headset")};
    devices[1].isSystemDefault = true;
    // The fixture has already made a manager on the first store; a first launch needs an empty
    // one.
    store = std::make_shared<InMemoryMicSettings>();
    manager = make();
    EXPECT_EQ(store->load(), (MicSettings {MicRanking {{"Headset"}}}));

    // Stored settings are used as they are, not replaced.
    store->save(MicSettings {MicRanking {{"USB"}}});
    manager = make();
    EXPECT_EQ(manager->settings().ranking.order, std::vector<std::string> {"USB"});
}

TEST_F(Microphones, StartChoiceSaysWhyNothingCanRecord)
{
    EXPECT_TRUE(std::holds_alternative<MicStart::Open>(manager->startChoice().value));
    devices.clear();
    EXPECT_EQ(manager->startChoice(), (MicStart {MicStart::None {NoticeKind::noMicrophone}}));
    EXPECT_EQ(manager->inUse(), std::nullopt);

    // A built-in device exists but the closed lid rules it out, so the notice differs from the one
    // for an empty list.
    devices = MicDevice::applyingLid(true, {MicDevice {"b", "Built-in", true}});
    EXPECT_EQ(manager->startChoice(), (MicStart {MicStart::None {NoticeKind::micLidClosed}}));

    devices = {mic("USB")};
    manager->choose("Headset");
    // The second member tells whether the opened device replaces a chosen one that is absent:
    // Headset is not listed, so USB opens with true; once USB itself is chosen it is false.
    EXPECT_EQ(manager->startChoice(), (MicStart {MicStart::Open {mic("USB"), true}}));
    manager->choose("USB");
    EXPECT_EQ(manager->startChoice(), (MicStart {MicStart::Open {mic("USB"), false}}));
}

TEST_F(Microphones, PreferenceChangesFollowTheChoiceAndAreSaved)
{
    manager->prefer("USB");
    EXPECT_EQ(store->load(), (MicSettings {MicRanking {{"USB"}}}));
    manager->choose("Desk");
    manager->prefer("Headset");
    // With an explicit choice in place, prefer moves the choice too. Desk is in the ranking
    // because choosing it had put it above USB.
    EXPECT_EQ(store->load(), (MicSettings {MicRanking {{"Headset", "Desk", "USB"}}, "Headset"}));
    manager->forget("Headset");
    EXPECT_EQ(store->load(), (MicSettings {MicRanking {{"Desk", "USB"}}}));
    // The given order replaces the ranking: the repeat and the virtual name are dropped, and so is
    // Desk, which is not in it.
    manager->reorder({"USB", "USB", "Virtual Cable"});
    EXPECT_EQ(store->load(), (MicSettings {MicRanking {{"USB"}}}));
}

TEST_F(Microphones, OffersANewMicrophoneOnlyAfterItStayedFourSeconds)
{
    plug(mic("USB"));
    wait(3.9s);
    EXPECT_TRUE(notices->offered().empty());
    wait(0.1s);
    EXPECT_EQ(notices->offered(), std::vector<Notice> {Notice::switchMicrophone("USB")});
    EXPECT_EQ(notices->offers().front().policy, NoticePolicy::always);
    EXPECT_EQ(asked->load(), std::vector<std::string> {"id-USB"});

    // Yes makes it the top of the ranking.
    manager->answerSwitch("USB", SwitchAnswer::switchTo);
    EXPECT_EQ(manager->settings().ranking.order.front(), "USB");
}

TEST_F(Microphones, AFlappingMicrophoneIsNeverOffered)
{
    plug(mic("USB"));
    wait(2s);
    unplug("USB");
    wait(2s);
    plug(mic("USB"));
    // The 4 s count from the last plug. If the two stays were added up, 2 s + 3 s would already be
    // enough for an offer.
    wait(3s);
    EXPECT_TRUE(notices->offered().empty());
    wait(1s);
    EXPECT_EQ(notices->offered().size(), 1u);

    // Unplugged again and back within 4 s: the offer stays.
    unplug("USB");
    wait(3s);
    plug(mic("USB"));
    wait(5s);
    EXPECT_TRUE(notices->withdrawn().empty());

    // Gone for 4 s: withdrawn.
    unplug("USB");
    wait(4s);
    EXPECT_EQ(notices->withdrawn(), std::vector<Notice> {Notice::switchMicrophone("USB")});
}

TEST_F(Microphones, OffersAreSkippedForKnownVirtualRankedOrPickedDevices)
{
    struct Case {
        const char* name;
        MicDevice device;
        std::function<void()> before;
        bool declined {false};
    };
    MicDevice unusable = mic("Lid");
    unusable.unusable = MicUnusable::lidClosed;
    MicDevice reportedVirtual = mic("Aggregate");
    reportedVirtual.osVirtual = true;
    // In the pick case the list is emptied first, so a plugged USB is the only device and already
    // the pick. In the last case the notices decline: the offer counts as made, but USB must not
    // enter the asked list.
    const std::vector<Case> cases {
        {"virtual by flag", reportedVirtual, [] {}},
        {"virtual by name", mic("Krisp Speaker"), [] {}},
        {"unusable", unusable, [] {}},
        {"already asked", mic("USB"), [this] { asked->save({"id-USB"}); }},
        {"first in the ranking", mic("USB"), [this] { store->save(MicSettings {MicRanking {{"USB"}}}); }},
        {"already the pick", mic("USB"), [this] { devices.clear(); }},
        {"offer declined", mic("USB"), [this] { notices->accept(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devices = {mic("Built-in")};
        store = std::make_shared<InMemoryMicSettings>();
        asked = std::make_shared<InMemoryMicAsked>();
        notices = std::make_shared<InMemoryNotices>();
        // Runs after the fresh twins are in place and before make, because the manager must start
        // from the prepared state.
        c.before();
        manager = make();
        const auto askedBefore = asked->load();
        plug(c.device);
        wait(4s);
        EXPECT_EQ(asked->load(), askedBefore);
        EXPECT_EQ(notices->offers().size(), c.declined ? 1u : 0u);
    }
}

TEST_F(Microphones, TheAskedListKeepsTheLatestTwoHundred)
{
    std::vector<std::string> ids;
    for (int i = 0; i < 200; ++i)
        ids.push_back("old-" + std::to_string(i));
    asked->save(ids);
    manager = make();
    plug(mic("USB"));
    wait(4s);
    const auto stored = asked->load();
    // 200 stored and one added make 201, so the oldest, old-0, is dropped.
    ASSERT_EQ(stored.size(), 200u);
    EXPECT_EQ(stored.front(), "old-1");
    EXPECT_EQ(stored.back(), "id-USB");
}

TEST_F(Microphones, ChoosingWithdrawsPendingOffers)
{
    plug(mic("USB"));
    wait(4s);
    manager->choose(std::nullopt);
    EXPECT_EQ(notices->withdrawn(), std::vector<Notice> {Notice::switchMicrophone("USB")});
    // The offer is already gone, so an absence of 4 s has nothing left to withdraw and the count
    // stays 1.
    unplug("USB");
    wait(4s);
    EXPECT_EQ(notices->withdrawn().size(), 1u);
}

TEST_F(Microphones, TellsWhenTheDeviceInUseLeaves)
{
    devices = {mic("USB", "u1"), mic("Desk")};
    manager->devicesChanged();
    manager->choose("USB");
    manager->startChoice();

    // Same name, other device: the identifier check catches it.
    devices = {mic("USB", "u2"), mic("Desk")};
    manager->devicesChanged();
    EXPECT_EQ(disconnections, 1);
    EXPECT_EQ(manager->inUse(), std::nullopt);

    manager->startChoice();
    unplug("USB");
    EXPECT_EQ(disconnections, 2);
    // Nothing was started after USB left, so losing Desk is no disconnection.
    unplug("Desk");
    EXPECT_EQ(disconnections, 2);
}

TEST_F(Microphones, TakesOverALegacyChoiceOnceItsDeviceIsListed)
{
    std::optional<std::string> legacyId = "usb-id";
    int cleared = 0;
    MicDevice aggregate = mic("Aggregate", "agg-id");
    aggregate.osVirtual = true;
    manager = make({[&] { return legacyId; },
        [&] {
            legacyId.reset();
            ++cleared;
        }});
    // The legacy identifier matches no listed device yet, so it is kept until the device appears.
    EXPECT_EQ(cleared, 0);
    plug(mic("USB", "usb-id"));
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(store->load()->ranking.order.front(), "USB");

    // A virtual device is taken over as the explicit choice; the ordinary one above went to the
    // top of the ranking.
    legacyId = "agg-id";
    plug(aggregate);
    EXPECT_EQ(store->load()->chosenName, "Aggregate");
}

TEST_F(Microphones, WithoutAClockReactionsHappenAtOnce)
{
    manager = std::make_unique<MicrophoneManager>(
        store, [this] { return devices; }, notices, asked, nullptr);
    // Without a clock the 4 s can't be measured, so plugging alone must produce the offer, with no
    // tick.
    plug(mic("USB"));
    EXPECT_EQ(notices->offered().size(), 1u);
}

} // namespace
} // namespace zorvi
