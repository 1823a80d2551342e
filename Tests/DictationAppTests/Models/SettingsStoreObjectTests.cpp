#include "Adapters/Service/ProfileClient.h"
#include "Adapters/Service/ProfileServiceAdapter.h"
#include "Adapters/Settings/ImportFileReader.h"
#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/StandInServer.h"
#include "Models/SettingsStoreObject.h"
#include "SettingsStore/SnippetEditorModel.h"
#include "Twins/InMemoryDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace zorvi;
using namespace zorvi::app;
using namespace zorvi::test;

namespace {

// The store over the real REST client, talking to the stand-in service.
class SettingsStoreObjectTest : public ::testing::Test {
protected:
    // By now the members are already built, the store with the server's port among them. A server
    // that did not start is caught here, before any test body runs.
    void SetUp() override { ASSERT_TRUE(server.isRunning()); }

    // The port is a parameter so that a test can point a client at a port other than the server's.
    // The token and network manager are the fixture's in either case.
    std::shared_ptr<ProfileClient> makeClient(int port)
    {
        ProfileClientOptions options;
        options.deviceId = [] { return std::string("device-1234"); };
        options.version = [] { return std::string("1.2.3"); };
        options.timeZone = [] { return std::string("UTC"); };
        return ProfileClient::forLocalServer(port, server.token(), &network, options);
    }

    // Loads and answers the installed revision.
    std::int64_t loaded()
    {
        bool done = false;
        object.store().load([&] { done = true; });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        // -1 stands for a load that left no profile, so comparing with 1 also checks that one was
        // installed.
        return object.store().profile() ? object.store().profile()->revision : -1;
    }

    // Makes an asynchronous write look synchronous by running the event loop until the outcome
    // arrives. A write that never answers also returns WriteFailed, but it fails the expectation
    // above first.
    WriteOutcome patched(Json::object_t patch)
    {
        std::optional<WriteOutcome> outcome;
        object.store().patchSettingsOutcome(std::move(patch), [&](WriteOutcome result) { outcome = result; });
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(WriteFailed {});
    }

    // The order of the members is their order of construction. The store's initialiser reads the
    // server's port and token, the address of network, and defaults, and its id callback counts in
    // ids, so object has to stay last.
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

TEST_F(SettingsStoreObjectTest, aLoadInstallsTheServicesProfileAndItsCatalogues)
{
    QSignalSpy profileChanges(&object, &SettingsStoreObject::profileChanged);
    QSignalSpy chipChanges(&object, &SettingsStoreObject::syncChipChanged);
    EXPECT_EQ(loaded(), 1);
    EXPECT_EQ(profileChanges.count(), 1);
    // The chip may pass through more than one state during a load, so only the profile signal is
    // counted exactly.
    EXPECT_GE(chipChanges.count(), 1);
    EXPECT_EQ(object.store().syncChip(), SyncChip::synced);
    EXPECT_EQ(object.store().accountUserId(), "local-user");
    EXPECT_FALSE(object.store().presetLists().presets.empty());
    EXPECT_FALSE(object.store().styleTargets().empty());
    // A second reader over the same defaults sees the targets, which shows that the load also
    // wrote them to the cache.
    EXPECT_EQ(CachedSettings(defaults).styleTargets(), object.store().styleTargets());
}

TEST_F(SettingsStoreObjectTest, aWriteIsSavedByTheServiceAndItsProfileInstalled)
{
    ASSERT_EQ(loaded(), 1);
    EXPECT_EQ(patched({{"autoLearn", false}}), WriteOutcome(WriteSaved {}));
    EXPECT_EQ(object.store().profile()->revision, 2);
    EXPECT_FALSE(object.store().profile()->settings.autoLearn);
    // The written setting is mirrored in the local defaults as well as in the profile.
    EXPECT_EQ(defaults->boolean(CachedSettings::autoLearnKey), false);

    // A refused write must leave the installed profile alone, hence revision 2 again below.
    EXPECT_EQ(patched({{"noSuchSetting", 1}}), WriteOutcome(WriteInvalid {"invalid"}));
    EXPECT_EQ(object.store().profile()->revision, 2);
}

TEST_F(SettingsStoreObjectTest, aWriteOnAnOldRevisionIsRetriedOnTheServicesProfile)
{
    ASSERT_EQ(loaded(), 1);
    // Another device writes first.
    server.post(QStringLiteral("/test/profile"), QJsonObject {{"settings", QJsonObject {{"dialect", "gulf"}}}});

    // The store still believes in revision 1 while the service is at 2. The first attempt
    // conflicts, the retry is made on the service's profile, and its success makes revision 3
    // without telling the user.
    EXPECT_EQ(patched({{"autoLearn", false}}), WriteOutcome(WriteSaved {}));
    EXPECT_EQ(object.store().profile()->revision, 3);
    EXPECT_EQ(object.store().profile()->settings.dialect, "gulf") << "the other device's change is kept";
    EXPECT_FALSE(object.store().toast());

    // Two conflicts use up the first attempt and its single retry. The service's revision moves
    // from 3 to 5, one step for each conflict, and the store gives up with a toast but keeps the
    // newest profile.
    server.post(QStringLiteral("/test/conflicts"), QJsonObject {{"times", 2}});
    EXPECT_EQ(patched({{"autoLearn", true}}), WriteOutcome(WriteFailed {}));
    EXPECT_EQ(object.store().profile()->revision, 5) << "the service's profile of the second conflict";
    ASSERT_TRUE(object.store().toast());
    EXPECT_EQ(object.store().toast()->text, "Your profile changed. Check it and try again.");
    // The service did answer, so a lost conflict does not count as a failed sync.
    EXPECT_EQ(object.store().syncChip(), SyncChip::synced);
}

TEST_F(SettingsStoreObjectTest, styleEditsReachTheServiceAsSettingsWrites)
{
    ASSERT_EQ(loaded(), 1);
    SettingsStore& store = object.store();
    store.chooseTone(Tone::casual, StyleCategory::work);
    store.openAddWebsite(StyleCategory::email);
    store.editForm([](SheetForm& form) { form.website = "https://www.Example.com/inbox"; });
    store.submitSheet();
    // Both conditions are needed: the tone and the website are sent as style writes, and the sheet
    // closes on its own account. Reading the settings earlier could miss one of the two edits.
    EXPECT_TRUE(waitUntil([&] { return !store.flushingStyle() && !store.sheet(); }));
    EXPECT_TRUE(store.pendingStyle().isEmpty());
    const UserSettings& settings = store.profile()->settings;
    EXPECT_EQ(settings.tones, (std::map<std::string, std::string> {{"work", "casual"}}));
    EXPECT_EQ(settings.categoryOverrides, (std::map<std::string, std::string> {{"site:example.com", "email"}}));
    EXPECT_EQ(store.highlightedRow(), "site:example.com");

    // The draft has spaces at both ends, and the saved name must not. Setting the draft alone is
    // not enough; commitSignOffName makes it a setting.
    store.setSignOffNameDraft(" Yasser ");
    store.commitSignOffName();
    EXPECT_TRUE(waitUntil([&] { return store.styleSettings().signOff.name == "Yasser"; }));
}

TEST_F(SettingsStoreObjectTest, aFileIsImportedThroughTheService)
{
    ASSERT_EQ(loaded(), 1);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("words.csv"));
    QFile csv(path);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // One plain word, one pair and the same word in another case. The pair becomes a replacement
    // and the repeat is dropped, so two items are imported: one dictionary entry and one
    // replacement.
    csv.write("Zorvi\nteh, the\nzorvi\n");
    csv.close();

    object.store().startImport(ImportKind::dictionary, ImportFileReader::read(path), "words.csv");
    ASSERT_TRUE(object.store().importScreen());
    object.store().confirmImport();
    // The import screen closes once the service has answered, so its absence is the sign that the
    // toast and the new profile can be read.
    ASSERT_TRUE(waitUntil([&] { return !object.store().importScreen(); }));
    ASSERT_TRUE(object.store().toast());
    EXPECT_EQ(object.store().toast()->text, "Imported 2 items") << "the repeated word is a duplicate";
    // Both items arrive in a single write, so the revision goes up by one and not by two.
    EXPECT_EQ(object.store().profile()->revision, 2);
    EXPECT_EQ(object.store().profile()->dictionary.size(), 1u);
    EXPECT_EQ(object.store().profile()->replacements.size(), 1u);
}

TEST_F(SettingsStoreObjectTest, aFileOverTheLimitIsRefusedUnread)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big.csv"));
    QFile big(path);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // resize sets the length without writing any content, just one byte over the limit.
    ASSERT_TRUE(big.resize(static_cast<qint64>(ImportPreview::maxBytes) + 1));
    big.close();
    const auto contents = ImportFileReader::read(path);
    ASSERT_TRUE(contents);
    // An oversized file still gives a value whose size is over the limit, so a caller can tell it
    // from a missing file, which gives nullopt.
    EXPECT_EQ(contents->size(), ImportPreview::maxBytes + 1);
    EXPECT_EQ(ImportFileReader::read(folder.filePath(QStringLiteral("missing.csv"))), std::nullopt);
}

TEST_F(SettingsStoreObjectTest, aServiceThatIsGoneLeavesTheProfileAndMarksItUnreachable)
{
    ASSERT_EQ(loaded(), 1);
    // A second store on a port taken from freePort rather than the server's, so its load gets no
    // answer from the service. The load callback must still run, otherwise the wait would end
    // without a result.
    SettingsStoreObject elsewhere {SettingsStore::Collaborators {
        std::make_shared<ProfileServiceAdapter>(makeClient(StandInServer::freePort())),
        defaults,
        systemNow(),
        [] { return std::string("toast"); },
        SettingsStoreObject::mainThreadSchedule(),
    }};
    QSignalSpy unreachable(&elsewhere, &SettingsStoreObject::unreachableChanged);
    bool done = false;
    elsewhere.store().load([&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(elsewhere.store().unreachable());
    // The signal comes once for the change of state.
    EXPECT_EQ(unreachable.count(), 1);
    EXPECT_EQ(elsewhere.store().syncChip(), SyncChip::failed);
}

TEST_F(SettingsStoreObjectTest, anAccountDeletionRetriesTheCouldNotCloseAnswerAndEndsOnce)
{
    // Queues one failure, a 502 with the code account_delete_failed. The first deletion request
    // gets it, and the retry finds the queue empty.
    server.post(QStringLiteral("/test/account"),
        {{QStringLiteral("deleteFailures"),
            QJsonArray {QJsonObject {
                {QStringLiteral("status"), 502}, {QStringLiteral("code"), QStringLiteral("account_delete_failed")}}}}});
    int deleted = 0;
    SettingsStore& store = object.store();
    store.onAccountDeleted = [&] { ++deleted; };
    store.open(DeleteAccountSheet {});
    store.editForm([](SheetForm& form) { form.confirmText = "DELETE"; });
    // Submitting the sheet starts the deletion, and the confirm right after it is the second
    // click. It arrives while the first is still running and must not send another request or call
    // onAccountDeleted twice.
    store.submitSheet();
    store.confirmDeleteAccount();

    // The retry waits for the store's own tick after its one-second pause.
    ASSERT_TRUE(waitUntil([&] { return !store.form().deleting; }));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(store.sheet(), std::nullopt);
    EXPECT_EQ(store.form().error, std::nullopt);
    EXPECT_EQ(server.get(QStringLiteral("/test/account"))[QStringLiteral("deleted")].toInt(), 1)
        << "the double confirm sent one deletion";
}

TEST_F(SettingsStoreObjectTest, aSnippetEditorSavesItsFormattingAndClearsItThroughTheService)
{
    ASSERT_EQ(loaded(), 1);
    QSignalSpy editorChanges(&object, &SettingsStoreObject::snippetEditorChanged);
    // nullopt opens the editor for a new snippet, which gets its id from the first save.
    object.store().setSnippetEditor(std::make_shared<SnippetEditorModel>(std::nullopt, object.store()));
    EXPECT_EQ(editorChanges.count(), 1);
    const auto state = object.store().snippetEditor()->state();

    // The overloads of edit decide the field: a string is the cue, a RichDoc is the body. Nothing
    // is submitted; the editor saves by itself, so the test waits for the status.
    state->edit(std::string("hours"));
    state->edit(RichDoc::parse("**Hours:** 9 to 5"));
    ASSERT_TRUE(waitUntil([&] { return state->status() == AutosaveStatus::saved; }));
    const auto& saved = object.store().profile()->snippets;
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(state->snippetId(), saved[0].id);
    EXPECT_EQ(saved[0].text, "Hours: 9 to 5");
    EXPECT_EQ(object.store().richSnippets({"hours"}),
        (std::vector<RichSnippetSource> {{"Hours: 9 to 5", "**Hours:** 9 to 5"}}));

    // Edited down to plain text, the stored formatting is removed.
    state->edit(RichDoc::plain("Hours: 9 to 6"));
    // The status was already saved before this edit. The wait works because an edit leaves that
    // status at once; otherwise it would end on the earlier save.
    ASSERT_TRUE(waitUntil([&] { return state->status() == AutosaveStatus::saved; }));
    // The profile is read afresh, since the reference taken above belongs to the profile held
    // before this save.
    EXPECT_EQ(object.store().profile()->snippets.at(0).rich, std::nullopt);
    EXPECT_EQ(object.store().snippetTexts({"hours"}), std::vector<std::string> {"Hours: 9 to 6"});

    // The service's refusal is the editor's error.
    object.store().closeSnippetEditor();
    object.store().setSnippetEditor(std::make_shared<SnippetEditorModel>(std::nullopt, object.store()));
    const auto duplicate = object.store().snippetEditor()->state();
    // "Hours" clashes with the stored "hours", so cues are compared without regard to case.
    duplicate->edit(std::string("Hours"));
    duplicate->edit(RichDoc::plain("again"));
    ASSERT_TRUE(waitUntil([&] { return duplicate->status() == AutosaveStatus::failed; }));
    EXPECT_EQ(duplicate->error(), SnippetError::duplicateCue);
}

} // namespace
