/*
 * Drives a TransformsPageState through its setters and checks what ends up in the store's profile.
 * An edit passes from the page through the store's backend to ProfileServiceAdapter and
 * ProfileClient, over a local port to a StandInServer, and the tests read the outcome from the
 * store. Saves complete on the event loop, so a step waits with waitUntil before its result is
 * checked.
 */
#include "Adapters/Service/ProfileClient.h"
#include "Adapters/Service/ProfileServiceAdapter.h"
#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/StandInServer.h"
#include "Models/SettingsStoreObject.h"
#include "Twins/InMemoryDefaults.h"

#include <QNetworkAccessManager>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace zorvi;
using namespace zorvi::app;
using namespace zorvi::test;

namespace {

// The transforms page saving through the store and the real REST client into
// the stand-in service, which keeps what it is sent.
class TransformsPageStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so no test dereferences a
        // profile that never loaded.
        ASSERT_TRUE(server.isRunning());
        bool loaded = false;
        store().load([&] { loaded = true; });
        ASSERT_TRUE(waitUntil([&] { return loaded; }));
        ASSERT_TRUE(store().profile());
        // Each shortcut set the store asks to have applied goes straight back into it, where the
        // customChord checks read it.
        store().onApplyShortcuts = [this](const ShortcutSet& set) { store().setShortcuts(set); };
    }

    std::shared_ptr<ProfileClient> makeClient(int port)
    {
        ProfileClientOptions options;
        options.deviceId = [] { return std::string("device-1234"); };
        options.version = [] { return std::string("1.2.3"); };
        options.timeZone = [] { return std::string("UTC"); };
        return ProfileClient::forLocalServer(port, server.token(), &network, options);
    }

    SettingsStore& store() { return object.store(); }
    const std::vector<CustomTransform>& transforms() { return store().profile()->transforms; }

    // Order matters: the object's initializer asks the server for its port and token and passes on
    // the address of the network manager, so both must be built first. Members are destroyed in
    // reverse, so the object also goes before them.
    StandInServer server;
    QNetworkAccessManager network;
    std::shared_ptr<InMemoryDefaults> defaults {std::make_shared<InMemoryDefaults>()};
    int ids {0};
    SettingsStoreObject object {SettingsStore::Collaborators {
        std::make_shared<ProfileServiceAdapter>(makeClient(server.port())),
        defaults,
        systemNow(),
        [this] { return "toast-" + std::to_string(++ids); },
        SettingsStoreObject::mainThreadSchedule(),
    }};
};

TEST_F(TransformsPageStandIn, aTransformIsMadeEditedAppliedAndDeletedThroughTheService)
{
    TransformsPageState page {store().transformsPageBackend()};
    page.openEditor(std::nullopt);
    page.setName(" Shout ");
    page.setPrompt("Make it loud.");
    const KeyChord chord {{Modifier::leftControl, Modifier::leftShift}, 33, std::nullopt};
    page.record(chord);
    ASSERT_TRUE(waitUntil([&] { return page.editorStatus() == AutosaveStatus::saved; }))
        << "saved by itself after the quiet period";
    ASSERT_EQ(transforms().size(), 1u);
    // A copy, not a reference: the id is still needed after the delete has emptied the list.
    const std::string id = transforms()[0].id;
    EXPECT_EQ(transforms()[0].name, "Shout");
    EXPECT_EQ(page.editingId(), id);
    EXPECT_EQ(store().shortcuts().customChord(id), chord);

    // No wait stands between the edit and leaving the editor, so back() must not drop a draft that
    // is still unsaved.
    page.setPrompt("Make it very loud.");
    page.back();
    ASSERT_TRUE(waitUntil([&] { return transforms()[0].prompt == "Make it very loud."; }));
    EXPECT_EQ(transforms().size(), 1u) << "the second save edits the transform the first one made";

    page.chooseAutoApply(TransformsModel::ref(id));
    page.setAutoApply(true);
    ASSERT_TRUE(waitUntil([&] { return page.autoApply().enabled; }));
    EXPECT_EQ(store().profile()->settings.autoApplyTransform, TransformsModel::ref(id));
    EXPECT_EQ(store().autoApplyTransform(), TransformsModel::ref(id));

    page.openEditor(transforms()[0]);
    page.deleteTransform();
    ASSERT_TRUE(waitUntil([&] { return transforms().empty(); }));
    EXPECT_EQ(page.screen(), TransformsPageState::Screen::list);
    EXPECT_FALSE(store().shortcuts().customChord(id));
    EXPECT_EQ(store().profile()->settings.autoApplyTransform, TransformsModel::ref(id))
        << "the service still names the deleted transform";
    EXPECT_FALSE(page.autoApply().enabled) << "and it reads as off";
    EXPECT_EQ(store().autoApplyTransform(), std::nullopt) << "so no dictation is sent through it";

    // Turning auto-apply off while it already reads as off must still reach the service, since the
    // setting goes on naming the deleted transform until then.
    page.setAutoApply(false);
    ASSERT_TRUE(waitUntil([&] { return !store().profile()->settings.autoApplyTransform; }));
}

TEST_F(TransformsPageStandIn, polishInstructionsAreSavedTrimmedAndARefusedDraftIsNotSent)
{
    TransformsPageState page {store().transformsPageBackend()};
    page.openPolish();
    page.addInstruction();
    page.setInstruction(0, "  Use short sentences. ");
    page.setPolish(PolishOption::strengthen, true);
    ASSERT_TRUE(waitUntil([&] { return page.instructionsStatus() == AutosaveStatus::saved; }));
    EXPECT_EQ(store().profile()->settings.polish.instructions, std::vector<std::string> {"Use short sentences."});
    EXPECT_TRUE(store().profile()->settings.polish.strengthen);

    const std::int64_t revision = store().profile()->revision;
    page.openEditor(std::nullopt);
    page.setName("No prompt");
    // A request that is never sent gives nothing to wait for, so time is let pass and the revision
    // compared: a draft with a name but no prompt must leave it as it was.
    settle(1000);
    EXPECT_EQ(store().profile()->revision, revision);
    EXPECT_TRUE(transforms().empty());
}

} // namespace
