/*
 * Drives the dictation socket's connection logic without a network or real waiting. connect() asks
 * the effects for a token, the test answers it, the logic then opens a numbered socket, and the
 * test reports that socket as opened or ended. What the logic does in return, such as closes,
 * frames, delays and readiness changes, is recorded and compared. Time moves only when a test
 * changes the clock, and a scheduled reconnect happens only when a test calls reconnectDue.
 */
#include "Service/DictationSocketLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace zorvi;
using namespace std::chrono_literals;

namespace {

// Records every effect; tokens are answered by the test through the logic.
class RecordingEffects final : public DictationSocketEffects {
public:
    struct Sent {
        SocketId socket;
        SocketFrame frame;
        bool operator==(const Sent&) const = default;
    };

    void requestToken(TokenRequest request, int attempt) override { tokenRequests.push_back({request, attempt}); }
    bool isSignedOut() const override { return signedOut; }
    int sessionEpoch() const override { return epoch; }
    void accountDeleted(int reportedEpoch) override { deletedEpochs.push_back(reportedEpoch); }
    SocketId openSocket(const std::string& token) override
    {
        openedWith.push_back(token);
        // Ids count up from 1 and are not reused, so a test can tell an old socket from its
        // replacement.
        return ++lastSocket;
    }
    void closeSocket(SocketId socket, int code) override { closes.push_back({socket, code}); }
    void sendFrame(SocketId socket, const SocketFrame& frame) override { sent.push_back({socket, frame}); }
    void scheduleReconnect(Seconds delay) override
    {
        delays.push_back(delay.count());
        pending = true;
    }
    void cancelReconnect() override { pending = false; }
    void readinessChanged(bool ready) override { readiness.push_back(ready); }
    void reportUpdateRequired() override { ++updateReports; }
    // Compares whole lines, so a test must give the exact logged text.
    bool logged(const std::string& line) const { return std::find(logs.begin(), logs.end(), line) != logs.end(); }

    bool signedOut {false};
    int epoch {7};
    std::vector<std::pair<TokenRequest, int>> tokenRequests;
    std::vector<int> deletedEpochs;
    std::vector<std::string> openedWith;
    SocketId lastSocket {0};
    std::vector<std::pair<SocketId, int>> closes;
    std::vector<Sent> sent;
    std::vector<double> delays;
    // Set by scheduleReconnect and cleared by cancelReconnect alone; a test's call to reconnectDue
    // does not itself clear it.
    bool pending {false};
    std::vector<bool> readiness;
    int updateReports {0};
    // Filled by the fixture's diagnostics callback, not by an effect.
    std::vector<std::string> logs;
};

class DictationSocketLogicTest : public testing::Test {
protected:
    // Answers the newest token request with a token; gives the new socket.
    SocketId answerToken(std::optional<std::string> token = "tok", std::optional<TimePoint> expiry = std::nullopt)
    {
        // Needs at least one recorded request, since back() on an empty vector is undefined. If
        // the logic opens nothing, as with an absent token, the id returned is still that of the
        // socket before.
        logic.tokenArrived(effects.tokenRequests.back().second, std::move(token), expiry);
        return effects.lastSocket;
    }

    // Takes the full path from token request to open socket, so the logic is ready when this
    // returns.
    SocketId connectAndOpen(std::optional<TimePoint> expiry = std::nullopt)
    {
        logic.connect();
        const SocketId socket = answerToken("tok", expiry);
        logic.opened(socket);
        return socket;
    }

    // A socket that fails at once, `count` times in a row.
    void failRepeatedly(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Plays the part of the expired timer and must come first: it makes the logic ask for
            // the token that answerToken then answers.
            logic.reconnectDue();
            logic.ended(answerToken(), std::nullopt, std::nullopt);
        }
    }

    TimePoint clock {fromUnixSeconds(1'700'000'000)};
    RecordingEffects effects;
    // Declared last because it uses effects and reads clock through this; both must exist before
    // it and outlive it.
    DictationSocketLogic logic {effects, [this] { return clock; },
        Diagnostics([this](DiagnosticLevel, std::string_view line) { effects.logs.emplace_back(line); })};
};

// The id is inserted without escaping, so it must hold no quotes or backslashes.
std::string start(const std::string& id)
{
    return R"({"type":"start","id":")" + id + R"("})";
}

} // namespace

TEST_F(DictationSocketLogicTest, OpeningMakesReadyAndEndingReportsUnready)
{
    const SocketId socket = connectAndOpen();
    EXPECT_TRUE(logic.isReady());
    EXPECT_EQ(effects.openedWith, std::vector<std::string> {"tok"});

    logic.send(R"({"type":"stop","id":"a"})");
    logic.sendAudio(std::string(3200, '\1'));
    ASSERT_EQ(effects.sent.size(), 2u);
    EXPECT_EQ(effects.sent[0].frame.kind, SocketFrame::Kind::text);
    EXPECT_EQ(effects.sent[1].frame.kind, SocketFrame::Kind::binary);

    // There is no close code here, and the log line prints the absent code as 0.
    logic.ended(socket, std::nullopt, 101);
    EXPECT_FALSE(logic.isReady());
    EXPECT_EQ(effects.readiness, (std::vector<bool> {true, false}));
    EXPECT_TRUE(effects.logged("dictation socket ended code=0 status=101"));
}

TEST_F(DictationSocketLogicTest, BackoffDoublesToEightAndResetsOnASteadyOpenButNotOnDisconnect)
{
    logic.connect();
    logic.ended(answerToken(), std::nullopt, std::nullopt);
    failRepeatedly(5);
    // The first end waits 0.5 s and the five repeats double it to 1, 2, 4 and 8, where it stays.
    EXPECT_EQ(effects.delays, (std::vector<double> {0.5, 1, 2, 4, 8, 8}));

    logic.reconnectDue();
    logic.opened(answerToken());
    // The socket stays open for 30 s before it ends, which is long enough to bring the delay back
    // to 0.5.
    clock += std::chrono::seconds(30);
    logic.ended(*logic.currentSocket(), 1006, 101);
    EXPECT_EQ(effects.delays.back(), 0.5);

    // The last delay was 0.5, so this failure waits 1 s. The next one, after disconnect and
    // connect, must therefore wait 2 s; 0.5 would mean that disconnect had reset the steps.
    failRepeatedly(1);
    logic.disconnect();
    EXPECT_FALSE(effects.pending);
    logic.connect();
    logic.ended(answerToken(), std::nullopt, std::nullopt);
    EXPECT_EQ(effects.delays.back(), 2) << "disconnect keeps the back-off";

    logic.reconnectNow();
    logic.ended(answerToken(), std::nullopt, std::nullopt);
    EXPECT_EQ(effects.delays.back(), 0.5) << "reconnectNow resets it";
}

// A local service that accepts each socket and closes it at once: the opens
// must not start the back-off afresh (a reconnect every half second for
// ever), and the same end at the same step is logged once.
TEST_F(DictationSocketLogicTest, SocketsClosedRightAfterOpeningBackOffAndLogOncePerStep)
{
    logic.connect();
    for (int i = 0; i < 8; ++i) {
        // The first round uses the token request made by connect(); later rounds need reconnectDue
        // to make one.
        if (i > 0)
            logic.reconnectDue();
        const SocketId socket = answerToken();
        logic.opened(socket);
        clock += std::chrono::milliseconds(50);
        logic.ended(socket, 1000, 101);
        // Lets the scheduled wait pass on the clock as well. This time lies between sockets and
        // must not count as time open. Seconds can hold fractions, so 0.5 is cast to 500 ms before
        // it is added.
        clock += std::chrono::duration_cast<std::chrono::milliseconds>(Seconds(effects.delays.back()));
    }
    EXPECT_EQ(effects.delays, (std::vector<double> {0.5, 1, 2, 4, 8, 8, 8, 8}));
    // The fifth to eighth ends all wait 8 s, so the last three repeat both the end and the step
    // and add no line.
    EXPECT_EQ(std::count(effects.logs.begin(), effects.logs.end(), "dictation socket ended code=1000 status=101"), 5)
        << "once per step of 0.5, 1, 2, 4 and 8 s";

    logic.reconnectDue();
    const SocketId other = answerToken();
    logic.opened(other);
    logic.ended(other, 1011, 101);
    EXPECT_TRUE(effects.logged("dictation socket ended code=1011 status=101")) << "a different end is logged";
    EXPECT_EQ(effects.delays.back(), 8);

    logic.reconnectDue();
    const SocketId steady = answerToken();
    logic.opened(steady);
    // Staying open for exactly steadyOpen is already enough.
    clock += std::chrono::duration_cast<std::chrono::milliseconds>(DictationSocketLogic::steadyOpen);
    logic.ended(steady, 1011, 101);
    EXPECT_EQ(effects.delays.back(), 0.5) << "a socket that stayed open starts the back-off afresh";
    // The same end was logged before at the 8 s step; the step is now 0.5 s, so it is logged a
    // second time.
    EXPECT_EQ(std::count(effects.logs.begin(), effects.logs.end(), "dictation socket ended code=1011 status=101"), 2);
}

TEST_F(DictationSocketLogicTest, ConnectIfIdleActsOnlyWhenNeitherReadyNorConnecting)
{
    logic.connectIfIdle();
    ASSERT_EQ(effects.tokenRequests.size(), 1u);
    logic.connectIfIdle();
    EXPECT_EQ(effects.tokenRequests.size(), 1u) << "a token is on its way";
    logic.opened(answerToken());
    logic.connectIfIdle();
    EXPECT_EQ(effects.tokenRequests.size(), 1u) << "already ready";
}

TEST_F(DictationSocketLogicTest, OnlyTheNewestAttemptsTokenIsUsed)
{
    logic.connect();
    const int first = effects.tokenRequests.back().second;
    logic.connect();
    // The second connect made a newer attempt, so a token carrying the first attempt's number
    // opens no socket.
    logic.tokenArrived(first, "stale", std::nullopt);
    EXPECT_TRUE(effects.openedWith.empty());
    answerToken("fresh");
    EXPECT_EQ(effects.openedWith, std::vector<std::string> {"fresh"});

    // A disconnect also outdates a token on its way.
    logic.connect();
    const int pending = effects.tokenRequests.back().second;
    logic.disconnect();
    logic.tokenArrived(pending, "late", std::nullopt);
    EXPECT_EQ(effects.openedWith.size(), 1u);
}

TEST_F(DictationSocketLogicTest, UnauthorizedRenewsOnceUntilASocketOpens)
{
    using R = DictationSocketEffects::TokenRequest;
    logic.connect();
    // A handshake refused with 401 asks for a renewed token at once, with no reconnect delay.
    logic.ended(answerToken(), std::nullopt, 401);
    EXPECT_EQ(effects.tokenRequests.back().first, R::renewal);

    // The renewed token is refused too. Asking again could loop for ever, so the logic neither
    // requests nor schedules anything until it is told to connect.
    logic.ended(answerToken("renewed"), 4401, 101);
    EXPECT_EQ(effects.tokenRequests.size(), 2u) << "second refusal before any open waits";
    EXPECT_TRUE(effects.delays.empty());

    logic.connect();
    logic.opened(answerToken());
    logic.ended(*logic.currentSocket(), 4401, 101);
    EXPECT_EQ(effects.tokenRequests.back().first, R::renewal) << "an open earns another renewal";
}

TEST_F(DictationSocketLogicTest, GoneSignsOutWithTheSocketsEpoch)
{
    // Covers both signs of a deleted account: close code 4410 after the upgrade, and status 410 in
    // place of one.
    for (const auto& [code, status] : {std::pair<std::optional<int>, std::optional<int>> {4410, 101},
             std::pair<std::optional<int>, std::optional<int>> {std::nullopt, 410}}) {
        logic.connect();
        const SocketId socket = answerToken();
        effects.epoch = 99; // the epoch moved on after the socket opened
        logic.ended(socket, code, status);
        // The report must carry 7, the epoch the socket was opened under. With 99 the deletion
        // would be put down to a later session.
        EXPECT_EQ(effects.deletedEpochs.back(), 7);
        EXPECT_EQ(effects.closes.back(), std::pair(socket, 1000));
        EXPECT_FALSE(logic.currentSocket());
        effects.epoch = 7;
    }
    EXPECT_TRUE(effects.delays.empty());
}

TEST_F(DictationSocketLogicTest, UpgradeRefusedAsOutdatedUntilTheNextOpen)
{
    logic.connect();
    const SocketId socket = answerToken();
    // Status 426 stops the automatic retries: the socket is closed and no delay is recorded.
    logic.ended(socket, std::nullopt, 426);
    EXPECT_TRUE(logic.updateRequired());
    EXPECT_EQ(effects.updateReports, 1);
    EXPECT_EQ(effects.closes.back(), std::pair(socket, 1000));
    EXPECT_TRUE(effects.delays.empty());

    // An explicit connect still works in this state, and a successful open clears the flag.
    logic.connect();
    logic.opened(answerToken());
    EXPECT_FALSE(logic.updateRequired());
}

TEST_F(DictationSocketLogicTest, DuplicateEndsActOnlyWhenMoreSpecific)
{
    // A read failure, then the close frame's 4000 for the same socket.
    logic.connect();
    SocketId socket = answerToken();
    logic.ended(socket, std::nullopt, 101);
    EXPECT_TRUE(effects.pending);
    // The first report had no code and scheduled a reconnect. This one brings a code, so it is
    // acted on although the socket has already ended.
    logic.ended(socket, 4000, 101);
    EXPECT_FALSE(effects.pending) << "waiting replaces the scheduled reconnect";
    logic.ended(socket, 4000, 101);
    // Neither the same code again nor a report without one says anything new, so the count of
    // delays stays at 1.
    logic.ended(socket, std::nullopt, 101);
    EXPECT_EQ(effects.delays.size(), 1u);

    // A failure reported twice schedules once; a 4401 afterwards still renews.
    logic.connect();
    socket = answerToken();
    logic.ended(socket, std::nullopt, std::nullopt);
    logic.ended(socket, std::nullopt, std::nullopt);
    EXPECT_EQ(effects.delays.size(), 2u);
    // The more specific end cancels the reconnect scheduled above and asks for a renewed token in
    // its place.
    logic.ended(socket, 4401, 101);
    EXPECT_FALSE(effects.pending);
    EXPECT_EQ(effects.tokenRequests.back().first, DictationSocketEffects::TokenRequest::renewal);

    // Reports of a replaced socket are ignored.
    const auto closesBefore = effects.closes.size();
    // Socket 1 was replaced by socket 2 above. Without the id check this late 4410 would report
    // the account as deleted.
    logic.ended(1, 4410, 101);
    EXPECT_TRUE(effects.deletedEpochs.empty());
    EXPECT_EQ(effects.closes.size(), closesBefore);
}

TEST_F(DictationSocketLogicTest, NoTokenReconnectsWhileSignedInAndOnlyLogsWhenSignedOut)
{
    logic.connect();
    answerToken(std::nullopt);
    EXPECT_EQ(effects.delays, std::vector<double> {0.5});

    logic.reconnectDue();
    // Set before the token is answered, because the signed-out state decides whether a missing
    // token leads to a retry.
    effects.signedOut = true;
    answerToken(std::nullopt);
    EXPECT_EQ(effects.delays.size(), 1u);
    EXPECT_TRUE(effects.logged("dictation socket: signed out, not connecting"));
}

TEST_F(DictationSocketLogicTest, StartNearExpiryMovesToAFreshSocketWithFramesInOrder)
{
    // With 59 s left the token is too close to its end for a new dictation; the next test shows
    // that 60 s is enough.
    const SocketId old = connectAndOpen(clock + 59s);
    logic.send(start("d1"));
    logic.sendAudio("chunk-1");
    logic.sendAudio("chunk-2");
    EXPECT_TRUE(effects.sent.empty());
    EXPECT_EQ(logic.currentSocket(), old) << "the old socket stays until the new token arrives";

    // The token's arrival makes the switch: the old socket is closed with 1001 and the new one is
    // opened.
    const SocketId fresh = answerToken("tok", clock + 3600s);
    EXPECT_EQ(effects.closes.back(), std::pair(old, 1001));
    // The new socket is not open yet, so this chunk joins the held frames behind the first two.
    // opened() sends them all in order, and the stop sent after it must come last.
    logic.sendAudio("chunk-3");
    logic.opened(fresh);
    logic.send(R"({"type":"stop","id":"d1"})");

    std::vector<std::string> payloads;
    for (const auto& sent : effects.sent) {
        EXPECT_EQ(sent.socket, fresh);
        payloads.push_back(sent.frame.payload);
    }
    EXPECT_EQ(payloads,
        (std::vector<std::string> {start("d1"), "chunk-1", "chunk-2", "chunk-3", R"({"type":"stop","id":"d1"})"}));
    EXPECT_TRUE(effects.logged("dictation socket: token about to expire, the start goes on a fresh socket"));
}

TEST_F(DictationSocketLogicTest, StartWithTimeLeftOrNoExpiryStaysOnTheSocket)
{
    // Exactly 60 s left still counts as enough, and a token without an expiry never forces a move.
    for (const std::optional<TimePoint> expiry : {std::optional<TimePoint>(clock + 60s), std::optional<TimePoint>()}) {
        const SocketId socket = connectAndOpen(expiry);
        logic.send(start("d"));
        ASSERT_FALSE(effects.sent.empty());
        EXPECT_EQ(effects.sent.back().socket, socket);
    }
}

TEST_F(DictationSocketLogicTest, HeldFramesOverTheCapAreDroppedAndLaterFramesGoOnTheOldSocket)
{
    const SocketId old = connectAndOpen(clock + 10s);
    const std::string startFrame = start("d1");
    logic.send(startFrame);
    // Start frame and audio together come to exactly limitBytes, which is still held.
    logic.sendAudio(std::string(HeldFrames::limitBytes - startFrame.size(), 'a'));
    EXPECT_TRUE(effects.sent.empty());

    // One byte more passes the limit, and everything held is dropped, the start frame included.
    logic.sendAudio("b");
    EXPECT_TRUE(effects.logged("dictation socket: held frames over the limit, dropped"));
    // The queue is gone but the old socket is still current, so this frame is sent there directly.
    logic.sendAudio("c");
    ASSERT_EQ(effects.sent.size(), 1u);
    EXPECT_EQ(effects.sent[0], (RecordingEffects::Sent {old, {SocketFrame::Kind::binary, "c"}}));

    // The token asked for by the start is still on its way; its socket opens with nothing to
    // replay.
    logic.opened(answerToken());
    EXPECT_EQ(effects.sent.size(), 1u) << "nothing held is replayed";
}

TEST_F(DictationSocketLogicTest, HeldFramesAreDroppedWhenNoTokenComes)
{
    connectAndOpen(clock + 10s);
    logic.send(start("d1"));
    // The absent token ends the move: the held start is dropped and the old socket is no longer
    // used.
    answerToken(std::nullopt);
    logic.sendAudio("late");
    EXPECT_TRUE(effects.sent.empty()) << "no socket: the frame is lost, not held";
}

TEST_F(DictationSocketLogicTest, DisconnectClosesNormallyAndStopsEverything)
{
    const SocketId socket = connectAndOpen();
    logic.ended(socket, 1006, 101);
    // Connects at once instead of waiting for the reconnect that the 1006 end led to.
    logic.connect();
    const SocketId second = answerToken();
    logic.opened(second);
    logic.disconnect();
    EXPECT_EQ(effects.closes.back(), std::pair(second, 1000));
    EXPECT_FALSE(logic.isReady());
    EXPECT_FALSE(logic.currentSocket());
    // After disconnect a start has no socket to go to, so no frame leaves.
    logic.send(start("x"));
    EXPECT_TRUE(effects.sent.empty());
}

TEST_F(DictationSocketLogicTest, InvalidUtf8InAControlFrameIsReplaced)
{
    connectAndOpen();
    // The byte 0xFF cannot occur in valid UTF-8. It becomes U+FFFD, the bytes EF BF BD, and the
    // rest of the frame stays as it was.
    logic.send("{\"type\":\"stop\",\"id\":\"\xff\"}");
    ASSERT_EQ(effects.sent.size(), 1u);
    EXPECT_EQ(effects.sent[0].frame.payload, "{\"type\":\"stop\",\"id\":\"\xEF\xBF\xBD\"}");
}
