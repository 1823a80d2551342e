#include "Adapters/Service/LocalProfileImporter.h"
#include "Adapters/Service/ProfileClient.h"
#include "Adapters/Service/ProfileServiceAdapter.h"
#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/StandInServer.h"
#include "Models/SettingsStoreObject.h"
#include "ProfileImport/LocalProfileFile.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemorySettingsSession.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace zorvi;
using namespace zorvi::app;
using zorvi::test::StandInServer;
using zorvi::test::waitUntil;

namespace {

// The importer against the stand-in service, over a file in a temporary folder.
class LocalProfileImporterTest : public testing::Test {
protected:
    // The log and import callbacks write into the fixture through this, so an importer must not
    // outlive the test that made it.
    std::unique_ptr<LocalProfileImporter> makeImporter(ApiEnvironment env = ApiEnvironment::staging)
    {
        auto importer = std::make_unique<LocalProfileImporter>(
            LocalProfileImporter::Setup {env, LocalImport::Server::remote, file}, client, defaults, settings,
            Diagnostics([this](DiagnosticLevel, std::string_view line) { logs.emplace_back(line); }));
        importer->setOnImported([this](const ImportCounts& counts) { imported.push_back(counts); });
        return importer;
    }

    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // an importer can read it. Binary mode keeps the byte count exact, which the size limit test
    // relies on.
    void writeFile(const std::string& content) { std::ofstream(file, std::ios::binary) << content; }

    // A failed ASSERT_TRUE returns only from this helper, and the calling test then goes on to its
    // own checks.
    void runToEnd(LocalProfileImporter& importer, LocalImport::SignIn signIn = LocalImport::SignIn::signedIn)
    {
        importer.runIfNeeded(signIn);
        ASSERT_TRUE(waitUntil([&] { return !importer.isRunning(); }));
    }

    // Counts the imports recorded by the server, which is independent of what the importer reports
    // about itself.
    int importsReceived()
    {
        return server.get(QStringLiteral("/test/account"))[QStringLiteral("imports")].toArray().size();
    }

    StandInServer server;
    QNetworkAccessManager network;
    std::shared_ptr<ProfileClient> client {ProfileClient::forLocalServer(server.port(), server.token(), &network)};
    QTemporaryDir folder;
    // The path is built from folder, which must therefore be declared first. Nothing exists at
    // this path until writeFile is called.
    std::filesystem::path file {folder.filePath(QStringLiteral("local.json")).toStdString()};
    InMemoryDefaults defaults;
    InMemorySettingsSession settings;
    std::vector<std::string> logs;
    std::vector<ImportCounts> imported;
};

TEST_F(LocalProfileImporterTest, ImportsTheFileOnceThroughTheService)
{
    ASSERT_TRUE(server.isRunning());
    writeFile(R"({"dictionary": ["Zorvi", "Haddad"], "replacements": [{"from": "teh", "to": "the"}],
                  "snippets": [{"trigger": "addr", "text": "1 Main St"}]})");
    auto importer = makeImporter();
    runToEnd(*importer);

    // The first group is added and the second skipped, each in the order dictionary, replacements,
    // snippets. Two words, one replacement and one snippet make the added=4 in the log line.
    EXPECT_EQ(imported, (std::vector<ImportCounts> {{{2, 1, 1}, {0, 0, 0}}}));
    ASSERT_EQ(settings.accounts().size(), 1U);
    EXPECT_EQ(settings.accounts().front().userId, "local-user");
    EXPECT_EQ(defaults.boolean("importedLocalProfile.staging.local-user"), true);
    EXPECT_EQ(defaults.boolean("importedLocalProfileOnThisMachine.staging"), true);
    EXPECT_EQ(logs, std::vector<std::string> {"local profile import: done added=4 skipped=0"});

    // The file is still in place for this second run, so it is not a missing file that keeps both
    // counts at one.
    runToEnd(*importer);
    EXPECT_EQ(imported.size(), 1U);
    EXPECT_EQ(importsReceived(), 1);
}

TEST_F(LocalProfileImporterTest, ADamagedFileIsRefusedForGoodAndAHugeOneIsNeverRead)
{
    // The brackets balance, so the file is refused for its depth or shape and not for broken
    // syntax. At 100,000 levels, a parser that recursed for each bracket could run out of stack.
    writeFile("{\"dictionary\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    auto importer = makeImporter();
    runToEnd(*importer);
    EXPECT_EQ(defaults.boolean("importedLocalProfileInvalid.staging.local-user"), true);
    EXPECT_EQ(logs, std::vector<std::string> {"local profile import: file refused as invalid, not retried"});

    logs.clear();
    // Marks are kept for each environment, so the refusal noted for staging does not stop this
    // importer.
    auto production = makeImporter(ApiEnvironment::production);
    // The string alone is as long as the limit, and the 20 characters of JSON around it bring the
    // file to 8,388,628 bytes, just over 8,388,608.
    writeFile(R"({"dictionary": [")" + std::string(LocalProfileFile::maxBytes, 'x') + R"("]})");
    runToEnd(*production);
    EXPECT_EQ(logs, std::vector<std::string> {"local profile import: file over 8388608 bytes, not sent"});
    EXPECT_FALSE(defaults.contains("importedLocalProfileOnThisMachine.production"));
    EXPECT_EQ(importsReceived(), 0);
    EXPECT_TRUE(imported.empty());
}

TEST_F(LocalProfileImporterTest, CallsWhileRunningCollapseIntoOneMoreRunWithTheLastSignInState)
{
    writeFile(R"({"dictionary": ["Zorvi"]})");
    auto importer = makeImporter();
    // The first call starts a run and the next three arrive while it is busy. They are merged into
    // one follow-up, which takes the sign-in state of the last call.
    importer->runIfNeeded(LocalImport::SignIn::signedIn);
    importer->runIfNeeded(LocalImport::SignIn::signedIn);
    importer->runIfNeeded(LocalImport::SignIn::signedIn);
    importer->runIfNeeded(LocalImport::SignIn::signedOut);
    ASSERT_TRUE(waitUntil([&] { return !importer->isRunning(); }));
    // The follow-up run saw "signed out" and asked the service nothing.
    EXPECT_EQ(settings.accounts().size(), 1U);

    // Three signed-in calls now make two runs, one at once and one follow-up. Each fetches the
    // account, so the count goes from 1 to 3, while the import count stays at 1.
    importer->runIfNeeded(LocalImport::SignIn::signedIn);
    importer->runIfNeeded(LocalImport::SignIn::signedIn);
    importer->runIfNeeded(LocalImport::SignIn::signedIn);
    ASSERT_TRUE(waitUntil([&] { return !importer->isRunning(); }));
    EXPECT_EQ(settings.accounts().size(), 3U);
    EXPECT_EQ(importsReceived(), 1);
}

TEST_F(LocalProfileImporterTest, ASignInChangeDuringTheRunDropsTheResult)
{
    writeFile(R"({"dictionary": ["Zorvi"]})");
    auto importer = makeImporter();
    importer->runIfNeeded(LocalImport::SignIn::signedIn);
    // The event loop has not turned since the run began, so the session is certain to change
    // before any answer is delivered.
    settings.bump();
    ASSERT_TRUE(waitUntil([&] { return !importer->isRunning(); }));
    EXPECT_EQ(logs, std::vector<std::string> {"local profile import: session changed, result dropped"});
    // A dropped result leaves no mark behind, so the import is not recorded as done.
    EXPECT_TRUE(defaults.keys().empty());
}

TEST_F(LocalProfileImporterTest, RunsInTheSettingsStoresSession)
{
    writeFile(R"({"dictionary": ["Zorvi"]})");
    // The store gets defaults of its own, apart from the fixture's, so its keys do not mix with
    // the importer's marks.
    SettingsStoreObject object {SettingsStore::Collaborators {
        std::make_shared<ProfileServiceAdapter>(client),
        std::make_shared<InMemoryDefaults>(),
        systemNow(),
        [] { return std::string("toast"); },
        SettingsStoreObject::mainThreadSchedule(),
    }};
    SettingsStore& store = object.store();
    // Unlike makeImporter, this passes the real store as the session and sets no import callback,
    // so imported stays empty in this test.
    auto importerFor = [&](ApiEnvironment env) {
        return std::make_unique<LocalProfileImporter>(
            LocalProfileImporter::Setup {env, LocalImport::Server::remote, file}, client, defaults, store,
            Diagnostics([this](DiagnosticLevel, std::string_view line) { logs.emplace_back(line); }));
    };

    auto importer = importerFor(ApiEnvironment::staging);
    runToEnd(*importer);
    ASSERT_TRUE(store.fetchedAccount());
    EXPECT_EQ(store.fetchedAccount()->userId, "local-user") << "the fetched account is handed to the store";
    EXPECT_EQ(importsReceived(), 1);

    auto other = importerFor(ApiEnvironment::production);
    // The staging marks do not apply to production, so this run really starts. Signing out before
    // the event loop turns ends the session that its answer would belong to.
    other->runIfNeeded(LocalImport::SignIn::signedIn);
    store.didSignOut();
    ASSERT_TRUE(waitUntil([&] { return !other->isRunning(); }));
    EXPECT_EQ(logs.back(), "local profile import: session changed, result dropped");
    EXPECT_FALSE(defaults.boolean("importedLocalProfileOnThisMac.production").has_value());
}

} // namespace
