#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace zorvi {

// The window that has the keyboard on sway, asked over its command socket
// (`$SWAYSOCK`, the i3 IPC protocol): a native Wayland window is no X window,
// and the compositor is the one that knows which has the focus. Plain C++
// (no Qt): the replies come from another process and are fuzzed.
namespace SwayIpc {

// The focused window as the compositor's tree describes it.
struct FocusedWindow {
    // The compositor's id of the window's container, unique while it lives.
    std::int64_t id {0};
    // A native window's application id ("foot", "org.gnome.Terminal"); empty
    // for an X window under XWayland.
    std::string appId {};
    // An X window's WM_CLASS halves under XWayland; empty for a native one.
    std::string windowClass {};
    std::string windowInstance {};
    std::string title {};
    std::optional<pid_t> pid {};

    bool operator==(const FocusedWindow&) const = default;
};

// The header every message and reply starts with: the magic string, the
// payload's length and the message type, in the machine's byte order.
inline constexpr std::string_view magic {"i3-ipc"};
inline constexpr std::size_t headerSize {magic.size() + 8};
inline constexpr std::uint32_t getTree {4};
// A tree of a few hundred windows is well below this; a larger reply is refused.
inline constexpr std::uint32_t maxPayloadSize {64U << 20U};

struct Header {
    std::uint32_t length {0};
    std::uint32_t type {0};

    bool operator==(const Header&) const = default;
};

// A message of `type` with its payload, ready to send.
std::string message(std::uint32_t type, std::string_view payload);
// The header at the start of `bytes`; nothing when they are too short, do
// not start with the magic string, or announce a payload over the limit.
std::optional<Header> header(std::string_view bytes);

// The focused window of a GET_TREE reply's payload; nothing when the reply
// is no tree, or the focus is on no window (an empty workspace).
std::optional<FocusedWindow> focusedWindow(std::string_view tree);

// The session names sway's command socket, and it is there.
bool available();
// How long one look waits for the whole reply: the look runs on the main
// thread, several times in a dictation, and a compositor that does not answer
// in time tells nothing (a look that names no window is no switch).
inline constexpr std::chrono::milliseconds lookLimit {250};

// Asks the sway of `$SWAYSOCK`, waiting at most `limit` for the whole reply;
// nothing without sway, or when it does not answer in time.
std::optional<FocusedWindow> focused(std::chrono::milliseconds limit = lookLimit);

} // namespace SwayIpc

} // namespace zorvi
