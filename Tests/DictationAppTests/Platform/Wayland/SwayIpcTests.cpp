/*
 * Checks how the focused window is read from sway, from the parsing of a reply up to the
 * application lookup that uses it. The first tests pass text straight to the parsers. The later
 * ones run a fake compositor on a Unix socket in its own thread and point SWAYSOCK at it, so the
 * real client code connects, sends its request and waits. Environment variables are process-wide,
 * so the helper objects set them on construction and undo that on destruction, and their scopes
 * decide what each lookup sees.
 */
#include "Platform/Wayland/SwayIpc.h"

#include "Adapters/Typing/FrontmostApp.h"

#include <QCoreApplication>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zorvi {
namespace {

// A tree as sway 1.7 gives it, cut to what matters: an output, a workspace,
// a split holding a native window, and a floating X window.
std::string tree(const std::string& nativeFocused, const std::string& xFocused, const std::string& workspaceFocused)
{
    // The three focus values are pasted in as raw JSON, not as booleans, so a case can also put a
    // string or a number where true or false belongs.
    return R"({"id": 1, "type": "root", "focused": false, "nodes": [
      {"id": 3, "type": "output", "name": "HEADLESS-1", "focused": false, "nodes": [
        {"id": 4, "type": "workspace", "name": "1", "focused": )"
        + workspaceFocused + R"(, "nodes": [
          {"id": 5, "type": "con", "name": null, "focused": false, "layout": "splith", "nodes": [
            {"id": 7, "type": "con", "name": "~ : bash", "focused": )"
        + nativeFocused + R"(, "pid": 4242,
             "app_id": "foot", "shell": "xdg_shell", "nodes": [], "floating_nodes": []}]}],
          "floating_nodes": [
            {"id": 9, "type": "floating_con", "name": "xterm", "focused": )"
        + xFocused + R"(, "pid": 4343,
             "app_id": null, "shell": "xwayland",
             "window_properties": {"class": "XTerm", "instance": "xterm", "title": "xterm"}, "nodes": []}]}]}]})";
}

TEST(SwayIpc, FindsTheFocusedWindowWhereverTheTreeHoldsIt)
{
    using Window = SwayIpc::FocusedWindow;
    // Fields of the expected window run id, app id, X class, X instance, title, process id. A null
    // app_id reads as an empty string, and a focused workspace or split container is no window, so
    // it gives nothing.
    const struct {
        const char* name;
        std::string reply;
        std::optional<Window> expected;
    } cases[] = {
        {"a native window in a split", tree("true", "false", "false"), Window {7, "foot", "", "", "~ : bash", 4242}},
        {"a floating X window", tree("false", "true", "false"), Window {9, "", "XTerm", "xterm", "xterm", 4343}},
        {"an empty workspace", tree("false", "false", "true"), std::nullopt},
        {"a split container", R"({"focused": false, "nodes": [{"id": 5, "focused": true, "nodes": []}]})",
            std::nullopt},
        {"nothing focused", tree("false", "false", "false"), std::nullopt},
        {"a focus that is no truth value", tree("\"true\"", "1", "false"), std::nullopt},
        {"a cut reply", tree("true", "false", "false").substr(0, 400), std::nullopt},
        {"no object", R"([{"focused": true, "app_id": "foot"}])", std::nullopt},
        {"a process id out of range", R"({"focused": true, "app_id": "foot", "pid": 99999999999})",
            Window {0, "foot", "", "", "", std::nullopt}},
    };
    // A process id too large for its type drops only that id: the last case still names the
    // window, with id 0 because its reply has none.
    for (const auto& [name, reply, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SwayIpc::focusedWindow(reply), expected);
    }
}

TEST(SwayIpc, ReadsOnlyHeadersThatCarryTheMagicAndASensibleLength)
{
    const std::string message = SwayIpc::message(SwayIpc::getTree, "{}");
    EXPECT_EQ(message.size(), SwayIpc::headerSize + 2);
    EXPECT_EQ(SwayIpc::header(message), (SwayIpc::Header {2, SwayIpc::getTree}));
    EXPECT_EQ(SwayIpc::header(message.substr(0, SwayIpc::headerSize - 1)), std::nullopt);
    EXPECT_EQ(SwayIpc::header("i3-ipX" + message.substr(6)), std::nullopt);
    std::string huge = message;
    // One byte above the limit, written over the length field that directly follows the magic, in
    // the machine's own byte order.
    const std::uint32_t length = SwayIpc::maxPayloadSize + 1;
    huge.replace(SwayIpc::magic.size(), sizeof length, reinterpret_cast<const char*>(&length), sizeof length);
    EXPECT_EQ(SwayIpc::header(huge), std::nullopt);
}

// A command socket that answers as sway does, in pieces, or never; it
// counts the connections it took once it is gone.
class FakeSway {
public:
    enum class Answer { inPieces, never };

    FakeSway(Answer answer, std::string reply, int* connections = nullptr)
        : m_connections(connections)
    {
        const std::string path = m_folder.filePath(QStringLiteral("sway-ipc.sock")).toStdString();
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than the field holds; the address was zeroed, so the path
        // stays terminated.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 8);
        ::setenv("SWAYSOCK", path.c_str(), 1);
        // Started last, when the socket already listens and SWAYSOCK is set. The reply is moved
        // into the lambda because the constructor's parameter is gone before the thread ends.
        m_thread = std::thread([this, answer, reply = std::move(reply)] {
            std::vector<int> clients;
            // Once told to end, the connections still queued are taken too.
            for (;;) {
                pollfd entry {m_listener, POLLIN, 0};
                // Read before the poll, not after it: a connection queued before the flag was set
                // is then still found by the final poll, which does not wait, and the count stays
                // exact.
                const bool done = m_done;
                if (::poll(&entry, 1, done ? 0 : 5) <= 0) {
                    if (done)
                        break;
                    continue;
                }
                const int client = ::accept(m_listener, nullptr, nullptr);
                if (client < 0)
                    break;
                // Kept open until the thread ends, even when no answer is sent, so the client
                // meets silence and not a closed connection.
                clients.push_back(client);
                if (answer == Answer::inPieces)
                    answerInPieces(client, reply);
            }
            m_taken = static_cast<int>(clients.size());
            for (const int client : clients)
                ::close(client);
        });
    }

    ~FakeSway()
    {
        m_done = true;
        // The join comes before the listener is closed and before m_taken is read: the thread uses
        // the one and writes the other without a lock.
        m_thread.join();
        ::close(m_listener);
        ::unsetenv("SWAYSOCK");
        if (m_connections)
            *m_connections = m_taken;
    }

private:
    static void answerInPieces(int client, const std::string& reply)
    {
        // A tree request has an empty payload, so its header is the whole message and nothing is
        // left to read after it.
        std::string request(SwayIpc::headerSize, '\0');
        if (::recv(client, request.data(), request.size(), MSG_WAITALL) != static_cast<ssize_t>(request.size())
            || SwayIpc::header(request) != SwayIpc::Header {0, SwayIpc::getTree})
            return;
        const std::string whole = SwayIpc::message(SwayIpc::getTree, reply);
        // Five bytes at a time splits even the six-byte magic, so the client has to gather both
        // header and payload over several reads. MSG_NOSIGNAL keeps a client that has hung up from
        // ending the test program with SIGPIPE.
        for (std::size_t at = 0; at < whole.size(); at += 5) {
            ::send(client, whole.data() + at, std::min<std::size_t>(5, whole.size() - at), MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    QTemporaryDir m_folder {};
    int m_listener {-1};
    int* m_connections {nullptr};
    int m_taken {0};
    std::atomic<bool> m_done {false};
    std::thread m_thread {};
};

TEST(SwayIpc, AsksTheSocketSwaysockNamesAndGivesUpOnOneThatIsSilent)
{
    {
        // The long limit leaves room for the pauses between pieces on a slow machine; the silent
        // server below is met with the default limit.
        const FakeSway sway(FakeSway::Answer::inPieces, tree("true", "false", "false"));
        const auto focused = SwayIpc::focused(std::chrono::seconds(30));
        ASSERT_TRUE(focused.has_value());
        EXPECT_EQ(focused->appId, "foot");
    }
    {
        const FakeSway sway(FakeSway::Answer::never, {});
        EXPECT_EQ(SwayIpc::focused(), std::nullopt);
    }
    // Both servers are gone by now, and the destructor of the last one removed the variable.
    EXPECT_EQ(SwayIpc::focused(), std::nullopt) << "asked without SWAYSOCK";
}

// The session as a native Wayland one on sway, with no X display to name a window.
class SwaySession {
public:
    SwaySession()
    {
        // Values are copied into strings, since the pointer from getenv may not outlive the
        // changes below. A name left empty was not set and is unset again at the end.
        for (auto& [name, value] : m_saved) {
            if (const char* was = std::getenv(name))
                value = was;
        }
        ::unsetenv("DISPLAY");
        ::setenv("WAYLAND_DISPLAY", "zorvi-test-wayland", 1);
    }
    ~SwaySession()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    // A copy would restore the environment a second time, possibly over later changes.
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

private:
    std::array<std::pair<const char*, std::optional<std::string>>, 2> m_saved {
        {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}};
};

// Every look waits on the main thread, and several ask in one step of a
// dictation: a compositor that does not answer is waited for once per turn
// of the event loop, and its silence names no application, which is not
// "none in front".
TEST(SwayIpc, ASilentCompositorIsAskedOncePerTurnOfTheEventLoop)
{
    // Declared before the servers, so it is destroyed last and the environment stays a sway
    // session for as long as they run.
    const SwaySession session;
    int connections = 0;
    {
        const FakeSway sway(FakeSway::Answer::never, {}, &connections);
        const auto first = FrontmostApp::application();
        EXPECT_TRUE(first.untold);
        EXPECT_EQ(first.appId, "");
        // This look and the next fall in the same turn as the first and share its silence, so they
        // open no connection.
        EXPECT_EQ(FrontmostApp::application(), first);
        EXPECT_EQ(FrontmostApp().currentAppId(), "");
        QCoreApplication::processEvents();
        EXPECT_TRUE(FrontmostApp::application().untold);
    }
    // Readable only here, because the server writes the count in its destructor.
    EXPECT_EQ(connections, 2) << "one look in each of two turns of the event loop";

    // An answer, once the turn that shared the silence is over, names the window.
    QCoreApplication::processEvents();
    const FakeSway sway(FakeSway::Answer::inPieces, tree("true", "false", "false"));
    const auto named = FrontmostApp::application();
    EXPECT_FALSE(named.untold);
    EXPECT_EQ(named.windowClass, "foot");
    // The number is the container's id in the tree, 7 for the native window.
    EXPECT_EQ(named.windowId, "sway:7");
    QCoreApplication::processEvents();
}

} // namespace
} // namespace zorvi
