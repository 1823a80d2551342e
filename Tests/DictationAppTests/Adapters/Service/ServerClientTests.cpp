/*
 * Drives a ServerClient through its WebSocket life against servers on loopback and checks what it
 * reports back. Most tests use a fixture that owns a StandInServer, steers it with /test/ requests
 * (refuse, close, answers, record) and reads back what it received. The client's callbacks, log
 * lines and reconnect delays land in fixture vectors, which the tests poll with waitUntil because
 * the network work finishes later. Cases that need exact bytes on the wire, or a peer that won't
 * hang up, use LingeringPeer, a hand-written WebSocket handshake on a QTcpServer.
 */
#include "Adapters/Service/ServerClient.h"

#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/StandInServer.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <arpa/inet.h>
#include <charconv>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>

using namespace zorvi;
using namespace zorvi::app;
using zorvi::test::StandInServer;
using zorvi::test::waitUntil;
using namespace std::chrono_literals;

namespace {

// A token source whose renewals and account-deleted reports are counted.
class RecordingTokens final : public AccessTokenSource {
public:
    explicit RecordingTokens(std::string token)
        : m_token(std::move(token))
    { }

    // Runs the body before returning, so a connect gets its token without a trip through the event
    // loop.
    void withAccessToken(TokenBody body) override { body(m_token); }
    void handleUnauthorized(TokenBody body) override
    {
        ++renewals;
        body(m_token);
    }
    bool isSignedOut() const override { return false; }
    // A fixed, recognisable value: tests expect it back in accountDeleted as the pair {true, 5},
    // which shows that the report carries the session's epoch.
    int sessionEpoch() const override { return 5; }
    void accountDeleted(bool confirmed, int epoch) override { deleted.emplace_back(confirmed, epoch); }

    int renewals {0};
    // One (confirmed, epoch) pair for each report, in order.
    std::vector<std::pair<bool, int>> deleted;

private:
    std::string m_token;
};

// Copies the text byte for byte, without a terminating zero, into the form that ServerClient::send
// takes.
Bytes frame(std::string_view json)
{
    return Bytes(json.begin(), json.end());
}

// A WebSocket peer that upgrades every connection and keeps it open, reading
// and ignoring whatever comes; on the first one it sends a scripted frame.
class LingeringPeer {
public:
    explicit LingeringPeer(QByteArray frame)
        : m_frame(std::move(frame))
    {
        // Port 0 lets the system pick a free port, which port() then gives. That allows several
        // peers to run side by side.
        m_server.listen(QHostAddress::LocalHost, 0);
        // One signal can stand for several waiting connections, so the loop takes them until none
        // is left.
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    int port() const { return m_server.serverPort(); }
    int connections() const { return m_connections; }
    // The client's end of each connection, as its local port.
    const std::vector<int>& clientPorts() const { return m_clientPorts; }
    // Connections that the client, not the peer, has closed.
    int closedByClient() const { return m_closedByClient; }

private:
    // Answers the upgrade on one connection and then only drains it. The peer has no call that
    // closes a socket, which is why a disconnected signal during a test counts as the client's
    // doing.
    void serve(QTcpSocket* socket)
    {
        ++m_connections;
        m_clientPorts.push_back(socket->peerPort());
        // Shared with the lambda below, so the request text lives on between readyRead signals
        // after serve() has returned.
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, [this] { ++m_closedByClient; });
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket, request] {
            // Read before the check below, so that frames arriving after the handshake are taken
            // off the socket and discarded.
            const QByteArray bytes = socket->readAll();
            if (request->endsWith("\r\n\r\n"))
                return;
            request->append(bytes);
            // The request may come in pieces. Nothing is answered until the blank line that ends
            // the HTTP headers is there.
            if (!request->endsWith("\r\n\r\n"))
                return;
            QByteArray key;
            // Splitting at '\n' leaves a '\r' on each line, and trimmed() removes it from the key.
            // Header names are compared in lower case because HTTP ignores their case.
            for (const QByteArray& line : request->split('\n')) {
                if (line.toLower().startsWith("sec-websocket-key:"))
                    key = line.mid(line.indexOf(':') + 1).trimmed();
            }
            // The WebSocket handshake wants the base64 form of the SHA-1 of the client's key
            // followed by this fixed GUID. With any other value the client would refuse the
            // upgrade.
            const QByteArray accept
                = QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1)
                      .toBase64();
            // The scripted frame goes out in the same write as the 101 answer, so it can reach the
            // client together with the end of the handshake. A later connection gets only the
            // answer and stays open, which lets a client that comes back after a renewal become
            // ready.
            socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Accept: "
                + accept + "\r\n\r\n" + (m_connections == 1 ? m_frame : QByteArray()));
        });
    }

    QByteArray m_frame;
    QTcpServer m_server;
    int m_connections {0};
    int m_closedByClient {0};
    std::vector<int> m_clientPorts;
};

// The TCP_NODELAY value of this process's socket connected from `localPort` to `peerPort` on loopback.
std::optional<int> noDelayOfConnection(int localPort, int peerPort)
{
    // Linux lists the process's open descriptors here, one entry for each, named by its number.
    // That reaches the client's socket without any access to the client's internals.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        int fd = -1;
        const std::string name = entry.path().filename().string();
        if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc {})
            continue;
        // Descriptors that aren't sockets fail getsockname, and listening sockets fail
        // getpeername. Both are passed over, as are other address families.
        sockaddr_in local {};
        sockaddr_in peer {};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || local.sin_family != AF_INET
            || getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
            continue;
        // Both ports must match in this direction. The peer runs in the same process, so its
        // accepted socket is in the list too, with the two ports swapped.
        if (ntohs(local.sin_port) != localPort || ntohs(peer.sin_port) != peerPort)
            continue;
        int value = 0;
        socklen_t size = sizeof value;
        if (getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, &size) != 0)
            return std::nullopt;
        return value;
    }
    // No such connection was found. An empty optional equals neither 0 nor 1, so a comparison with
    // a value fails instead of passing by chance.
    return std::nullopt;
}

// Builds an unmasked close frame with a two-byte payload, the code with its high byte first: 4401
// is 0x1131, so the payload is 0x11 0x31.
QByteArray closeFrame(int code)
{
    return QByteArray {"\x88\x02"} + static_cast<char>(code >> 8) + static_cast<char>(code & 0xff);
}

class ServerClientTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        // Tests read what the service received.
        server.post(QStringLiteral("/test/record"), {});
    }

    // Every delay is noted in its unscaled form before the timer starts, so tests compare real
    // back-off values. A delay of 0.5 s is stored as 0.5 but runs after 5 ms, and 8 s after 80 ms.
    ServerClientOptions options()
    {
        ServerClientOptions result;
        // Reconnects wait a hundredth of their delay.
        result.after = [this](Seconds delay, std::function<void()> work) {
            delays.push_back(delay.count());
            QTimer::singleShot(static_cast<int>(delay.count() * 10), std::move(work));
        };
        result.deviceId = [] { return std::string("device-under-test"); };
        result.diagnostics = Diagnostics([this](DiagnosticLevel, std::string_view line) { logs.emplace_back(line); });
        return result;
    }

    // Replaces the fixture's client and sets its callbacks before returning, so they are in place
    // before the caller connects. The returned reference is good until the next make() or the end
    // of the test.
    ServerClient& make(int port, std::shared_ptr<AccessTokenSource> tokens, ServerClientOptions settings)
    {
        client = std::make_unique<ServerClient>(
            QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/dictate").arg(port)), std::move(tokens), std::move(settings));
        client->onMessage = [this](const ServerMessage& message) {
            // Adds one for a callback on a wrong thread. A count is kept because the callback
            // can't stop the test itself; the test checks it for zero at the end.
            offMainThread += QThread::currentThread() != QCoreApplication::instance()->thread();
            messages.push_back(message);
        };
        client->onStateChange = [this](bool ready) {
            offMainThread += QThread::currentThread() != QCoreApplication::instance()->thread();
            states.push_back(ready);
        };
        return *client;
    }

    ServerClient& makeLocal() { return make(server.port(), tokens, options()); }

    // Matches whole lines, so a line with another code or status isn't counted.
    int countLogs(const std::string& line) const
    {
        return static_cast<int>(std::count(logs.begin(), logs.end(), line));
    }

    // Searches from the newest message back and gives null if there is none of the type. The
    // pointer leads into `messages`, so it must not be kept across a new message or a clear().
    template <typename T> const T* lastMessageOf() const
    {
        for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
            if (const auto* found = std::get_if<T>(&it->value))
                return found;
        }
        return nullptr;
    }

    void dictate(const std::string& id, int chunks)
    {
        client->send(frame(R"({"type":"start","id":")" + id + R"("})"));
        for (int i = 0; i < chunks; ++i)
            client->sendAudio(Bytes(3200, static_cast<std::uint8_t>(i)));
        client->send(frame(R"({"type":"stop","id":")" + id + R"("})"));
    }

    // Text and audio frames the stand-in saw on connection `index`, as "type" or "audio:<bytes>".
    std::vector<std::string> framesSeen(int index)
    {
        // An index with no recorded connection gives an empty list, just like a connection that
        // sent nothing, because QJsonArray::at yields an undefined value when out of range.
        std::vector<std::string> seen;
        const QJsonArray frames = server.get(QStringLiteral("/test/received"))
                                      .value(QStringLiteral("connections"))
                                      .toArray()
                                      .at(index)
                                      .toObject()
                                      .value(QStringLiteral("frames"))
                                      .toArray();
        for (const auto& value : frames) {
            const QJsonObject object = value.toObject();
            seen.push_back(object.contains(QStringLiteral("audio"))
                    ? "audio:" + std::to_string(object.value(QStringLiteral("audio")).toInt())
                    : object.value(QStringLiteral("type")).toString().toStdString());
        }
        return seen;
    }

    StandInServer server;
    std::shared_ptr<RecordingTokens> tokens {std::make_shared<RecordingTokens>(server.token())};
    std::unique_ptr<ServerClient> client;
    std::vector<ServerMessage> messages;
    std::vector<bool> states;
    std::vector<double> delays;
    std::vector<std::string> logs;
    // Callbacks that ran on a thread other than the application's.
    int offMainThread {0};
};

} // namespace

TEST_F(ServerClientTest, DictationRoundTripGivesTheResult)
{
    // Only one answer is scripted. d1 uses it up, and d2 falls back to the text made from its
    // length.
    server.post(
        QStringLiteral("/test/answers"), {{QStringLiteral("answers"), QJsonArray {QStringLiteral("Hello there")}}});
    makeLocal().connect();
    ASSERT_TRUE(waitUntil([&] { return client->isReady(); }));
    EXPECT_EQ(states, std::vector<bool> {true});

    dictate("d1", 1);
    dictate("d2", 3);
    // Both dictations were sent back to back, so the wait is for two results, not for the first
    // one.
    ASSERT_TRUE(waitUntil([&] {
        return std::count_if(messages.begin(), messages.end(), [](const auto& m) {
            return std::holds_alternative<ServerMessage::Result>(m.value);
        }) == 2;
    }));
    std::vector<std::string> texts;
    for (const auto& message : messages) {
        if (const auto* result = std::get_if<ServerMessage::Result>(&message.value))
            texts.push_back(result->id + ": " + result->text);
    }
    EXPECT_EQ(texts, (std::vector<std::string> {"d1: Hello there", "d2: Recording of 300 ms."}));
    // Ready must come ahead of any result.
    EXPECT_TRUE(std::holds_alternative<ServerMessage::Ready>(messages.front().value));
    EXPECT_EQ(offMainThread, 0) << "every callback arrives on the main thread";

    const QJsonObject headers = server.get(QStringLiteral("/test/received"))
                                    .value(QStringLiteral("connections"))
                                    .toArray()
                                    .at(0)
                                    .toObject()
                                    .value(QStringLiteral("headers"))
                                    .toObject();
    EXPECT_EQ(headers.value(QStringLiteral("authorization")).toString().toStdString(), "Bearer " + server.token());
    EXPECT_FALSE(headers.value(QStringLiteral("x-zorvi-version")).toString().isEmpty());
    EXPECT_FALSE(headers.value(QStringLiteral("x-zorvi-tz")).toString().isEmpty());
    EXPECT_EQ(headers.value(QStringLiteral("x-zorvi-device")).toString(), QStringLiteral("device-under-test"));
}

TEST_F(ServerClientTest, TheStandInKeepsRecordsOnlyWhenAskedAndBounded)
{
    const auto received = [&] { return server.get(QStringLiteral("/test/received")); };
    const auto connections = [&] { return received().value(QStringLiteral("connections")).toArray(); };
    server.post(QStringLiteral("/test/reset"), {});
    makeLocal().connect();
    ASSERT_TRUE(waitUntil([&] { return client->isReady(); }));
    dictate("d1", 2);
    ASSERT_TRUE(waitUntil([&] { return lastMessageOf<ServerMessage::Result>() != nullptr; }));
    // Unasked, nothing is kept; the counters still count.
    EXPECT_TRUE(connections().isEmpty());
    EXPECT_EQ(received().value(QStringLiteral("upgrades")).toInt(), 1);
    EXPECT_EQ(received().value(QStringLiteral("open")).toInt(), 1);

    // Asked, the open connection is recorded from its next frame on, up to a
    // thousand frames; audio of one size in a row is one of them.
    server.post(QStringLiteral("/test/record"), {{QStringLiteral("connections"), 1}});
    // Without this the wait below would be met at once by d1's result.
    messages.clear();
    dictate("d2", 3);
    ASSERT_TRUE(waitUntil([&] { return lastMessageOf<ServerMessage::Result>() != nullptr; }));
    EXPECT_EQ(framesSeen(0), (std::vector<std::string> {"start", "audio:3200", "audio:3200", "audio:3200", "stop"}));
    for (int i = 0; i < 1000; ++i)
        client->send(frame(R"({"type":"note","id":")" + std::to_string(i) + R"("})"));
    dictate("d3", 1);
    // Three of d2's frames and 997 notes are kept; three notes and all of d3 are not.
    ASSERT_TRUE(
        waitUntil([&] { return connections().at(0).toObject().value(QStringLiteral("framesDropped")).toInt() == 6; }));
    // A run of equal audio takes one of the thousand places but is listed in full. d2's three
    // chunks fill one place and give three entries, hence two more than a thousand.
    EXPECT_EQ(connections().at(0).toObject().value(QStringLiteral("frames")).toArray().size(), 1000 + 2);

    // Only the newest connections asked for are kept.
    client->disconnect();
    client->connectIfIdle();
    ASSERT_TRUE(waitUntil([&] { return client->isReady(); }));
    // Cleared so that the wait is for d4's result and not an earlier one.
    messages.clear();
    dictate("d4", 1);
    ASSERT_TRUE(waitUntil([&] { return lastMessageOf<ServerMessage::Result>() != nullptr; }));
    ASSERT_EQ(connections().size(), 1);
    EXPECT_EQ(framesSeen(0), (std::vector<std::string> {"start", "audio:3200", "stop"}));

    const QJsonObject refused = server.post(QStringLiteral("/test/record"), {{QStringLiteral("connections"), 101}});
    EXPECT_EQ(refused.value(QStringLiteral("error")).toObject().value(QStringLiteral("code")).toString(),
        QStringLiteral("bad_connections"));
}

TEST_F(ServerClientTest, LocalServerClientUsesTheSharedToken)
{
    // Built by the factory rather than make(), so onMessage and onStateChange stay unset.
    // Readiness is polled and the log lines still arrive through options().
    client = ServerClient::forLocalServer(server.port(), server.token(), options());
    EXPECT_EQ(
        client->url().toString().toStdString(), "ws://127.0.0.1:" + std::to_string(server.port()) + "/v1/dictate");
    client->connect();
    EXPECT_TRUE(waitUntil([&] { return client->isReady(); }));

    // A second client beside the first. Both write to the same `logs`, but only this one is
    // refused with a 401.
    auto wrong = ServerClient::forLocalServer(server.port(), StandInServer::makeToken('e'), options());
    wrong->connect();
    // The fixed token cannot be renewed: the client falls back to reconnecting.
    EXPECT_TRUE(waitUntil([&] { return countLogs("dictation socket ended code=0 status=401") >= 2; }));
    EXPECT_FALSE(wrong->isReady());
}

TEST_F(ServerClientTest, RefusedUpgradeRenewsOnceThenWaits)
{
    // Two refusals cover the first attempt and the one after the renewal. A third attempt would be
    // let in.
    server.post(QStringLiteral("/test/refuse"), {{QStringLiteral("status"), 401}, {QStringLiteral("times"), 2}});
    makeLocal().connect();
    ASSERT_TRUE(waitUntil([&] { return countLogs("dictation socket ended code=0 status=401") == 2; }));
    // Lets work that is already queued run, so that a reconnect scheduled right after the log line
    // would show up in `delays`.
    QCoreApplication::processEvents();
    EXPECT_EQ(tokens->renewals, 1);
    EXPECT_TRUE(delays.empty()) << "waits for the next use instead of reconnecting";
    EXPECT_EQ(server.get(QStringLiteral("/test/received")).value(QStringLiteral("upgrades")).toInt(), 2);

    client->connectIfIdle();
    EXPECT_TRUE(waitUntil([&] { return client->isReady(); }));
}

TEST_F(ServerClientTest, RefusedUpgradeAsGoneOrOutdated)
{
    // Without "times" the refusal is used up by a single upgrade, so each connect() below meets
    // only the status set just before it.
    server.post(QStringLiteral("/test/refuse"), {{QStringLiteral("status"), 410}});
    makeLocal().connect();
    ASSERT_TRUE(waitUntil([&] { return !tokens->deleted.empty(); }));
    EXPECT_EQ(tokens->deleted, (std::vector<std::pair<bool, int>> {{true, 5}}));

    server.post(QStringLiteral("/test/refuse"), {{QStringLiteral("status"), 426}});
    client->connect();
    ASSERT_TRUE(waitUntil([&] { return client->updateRequired(); }));
    // The refusal also reaches the user-facing side as a message, though no socket was open to
    // carry one.
    ASSERT_NE(lastMessageOf<ServerMessage::UpdateRequired>(), nullptr);
    EXPECT_EQ(client->notReadyNotice(), Notice(NoticeKind::updateRequired));
    EXPECT_TRUE(delays.empty());

    client->connect();
    ASSERT_TRUE(waitUntil([&] { return client->isReady(); }));
    EXPECT_FALSE(client->updateRequired()) << "an open clears it";
}

TEST_F(ServerClientTest, CloseCodesFromTheService)
{
    makeLocal().connect();
    ASSERT_TRUE(waitUntil([&] { return client->isReady(); }));

    // 4401: renew and come back.
    server.post(QStringLiteral("/test/close"), {{QStringLiteral("code"), 4401}});
    // isReady() alone could still be true for the old socket, as the close may not have been
    // handled yet. The renewal count shows that the close was seen first.
    ASSERT_TRUE(waitUntil([&] { return tokens->renewals == 1 && client->isReady(); }));
    EXPECT_EQ(states, (std::vector<bool> {true, false, true}));

    // 4000: stay closed until the next use.
    server.post(QStringLiteral("/test/close"), {{QStringLiteral("code"), 4000}});
    // The status is that of the upgrade: 101 once a socket had opened, 401 when it was refused,
    // and 0 when no answer came.
    ASSERT_TRUE(waitUntil([&] { return countLogs("dictation socket ended code=4000 status=101") == 1; }));
    EXPECT_FALSE(client->isReady());
    EXPECT_TRUE(delays.empty());

    // 4410: the account is gone.
    client->connectIfIdle();
    ASSERT_TRUE(waitUntil([&] { return client->isReady(); }));
    server.post(QStringLiteral("/test/close"), {{QStringLiteral("code"), 4410}});
    ASSERT_TRUE(waitUntil([&] { return !tokens->deleted.empty(); }));
    EXPECT_EQ(tokens->deleted.front(), std::pair(true, 5));

    // Any other code reconnects with the back-off.
    client->connect();
    ASSERT_TRUE(waitUntil([&] { return client->isReady(); }));
    server.post(QStringLiteral("/test/close"), {{QStringLiteral("code"), 1011}});
    // The exact list matters: one entry of 0.5 shows that none of the earlier closes scheduled a
    // reconnect, and that the back-off starts at its first step.
    ASSERT_TRUE(waitUntil([&] { return delays == std::vector<double> {0.5} && client->isReady(); }));
}

TEST_F(ServerClientTest, UnreachableServiceBacksOffToEightSeconds)
{
    make(StandInServer::freePort(), tokens, options()).connect();
    // The seven delays add up to 31.5 s, which the scaled timer runs in about 315 ms, plus the
    // time of the failed attempts.
    ASSERT_TRUE(waitUntil([&] { return delays.size() >= 7; }, 20000));
    EXPECT_EQ(std::vector<double>(delays.begin(), delays.begin() + 7), (std::vector<double> {0.5, 1, 2, 4, 8, 8, 8}));
    // A client that never opened reports no change, not even a first false.
    EXPECT_TRUE(states.empty());
}

TEST_F(ServerClientTest, UpgradeLeftUnansweredIsAPlainFailure)
{
    // A peer that takes the connection and hangs up without answering the upgrade.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&silent, &QTcpServer::newConnection, [&silent] {
        while (QTcpSocket* socket = silent.nextPendingConnection()) {
            socket->close();
            socket->deleteLater();
        }
    });
    make(silent.serverPort(), tokens, options()).connect();
    ASSERT_TRUE(waitUntil([&] { return delays.size() >= 2; }));
    // Counts every ended line whatever its code and status, to be compared with the exact count
    // below. Equality means that none carried a different outcome.
    const auto ended = std::count_if(
        logs.begin(), logs.end(), [](const std::string& line) { return line.starts_with("dictation socket ended"); });
    EXPECT_EQ(countLogs("dictation socket ended code=0 status=0"), ended) << "no status was ever received";
    EXPECT_EQ(std::vector<double>(delays.begin(), delays.begin() + 2), (std::vector<double> {0.5, 1}));
    // A hang-up says nothing about the token, so it must not cause a renewal.
    EXPECT_EQ(tokens->renewals, 0);
}

TEST_F(ServerClientTest, StartNearTokenExpiryMovesToAFreshSocketInOrder)
{
    ServerClientOptions settings = options();
    int issued = 0;
    // The first socket's token is about to expire; later ones have time left.
    settings.tokenExpiry = [&issued](const std::string&) -> std::optional<TimePoint> {
        // The first call gives an expiry 59 s away, near enough for the start to be moved. Later
        // calls give none, so the replacement socket keeps the start and isn't swapped in turn.
        return ++issued == 1 ? std::optional(systemNow()() + 59s) : std::nullopt;
    };
    make(server.port(), tokens, std::move(settings)).connect();
    ASSERT_TRUE(waitUntil([&] { return client->isReady(); }));

    dictate("d1", 2);
    ASSERT_TRUE(waitUntil([&] { return lastMessageOf<ServerMessage::Result>() != nullptr; }));
    EXPECT_EQ(lastMessageOf<ServerMessage::Result>()->text, "Recording of 200 ms.");
    // The old socket must carry no part of the dictation. A start on one connection with its audio
    // on another would split it.
    EXPECT_TRUE(framesSeen(0).empty());
    EXPECT_EQ(framesSeen(1), (std::vector<std::string> {"start", "audio:3200", "audio:3200", "stop"}));
    EXPECT_EQ(countLogs("dictation socket: token about to expire, the start goes on a fresh socket"), 1);
}

TEST_F(ServerClientTest, HeldFramesOverTwoMebibytesAreDropped)
{
    ServerClientOptions settings = options();
    settings.tokenExpiry = [](const std::string&) -> std::optional<TimePoint> { return systemNow()() + 30s; };
    make(server.port(), tokens, std::move(settings)).connect();
    ASSERT_TRUE(waitUntil([&] { return client->isReady(); }));

    // 656 chunks of 3200 bytes pass 2 MiB before the fresh socket can open.
    dictate("d1", 656);
    ASSERT_TRUE(waitUntil([&] { return lastMessageOf<ServerMessage::Error>() != nullptr; }));
    EXPECT_EQ(countLogs("dictation socket: held frames over the limit, dropped"), 1);
    // The error fits a dictation whose start never went out, and it shows that the client doesn't
    // fail silently after the drop.
    EXPECT_EQ(lastMessageOf<ServerMessage::Error>()->code, "unknown_dictation");
    const auto seen = framesSeen(1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "start"), 0) << "nothing of the dropped start was sent";
}

TEST_F(ServerClientTest, DisconnectClosesUntilTheNextConnect)
{
    makeLocal().connect();
    ASSERT_TRUE(waitUntil([&] { return client->isReady(); }));
    client->disconnect();
    // Checked without waiting: disconnect() changes the state and reports it before it returns,
    // while the service sees the close later.
    EXPECT_FALSE(client->isReady());
    EXPECT_EQ(states, (std::vector<bool> {true, false}));
    ASSERT_TRUE(waitUntil(
        [&] { return server.get(QStringLiteral("/test/received")).value(QStringLiteral("open")).toInt() == 0; }));
    // A wanted disconnect must not start the back-off.
    EXPECT_TRUE(delays.empty());

    client->connectIfIdle();
    EXPECT_TRUE(waitUntil([&] { return client->isReady(); }));
}

TEST(ServerClientLingeringPeer, EndIsReportedAtTheCloseFrameOrErrorAndTheConnectionIsDropped)
{
    // One row gives the bytes sent after the upgrade and the outcome expected from them.
    struct Case {
        const char* name;
        QByteArray frame;
        std::string ended;
        // What the close-code rules did: renewals (and a fresh socket), account-deleted reports, scheduled reconnects.
        int renewals;
        std::size_t deletedReports;
        std::size_t reconnects;
    };
    // The lengths are given for the broken frames because a zero byte would otherwise end the
    // array early: "\x83\x00" would shrink to one byte. These frames bring no close code, so they
    // are logged as code=0 and take the ordinary reconnect path.
    const Case cases[] = {
        {"close 1000", closeFrame(1000), "code=1000", 0, 0, 1},
        {"close 4000", closeFrame(4000), "code=4000", 0, 0, 0},
        {"close 4401", closeFrame(4401), "code=4401", 1, 0, 0},
        {"close 4410", closeFrame(4410), "code=4410", 0, 1, 0},
        {"invalid UTF-8", QByteArray("\x81\x02\xc3\x28", 4), "code=0", 0, 0, 1},
        {"reserved opcode", QByteArray("\x83\x00", 2), "code=0", 0, 0, 1},
        {"masked frame", QByteArray("\x81\x81\x01\x02\x03\x04\x60", 7), "code=0", 0, 0, 1},
    };
    // Every case runs at once, so the teardown bound is waited for once.
    struct Run {
        std::unique_ptr<LingeringPeer> peer;
        std::shared_ptr<RecordingTokens> tokens;
        std::vector<std::string> logs;
        std::vector<double> delays;
        // Connections the client had dropped when each end was reported.
        std::vector<int> droppedAtEnd;
        // Declared last so that it is destroyed first, while the peer, logs and vectors that its
        // callbacks write to still exist.
        std::unique_ptr<ServerClient> client;
    };
    // Sized once and never grown. The callbacks below hold references to the elements, which a
    // reallocation would leave dangling.
    std::vector<Run> runs(std::size(cases));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        Run& run = runs[i];
        run.peer = std::make_unique<LingeringPeer>(cases[i].frame);
        run.tokens = std::make_shared<RecordingTokens>("token");
        ServerClientOptions options;
        // Reconnects are recorded, not made.
        options.after = [&run](Seconds delay, std::function<void()>) { run.delays.push_back(delay.count()); };
        options.deviceId = [] { return std::string("device-under-test"); };
        // Samples the peer's count at the moment the end is logged, so the order of report and TCP
        // drop can be checked afterwards.
        options.diagnostics = Diagnostics([&run](DiagnosticLevel, std::string_view line) {
            if (line.starts_with("dictation socket ended"))
                run.droppedAtEnd.push_back(run.peer->closedByClient());
            run.logs.emplace_back(line);
        });
        run.client = std::make_unique<ServerClient>(
            QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/dictate").arg(run.peer->port())), run.tokens, options);
        run.client->connect();
    }

    EXPECT_TRUE(waitUntil([&] {
        return std::all_of(runs.begin(), runs.end(), [](const Run& run) { return !run.droppedAtEnd.empty(); });
    }));
    // Then the client drops the TCP connection that the peer keeps open.
    EXPECT_TRUE(waitUntil([&] {
        return std::all_of(runs.begin(), runs.end(), [](const Run& run) { return run.peer->closedByClient() == 1; });
    }));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        const Case& c = cases[i];
        ASSERT_FALSE(run.logs.empty()) << c.name;
        EXPECT_EQ(std::count(run.logs.begin(), run.logs.end(), "dictation socket ended " + c.ended + " status=101"), 1)
            << c.name;
        // The end came with its frame, while the peer still held the connection.
        EXPECT_EQ(run.droppedAtEnd, std::vector<int> {0}) << c.name;
        // Only the renewal makes a new connection here, since scheduled reconnects are never run.
        // Ready therefore goes with a renewal count of 1.
        EXPECT_EQ(run.client->isReady(), c.renewals == 1) << c.name;
        EXPECT_EQ(run.tokens->renewals, c.renewals) << c.name;
        EXPECT_EQ(run.tokens->deleted.size(), c.deletedReports) << c.name;
        EXPECT_EQ(run.delays.size(), c.reconnects) << c.name;
    }
}

TEST(ServerClientSocket, SmallFramesAreNotHeldBack)
{
    // With an empty frame the peer answers the upgrade and then stays silent, so the connection
    // remains open while its socket is inspected.
    LingeringPeer peer {QByteArray()};
    auto tokens = std::make_shared<RecordingTokens>("token");
    ServerClientOptions options;
    // Drops any reconnect, so a failed attempt can't be hidden behind a second connection.
    options.after = [](Seconds, std::function<void()>) {};
    options.deviceId = [] { return std::string("device-under-test"); };
    ServerClient client(QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/dictate").arg(peer.port())), tokens, options);
    client.connect();
    ASSERT_TRUE(waitUntil([&] { return client.isReady(); }));
    ASSERT_EQ(peer.clientPorts().size(), 1U);
    // Read back from the client's own connected socket: Nagle's algorithm is off.
    EXPECT_EQ(noDelayOfConnection(peer.clientPorts().front(), peer.port()), 1);
}
