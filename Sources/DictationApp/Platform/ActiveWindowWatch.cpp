/*
 * Calls `m_changed` from Qt's event loop when a property event names the root window and the
 * active-window atom. The constructor looks both up on Qt's own xcb connection and installs the
 * filter last; a step that fails returns early and leaves `m_root` at 0, so the destructor has
 * nothing to remove.
 */
#include "Platform/ActiveWindowWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace zorvi {

namespace {

// xcb hands out replies allocated with malloc, which the caller must release with free.
template <typename Reply> using ActiveWatchReply = std::unique_ptr<Reply, decltype(&std::free)>;

// Blocks for one round trip. The 0 passed as only_if_exists makes the server create a missing
// name, so the watch also works before anything has set the property.
std::uint32_t activeWatchAtom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    ActiveWatchReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : 0;
}

} // namespace

ActiveWindowWatch::ActiveWindowWatch(std::function<void()> changed)
    : m_changed(std::move(changed))
{
    // The offscreen platform offers the X11 interface without a connection.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t atom = activeWatchAtom(connection, "_NET_ACTIVE_WINDOW");
    if (!screen || atom == 0)
        return;
    // Qt already listens to the root window's properties; should it not, the
    // mask gains property changes and keeps what Qt asked for.
    ActiveWatchReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, screen->root), nullptr),
        &std::free);
    if (!attributes)
        return;
    if (!(attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        // xcb only queues the request; unflushed, it could sit in the buffer while no events
        // arrive.
        xcb_flush(connection);
    }
    m_root = screen->root;
    m_activeAtom = atom;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ActiveWindowWatch::~ActiveWindowWatch()
{
    // The application object may already be gone, and the filter list with it.
    if (m_root != 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool ActiveWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // The cast below holds only for this event type.
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client: 156 & 0x7F gives 28, a property notify,
    // just like a plain 28.
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
    if (property->window == m_root && property->atom == m_activeAtom && m_changed)
        m_changed();
    // Qt sees the event as well.
    return false;
}

} // namespace zorvi
