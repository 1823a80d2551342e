/*
 * Listens to raw XInput2 key and button events of the X server and reports them to a sink, without
 * being able to hold any back. Two connections keep the threads apart: one lives as long as the
 * object and answers held(), the other is opened by start(), read by run() on the tap thread and
 * closed by stop() after the join.
 */
#include "Platform/KeyTap/X11KeyTap.h"

#include "KeyTap/TapSink.h"
#include "Platform/X11/X11Keys.h"
#include "Platform/X11/X11RawInput.h"
#include "Platform/X11/X11ServerTime.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <array>
#include <cerrno>
#include <poll.h>

namespace zorvi {

namespace {

// Translates one raw event into the tap's terms. Auto-repeat arrives as a further key press with
// XIKeyRepeat set and becomes a repeat, not a new press. Buttons that buttonFromX does not map
// give nothing.
std::optional<TapInput> inputOf(const XIRawEvent& raw, X11ServerTime& serverTime)
{
    switch (raw.evtype) {
    case XI_RawKeyPress:
        return TapInput {TapInput::Kind::key, X11Keys::toEvdev(raw.detail),
            (raw.flags & XIKeyRepeat) ? KeyChange::repeat : KeyChange::press, serverTime.stamp(raw.time)};
    case XI_RawKeyRelease:
        return TapInput {
            TapInput::Kind::key, X11Keys::toEvdev(raw.detail), KeyChange::release, serverTime.stamp(raw.time)};
    case XI_RawButtonPress:
    case XI_RawButtonRelease:
        if (const std::optional<int> button = X11Keys::buttonFromX(raw.detail))
            return TapInput {TapInput::Kind::button, *button,
                raw.evtype == XI_RawButtonPress ? KeyChange::press : KeyChange::release, serverTime.stamp(raw.time)};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

X11KeyTap::X11KeyTap(std::string display)
    : m_displayName(std::move(display))
{
    // An empty name lets Xlib take the display from the DISPLAY variable. If it cannot be opened,
    // the object still works: held() then answers with nothing held.
    m_queryDisplay = XOpenDisplay(m_displayName.empty() ? nullptr : m_displayName.c_str());
    if (!m_queryDisplay)
        return;
    if (const std::optional<int> opcode = rawInputOpcode(m_queryDisplay))
        m_inputOpcode = *opcode;
}

X11KeyTap::~X11KeyTap()
{
    stop();
    if (m_queryDisplay)
        XCloseDisplay(m_queryDisplay);
}

bool X11KeyTap::start(TapMode mode, TapSink& sink)
{
    stop();
    if (!permitted(mode))
        return false;
    Display* display = XOpenDisplay(m_displayName.empty() ? nullptr : m_displayName.c_str());
    if (!display)
        return false;
    // Asked again on this connection, because run() compares the opcode with the events that
    // arrive here.
    const std::optional<int> opcode = rawInputOpcode(display);
    if (!opcode) {
        XCloseDisplay(display);
        return false;
    }
    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits {};
    XISetMask(bits.data(), XI_RawKeyPress);
    XISetMask(bits.data(), XI_RawKeyRelease);
    XISetMask(bits.data(), XI_RawButtonPress);
    XISetMask(bits.data(), XI_RawButtonRelease);
    XIEventMask mask {XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    // Selected before start returns: every event from here on is delivered.
    XSync(display, False);

    m_tapDisplay = display;
    // From here the connection is the thread's: run() reads from it, and its descriptor is watched
    // so that waiting input counts as being behind. The sink is kept by reference and must outlive
    // the run.
    if (!m_thread.start([this, display, opcode = *opcode, &sink](int wake) { run(display, opcode, sink, wake); },
            {ConnectionNumber(display)})) {
        XCloseDisplay(display);
        m_tapDisplay = nullptr;
        return false;
    }
    return true;
}

void X11KeyTap::stop()
{
    m_thread.stop();
    if (m_tapDisplay) {
        XCloseDisplay(m_tapDisplay);
        m_tapDisplay = nullptr;
    }
}

bool X11KeyTap::permitted(TapMode mode) const
{
    // Raw events are copies that cannot be swallowed, so active mode is refused.
    return mode == TapMode::listenOnly && m_inputOpcode >= 0;
}

std::optional<HeldInput> X11KeyTap::held() const
{
    HeldInput held;
    if (!m_queryDisplay)
        return held;
    std::array<char, 32> keymap {};
    XQueryKeymap(m_queryDisplay, keymap.data());
    for (int xKeyCode = X11Keys::evdevOffset; xKeyCode <= X11Keys::maxKeyCode; ++xKeyCode) {
        // The keymap has one bit per X key code: code 38 is byte 4 (38 / 8), bit 6 (38 % 8).
        if ((static_cast<unsigned char>(keymap[static_cast<std::size_t>(xKeyCode / 8)]) >> (xKeyCode % 8)) & 1)
            held.keys.insert(X11Keys::toEvdev(xKeyCode));
    }
    // Without XInput2 the keys are still reported, just no buttons.
    if (m_inputOpcode < 0)
        return held;
    int pointer = 0;
    XIGetClientPointer(m_queryDisplay, None, &pointer);
    Window root = 0, child = 0;
    double rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    XIButtonState buttons {};
    XIModifierState modifiers {};
    XIGroupState group {};
    if (XIQueryPointer(m_queryDisplay, pointer, DefaultRootWindow(m_queryDisplay), &root, &child, &rootX, &rootY,
            &windowX, &windowY, &buttons, &modifiers, &group)) {
        // X counts buttons from 1, so bit 0 is passed over; a mask of 4 bytes covers buttons 1 to
        // 31. The mask is allocated by Xlib and has to be freed by us.
        for (int button = 1; button < buttons.mask_len * 8; ++button) {
            if (XIMaskIsSet(buttons.mask, button))
                if (const std::optional<int> number = X11Keys::buttonFromX(button))
                    held.buttons.insert(*number);
        }
        XFree(buttons.mask);
    }
    return held;
}

void X11KeyTap::run(Display* display, int inputOpcode, TapSink& sink, int wake)
{
    std::array<pollfd, 2> watched {{{ConnectionNumber(display), POLLIN, 0}, {wake, POLLIN, 0}}};
    X11ServerTime serverTime;
    while (true) {
        m_thread.handling(true);
        // Drained before the poll below, not after it: Xlib may already have read events into its
        // own queue, for instance during the XSync in start(), and the descriptor would not turn
        // readable for those.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            XGenericEventCookie* cookie = &event.xcookie;
            // The order of the tests matters: the event data is fetched only for events of our
            // extension, and a successful fetch must be matched by XFreeEventData. The events
            // skipped here have nothing to free.
            if (cookie->type != GenericEvent || cookie->extension != inputOpcode || !XGetEventData(display, cookie))
                continue;
            if (const std::optional<TapInput> input = inputOf(*static_cast<XIRawEvent*>(cookie->data), serverTime))
                sink.handle(*input);
            XFreeEventData(display, cookie);
        }
        m_thread.handling(false);
        if (poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR)
            return;
        if (watched[1].revents & POLLIN)
            return;
    }
}

} // namespace zorvi
