/*
 * Checks, endpoint by endpoint, which HTTP request the profile client sends and what it makes of
 * the answer. The fixture's service replays a prepared status and body and records the requests,
 * so a test sets the answer, awaits the call and then reads the last request. Some calls throw an
 * API or decode error when they fail, while others turn each outcome into a value, and the two
 * kinds are tested apart. The download tests also move the temporary folder, so that files left
 * behind can be counted.
 */
#include "Support/JsonRead.h"
#include "AppTestSupport/RestClientFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

using namespace zorvi;
using namespace zorvi::test;

namespace {

using Error = ProfileAPIError;

class ProfileEndpointsTest : public RestClientFixture {
protected:
    // Parsing throws on an empty body, so this is for use after a call that sends JSON.
    Json lastBody() const { return Json::parse(service.lastRequest().body); }
};

TEST_F(ProfileEndpointsTest, ProfileCallsSendTheirMethodPathAndBody)
{
    struct Case {
        // A QCoro task starts running as soon as it is created. Holding a function keeps the
        // request back until the loop reaches its case, so lastRequest belongs to that case.
        std::function<QCoro::Task<ProfileView>()> call;
        const char* method;
        const char* target;
        const char* body;
    };
    // Deletes send no body and carry the revision in the query. In the id a/b?c the slash and
    // question mark must be escaped, or they would split the path and start the query too early.
    const Case cases[] = {
        {[this] { return client->get(); }, "GET", "/v1/profile", ""},
        {[this] {
             return client->patchSettings({{"dialect", "gulf"}}, 4);
         },
            "PATCH", "/v1/profile/settings", R"({"revision": 4, "settings": {"dialect": "gulf"}})"},
        {[this] {
             // The item brings a revision of its own, 1, and the expected body holds 5, so the
             // revision passed as an argument must win.
             return client->add(ProfileCollection::dictionary, {{"term", "X"}, {"revision", 1}}, 5);
         },
            "POST", "/v1/profile/dictionary", R"({"term": "X", "revision": 5})"},
        {[this] {
             return client->edit(ProfileCollection::replacements, "r9", {{"to", "Y"}}, 3);
         },
            "PATCH", "/v1/profile/replacements/r9", R"({"to": "Y", "revision": 3})"},
        {[this] { return client->remove(ProfileCollection::snippets, "s1", 12); }, "DELETE",
            "/v1/profile/snippets/s1?revision=12", ""},
        {[this] { return client->remove(ProfileCollection::transforms, "a/b?c", 2); }, "DELETE",
            "/v1/profile/transforms/a%2Fb%3Fc?revision=2", ""},
        {[this] { return client->undo("rec-1"); }, "POST", "/v1/learning/rec-1/undo", "{}"},
    };
    service.answer(200, profileJson(13));
    for (const auto& c : cases) {
        EXPECT_EQ(awaitTask(c.call()), profile(13)) << c.target;
        auto request = service.lastRequest();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.target, c.target);
        // An empty expected body means that nothing may be sent. The others are compared as parsed
        // JSON, so key order and spacing do not matter.
        if (*c.body) {
            EXPECT_EQ(Json::parse(request.body), Json::parse(c.body)) << c.target;
            EXPECT_EQ(request.header("Content-Type"), "application/json") << c.target;
        } else {
            EXPECT_EQ(request.body, "") << c.target;
        }
    }
}

TEST_F(ProfileEndpointsTest, OnlyStatus200IsSuccess)
{
    const std::string conflict = R"({"profile": )" + profileJson(21) + "}";
    struct Case {
        int status;
        std::string body;
        Error::Case error;
    };
    // A 201 fails even with a valid profile in its body. A 409 becomes a Conflict only when its
    // body holds the current profile, and with an empty body it falls back to the plain server
    // error.
    const Case cases[] = {
        {201, profileJson(13), Error::Server {201}},
        {204, "", Error::Server {204}},
        {409, conflict, Error::Conflict {profile(21)}},
        {409, "", Error::Server {409}},
        {422, R"({"error": {"code": "duplicate", "message": "Already there"}})",
            Error::Validation {"duplicate", "Already there"}},
        {404, "", Error::NotFound {}},
    };
    for (const auto& c : cases) {
        service.answer(c.status, c.body);
        EXPECT_EQ(errorOf(client->patchSettings({}, 1)), c.error) << c.status << c.body;
    }
    // The status is right but most of the profile is missing, so this surfaces as a decode error
    // and not as a ProfileAPIError.
    service.answer(200, R"({"revision": 1})");
    EXPECT_THROW(awaitTask(client->get()), JsonDecodeError);
}

TEST_F(ProfileEndpointsTest, RequestsThatCannotBeFormedAreRefusedBeforeSending)
{
    // The refusal made on the client has the same error type as a 422 from the server, with the
    // code "invalid" and no message.
    const Error::Case invalid = Error::Validation {"invalid", ""};
    // This text is valid JSON, but an import has to be an object. An empty id, further down, would
    // leave a path that names the whole collection instead of one item.
    EXPECT_EQ(errorOf(client->importLocal(bytesOf("[1, 2]"))), invalid);
    EXPECT_EQ(errorOf(client->importLocal(bytesOf("not json"))), invalid);
    EXPECT_EQ(errorOf(client->edit(ProfileCollection::snippets, "", {}, 1)), invalid);
    EXPECT_EQ(errorOf(client->remove(ProfileCollection::snippets, "", 1)), invalid);
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(ProfileEndpointsTest, ImportsAndCatalogues)
{
    service.answer(200, R"({"added": {"dictionary": 2, "replacements": 0, "snippets": 1},
                            "skipped": {"dictionary": 0, "replacements": 0, "snippets": 0}})");
    ImportCounts counts = awaitTask(client->importLocal(bytesOf(R"({"dictionary": ["x"]})")));
    EXPECT_EQ(counts.added.dictionary, 2);
    EXPECT_EQ(service.lastRequest().target, "/v1/profile/import");
    // The file's content is not sent as it stands but wrapped in an object under "profile".
    EXPECT_EQ(lastBody(), Json::parse(R"({"profile": {"dictionary": ["x"]}})"));

    service.answer(200, R"({"add": 0, "duplicates": 0, "invalid": 0, "overLimit": 0})");
    ImportFileAnswer answer = awaitTask(client->importFile(ImportKind::dictionary, {}, true));
    // The answer has no profile view, which gives nullopt and not an error. Empty rows are still
    // sent as an array.
    EXPECT_EQ(answer.view, std::nullopt);
    EXPECT_EQ(lastBody(), Json::parse(R"({"kind": "dictionary", "rows": [], "dryRun": true})"));

    service.answer(200, R"({"targets": []})");
    EXPECT_TRUE(awaitTask(client->styleTargets()).empty());
    EXPECT_EQ(service.lastRequest().target, "/v1/style-targets");
    // An empty target list is a valid answer, but an answer without the "targets" key is a decode
    // error.
    service.answer(200, R"({"presets": []})");
    EXPECT_THROW(awaitTask(client->styleTargets()), JsonDecodeError);
}

TEST_F(ProfileEndpointsTest, AccountDeletionSucceedsOnAnyDeletedBoolean)
{
    // The value false is accepted as well, because the call only needs "deleted" to be present as
    // a boolean. An empty object, tried after the loop, throws.
    for (const char* body : {R"({"deleted": true})", R"({"deleted": false})"}) {
        service.answer(200, body);
        EXPECT_NO_THROW(awaitTask(client->deleteAccount(std::nullopt))) << body;
        EXPECT_EQ(service.lastRequest().method, "DELETE");
        EXPECT_EQ(service.lastRequest().target, "/v1/account");
    }
    service.answer(200, "{}");
    EXPECT_THROW(awaitTask(client->deleteAccount(std::nullopt)), JsonDecodeError);
    // A failed deletion comes as an error status, which is retried.
    service.answer(502, R"({"error": {"code": "account_delete_failed", "message": "try again"}})");
    // An error body adds its code and message to the ServerError, while a status without one gives
    // only Server with the number.
    EXPECT_EQ(errorOf(client->deleteAccount(std::nullopt)),
        Error::Case(Error::ServerError {502, "account_delete_failed", "try again"}));
}

TEST_F(ProfileEndpointsTest, LearningRewriteTransformAndInsights)
{
    service.answer(200, R"({"learned": [{"id": "l1", "kind": "spelling", "from": "teh", "to": "the",
                                          "itemIds": ["d1"], "learnedAt": "2025-05-14T08:00:00Z"}]})");
    auto learned = awaitTask(client->sendCorrections({{"teh", "the"}}, "com.example.mail"));
    ASSERT_EQ(learned.size(), 1U);
    EXPECT_EQ(learned[0].to, "the");
    EXPECT_EQ(
        lastBody(), Json::parse(R"({"pairs": [{"from": "teh", "to": "the"}], "appBundleId": "com.example.mail"})"));

    // The style asSpoken, the empty string, the nullopt and the false flag are all absent from the
    // expected body, while the empty protected list is sent.
    RewriteRequest rewrite {"rw-1", "hi", StyleChoice::asSpoken, std::string("make it formal"), {},
        AppContext {"com.example.mail", "", std::nullopt, false}};
    service.answer(200, R"({"text": "Hello.", "guard": {"ok": true}})");
    EXPECT_EQ(awaitTask(client->rewrite(rewrite)), (Rewritten {"Hello.", true, {}}));
    EXPECT_EQ(service.lastRequest().target, "/v1/rewrite");
    EXPECT_EQ(lastBody(), Json::parse(R"({"id": "rw-1", "text": "hi", "protected": [],
        "context": {"bundleId": "com.example.mail"}, "instruction": "make it formal"})"));

    TransformRequest transform {"tr-1", "hi", "formal", AppContext {"com.example.mail", "", std::nullopt, false}, {}};
    service.answer(200, R"({"text": ""})");
    // An empty text is a valid transform result. Transforms share the /v1/rewrite path with
    // rewrites.
    EXPECT_EQ(awaitTask(client->transform(transform)), "");
    EXPECT_EQ(service.lastRequest().target, "/v1/rewrite");
    EXPECT_EQ(lastBody()["context"], Json::parse(R"({"bundleId": "com.example.mail"})"));
    // The rule that only 200 is a success holds here too, although the body could be read.
    service.answer(201, R"({"text": "x"})");
    EXPECT_EQ(errorOf(client->transform(transform)), Error::Case(Error::Server {201}));

    service.answer(200, R"({"lifetimeWords": 5, "desktopWords": 5, "monthWords": 5, "fixes": [], "kinds": [],
                            "streak": {"current": 1, "longest": 1}, "heatmap": []})");
    EXPECT_EQ(awaitTask(client->insights()).lifetimeWords, 5);
    EXPECT_EQ(service.lastRequest().target, "/v1/insights");
}

TEST_F(ProfileEndpointsTest, ResultValuedCallsTurnEveryOutcomeIntoAValue)
{
    const SupportMessage message {SupportKind::feedback, "Great app"};
    // A 204 means that the message was sent, whereas the profile calls treat the same status as an
    // error.
    service.answer(204);
    EXPECT_EQ(awaitTask(client->sendSupport(message)), SupportAnswer::sent);
    EXPECT_EQ(lastBody(), Json::parse(R"({"kind": "feedback", "message": "Great app", "appVersion": "1.2.3"})"));
    service.answer(429);
    EXPECT_EQ(awaitTask(client->sendSupport(message)), SupportAnswer::rateLimited);
    service.answer(503);
    EXPECT_EQ(awaitTask(client->sendSupport(message)), SupportAnswer::failed);

    // Only 403 means that the voice profile is locked. Other failures, such as the 410 below, give
    // VoiceProfileFailed.
    service.answer(403);
    EXPECT_EQ(awaitTask(client->voiceProfile({})), VoiceProfileResult(VoiceProfileLocked {}));
    // A request with nothing filled in still sends peakHour, as 0.
    EXPECT_EQ(lastBody()["peakHour"], 0);

    service.answer(200, R"({"claimed": false})");
    // Here false is the server's own answer, kept apart from nullopt, which the same call gives
    // further down when it fails.
    EXPECT_EQ(awaitTask(client->claimMilestone({MilestoneKind::topUser, 202505})), false);
    EXPECT_EQ(lastBody(), Json::parse(R"({"kind": "topUser", "value": 202505})"));

    service.answer(200, R"({"status": "building"})");
    EXPECT_EQ(awaitTask(client->exportStatus()), ExportStatus(ExportBuilding {}));
    service.answer(202);
    EXPECT_EQ(awaitTask(client->requestExport()), ExportRequestAnswer::building);
    // The request has nothing to say but still posts an empty JSON object with its content type.
    EXPECT_EQ(service.lastRequest().body, "{}");
    EXPECT_EQ(service.lastRequest().header("Content-Type"), "application/json");
    // A 409 with this code reports an export that is already under way, so the caller gets
    // inProgress and not failed.
    service.answer(409, R"({"error": {"code": "export_in_progress", "message": "busy"}})");
    EXPECT_EQ(awaitTask(client->requestExport()), ExportRequestAnswer::inProgress);
    // The 410 stays in force for the next four calls, and each reports it with its own failure
    // value without throwing.
    service.answer(410);
    EXPECT_EQ(awaitTask(client->requestExport()), ExportRequestAnswer::failed);
    EXPECT_EQ(awaitTask(client->exportStatus()), std::nullopt);
    EXPECT_EQ(awaitTask(client->claimMilestone({MilestoneKind::words, 1000})), std::nullopt);
    EXPECT_EQ(awaitTask(client->voiceProfile({})), VoiceProfileResult(VoiceProfileFailed {}));

    // With no token to send, the call must end before it reaches the network, so the request count
    // has to stay where it was.
    auto sent = service.requests().size();
    tokens->signedOut = true;
    tokens->token = std::nullopt;
    EXPECT_EQ(awaitTask(client->sendSupport(message)), SupportAnswer::signedOut);
    EXPECT_EQ(service.requests().size(), sent);
}

class ExportDownloadTest : public ProfileEndpointsTest {
protected:
    // Points TMPDIR at a private folder, so files created during a download can be told from those
    // of other programs. The variable applies to the whole process, so its former value is kept
    // for TearDown.
    void SetUp() override
    {
        m_oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporary.path().toUtf8());
    }
    void TearDown() override { qputenv("TMPDIR", m_oldTemp); }

    // Hidden files are listed too, since a temporary file may have a name that starts with a dot.
    QStringList leftovers() const { return QDir(temporary.path()).entryList(QDir::Files | QDir::Hidden); }

    // A file that cannot be opened reads as empty, so a missing download fails the comparison of
    // its content.
    static QByteArray read(const QString& file)
    {
        QFile input(file);
        return input.open(QIODevice::ReadOnly) ? input.readAll() : QByteArray();
    }

    QTemporaryDir temporary;
    // The finished export goes to a folder of its own, or it would be counted among the leftovers.
    QTemporaryDir destinationFolder;
    QString destination {destinationFolder.filePath(QStringLiteral("export.zip"))};

private:
    QByteArray m_oldTemp;
};

TEST_F(ExportDownloadTest, PlacesThe200DownloadAndLeavesNoTemporaryFileOnAnyPath)
{
    service.answer(404, R"({"error": {"code": "none", "message": "no export"}})");
    EXPECT_FALSE(awaitTask(client->downloadExport(destination)));
    // The error answer has a body, and that body must not end up at the destination as if it were
    // the export.
    EXPECT_FALSE(QFile::exists(destination));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(',').toStdString();

    service.answer(503, "busy");
    EXPECT_FALSE(awaitTask(client->downloadExport(destination)));
    service.answer(410, "gone");
    EXPECT_FALSE(awaitTask(client->downloadExport(destination)));
    // This client has no server to reach, which covers the failure where no HTTP answer arrives.
    EXPECT_FALSE(awaitTask(makeClient(deadBase())->downloadExport(destination)));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(',').toStdString();

    // One renewed token is available, so the 401 is followed by a second attempt that gets 200.
    // The file must hold only the second body, with nothing of "refused" in it.
    tokens->renewals = {std::string("token-2")};
    service.queue({{401, "refused"}, {200, "first export"}});
    EXPECT_TRUE(awaitTask(client->downloadExport(destination)));
    EXPECT_EQ(read(destination), "first export");
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(',').toStdString();

    // The destination still exists from the first download, so this one has to replace it.
    // QFile::rename does not overwrite an existing file, so a plain rename would not be enough.
    service.answer(200, "second export");
    EXPECT_TRUE(awaitTask(client->downloadExport(destination)));
    EXPECT_EQ(read(destination), "second export");
    EXPECT_EQ(service.lastRequest().target, "/v1/export/download");
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(',').toStdString();
}

} // namespace
