#include "Adapters/Service/ProfileClient.h"
#include "Adapters/Service/ProfileServiceAdapter.h"
#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/StandInServer.h"
#include "Models/DictionaryPageModel.h"
#include "Models/SettingsStoreObject.h"
#include "Models/SnippetsPageModel.h"
#include "SnippetEditor/SnippetEditorState.h"
#include "Twins/InMemoryDefaults.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zorvi;
using namespace zorvi::app;
using namespace zorvi::test;

namespace {

// The application's store over the real REST client and the stand-in
// service, which keeps the profile in a folder that outlives the process.
class SignedInApp {
public:
    // The constructor returns once the load has answered or the wait has run out. It does not
    // report a failure, so each test that depends on the load should assert store().profile()
    // before using it.
    explicit SignedInApp(StandInServer& server)
        : m_object(SettingsStore::Collaborators {
            std::make_shared<ProfileServiceAdapter>(client(server)),
            std::make_shared<InMemoryDefaults>(),
            systemNow(),
            [this] { return "id-" + std::to_string(++m_ids); },
            SettingsStoreObject::mainThreadSchedule(),
        })
    {
        bool loaded = false;
        store().load([&] { loaded = true; });
        waitUntil([&] { return loaded; });
    }

    SettingsStoreObject& object() { return m_object; }
    SettingsStore& store() { return m_object.store(); }

private:
    std::shared_ptr<ProfileClient> client(StandInServer& server)
    {
        ProfileClientOptions options;
        options.deviceId = [] { return std::string("device-1234"); };
        options.version = [] { return std::string("1.2.3"); };
        options.timeZone = [] { return std::string("UTC"); };
        return ProfileClient::forLocalServer(server.port(), server.token(), &m_network, options);
    }

    // The order of these members matters. Building m_object hands out the address of m_network and
    // a callback that uses m_ids, so both come first, and they outlive the store when members are
    // destroyed in reverse.
    QNetworkAccessManager m_network;
    int m_ids {0};
    SettingsStoreObject m_object;
};

// Compares exactly, case included. A profile without a dictionary gives an empty array and so
// false.
bool holdsTerm(const QJsonObject& profile, const QString& term)
{
    for (const QJsonValue entry : profile.value(QStringLiteral("dictionary")).toArray())
        if (entry.toObject().value(QStringLiteral("term")).toString() == term)
            return true;
    return false;
}

TEST(PersonalPagesStandIn, AWordAddedOnTheDictionaryPageIsKeptByTheServiceAcrossARestart)
{
    // The folder is declared outside the inner block, so it survives while the first app and then
    // its server are destroyed at the block's end. The second server then opens the same folder.
    QTemporaryDir profiles;
    {
        StandInServer server(profiles.path());
        ASSERT_TRUE(server.isRunning());
        SignedInApp app(server);
        ASSERT_TRUE(app.store().profile());
        DictionaryPageModel page(app.object(), {});
        page.addWord();
        ASSERT_TRUE(app.store().sheet().has_value());
        app.store().editForm([](SheetForm& form) { form.term = "Zelamo"; });
        app.store().submitSheet();
        ASSERT_TRUE(waitUntil([&] { return !app.store().sheet().has_value(); })) << "closes once saved";
        EXPECT_TRUE(holdsTerm(server.get(QStringLiteral("/v1/profile")), QStringLiteral("Zelamo")));
    }
    StandInServer restarted(profiles.path());
    ASSERT_TRUE(restarted.isRunning());
    // This app has fresh in-memory defaults, so the word can only have come from the service.
    SignedInApp app(restarted);
    ASSERT_TRUE(app.store().profile());
    DictionaryPageModel page(app.object(), {});
    // The lower case search finds the capitalised word, which keeps its own spelling in the row.
    app.store().setSearch("zelamo");
    ASSERT_EQ(page.rows().size(), 1u);
    EXPECT_EQ(page.rows()[0].text, "Zelamo");
}

TEST(PersonalPagesStandIn, ASnippetWithBoldAndALinkIsSavedWithItsFormatting)
{
    StandInServer server;
    ASSERT_TRUE(server.isRunning());
    SignedInApp app(server);
    SnippetsPageModel page(app.object(), {});
    page.newSnippet();
    page.editCue("my bank");
    // The two runs differ in both bold and link, so formatting spilling from one run to the next
    // would show in the comparison below.
    const RichDoc doc {{RichParagraph {.list = RichList::none(),
        .runs = {RichRun {.text = "Bank: ", .bold = true, .italic = false, .link = std::nullopt},
            RichRun {.text = "portal", .bold = false, .italic = false, .link = "https://bank.example.com"}}}}};
    page.editDoc(doc);
    ASSERT_TRUE(waitUntil([&] { return page.editor() && page.editor()->state()->status() == AutosaveStatus::saved; }));
    ASSERT_EQ(app.store().profile()->snippets.size(), 1u);
    const Snippet& saved = app.store().profile()->snippets.front();
    // Plain text cannot hold a link, so the run "portal" becomes its text, a colon and the
    // address.
    EXPECT_EQ(saved.text, "Bank: portal: https://bank.example.com");
    ASSERT_TRUE(saved.rich.has_value());
    // The stored form is parsed back and compared as a document, which leaves its exact markup
    // open.
    EXPECT_EQ(RichDoc::parse(*saved.rich), doc) << *saved.rich;
    EXPECT_EQ(app.store().richSnippets({"my bank"}).size(), 1u) << "what a spoken cue pastes";
    EXPECT_EQ(page.isNewSnippet(), false);
}

} // namespace
