#include "Ports/HistoryPort.h"
#include "Ports/InserterPort.h"
#include "StandIns/NoAudioEncoder.h"
#include "Twins/InMemoryHistory.h"
#include "Twins/InMemoryServer.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// A history that implements only what it must, so the port's defaults answer.
class ScriptedLatestHistory final : public HistoryPort {
public:
    explicit ScriptedLatestHistory(LatestDictation latest)
        : m_latest(std::move(latest))
    { }
    std::optional<std::string> saveDelivered(const DeliveredDictation&) override { return std::nullopt; }
    void saveFailed(const SavedRecording&) override { }
    std::optional<std::string> saveCancelled(const SavedRecording&) override { return std::nullopt; }
    // The one scripted answer; canPasteLatest() is not overridden, so its result has to follow
    // from this.
    LatestDictation latest() override { return m_latest; }
    std::optional<RetryTarget> latestFailed() override { return std::nullopt; }
    std::optional<RetryTarget> recovery(const std::string&) override { return std::nullopt; }

private:
    LatestDictation m_latest;
};

TEST(HistoryPort, CanPasteLatestWithATextOrARetryAlone)
{
    const RetryTarget retry {"e1", {Bytes {1, 2}}, 100};
    // A text or a retry is enough by itself; with neither there is nothing to paste.
    EXPECT_FALSE(ScriptedLatestHistory(LatestDictation {}).canPasteLatest());
    EXPECT_TRUE(ScriptedLatestHistory(LatestDictation {.text = "hi"}).canPasteLatest());
    EXPECT_TRUE(ScriptedLatestHistory(LatestDictation {.retry = retry}).canPasteLatest());
}

TEST(LatestDictation, RetryRecordingFollowsTheRetry)
{
    // The entry id is missing on purpose: the recording must be returned with its two chunks even
    // so.
    const RetryTarget retry {std::nullopt, {Bytes {1, 2}, Bytes {3}}, 100};
    EXPECT_EQ(LatestDictation {}.retryRecording(), std::nullopt);
    EXPECT_EQ(LatestDictation {.retry = retry}.retryRecording(), retry.recording);
}

TEST(HistoryPort, NoteTransformedUpdatesOnlyAKnownEntry)
{
    InMemoryHistory history {[] { return TimePoint {}; }};
    // Without an entry id there is nothing to update, so the call must leave no trace.
    history.noteTransformed(std::nullopt, "Changed", "formal");
    EXPECT_TRUE(history.updates().empty());

    // With an id, one update is recorded that carries the new text and leaves the other optional
    // fields empty.
    history.noteTransformed("e7", "Changed", std::nullopt);
    const std::vector<InMemoryHistory::Update> expected {
        {"e7", std::nullopt, std::nullopt, std::nullopt, "Changed", std::nullopt},
    };
    EXPECT_EQ(history.updates(), expected);
}

// A socket that keeps the port's default for updateRequired.
class PlainServer final : public ServerPort {
public:
    bool isReady() const override { return false; }
    void send(const Bytes&) override { }
    void sendAudio(const Bytes&) override { }
};

TEST(ServerPort, NotReadyNoticeNamesARequiredUpdate)
{
    EXPECT_EQ(PlainServer {}.notReadyNotice(), Notice(NoticeKind::notReady));
    InMemoryServer server;
    // Being not ready is the same in both checks of this server; the update flag alone changes the
    // notice.
    EXPECT_EQ(server.notReadyNotice(), Notice(NoticeKind::notReady));
    server.setUpdateRequired(true);
    EXPECT_EQ(server.notReadyNotice(), Notice(NoticeKind::updateRequired));
}

// An inserter that keeps the default for snippets.
class PlainInserter final : public InserterPort {
public:
    InsertOutcome insert(const std::string& text, InsertMode mode) override
    {
        typed.emplace_back(text, mode);
        // Failure is returned so that the test can tell this result was passed on by the default.
        return InsertOutcome::failed;
    }
    void copyToClipboard(const std::string&) override { }
    std::vector<std::pair<std::string, InsertMode>> typed;
};

TEST(InserterPort, SnippetsAreIgnoredByDefault)
{
    PlainInserter inserter;
    // The two-argument override hides the port's other insert overloads in PlainInserter, so the
    // call with snippets has to go through a reference to the port.
    InserterPort& port = inserter;
    EXPECT_EQ(port.insert("Hi there", InsertMode::ax, {"sig"}), InsertOutcome::failed);
    ASSERT_EQ(inserter.typed.size(), 1U);
    EXPECT_EQ(inserter.typed[0], std::pair(std::string("Hi there"), InsertMode::ax));
}

TEST(NoAudioEncoder, EncodesNothing)
{
    NoAudioEncoder encoder;
    // Parentheses make 3200 bytes of value 7; braces would make two bytes.
    EXPECT_TRUE(encoder.encodeAAC(Bytes(3200, 7)).empty());
    EXPECT_TRUE(encoder.encodeAAC({}).empty());
}

} // namespace
} // namespace zorvi
