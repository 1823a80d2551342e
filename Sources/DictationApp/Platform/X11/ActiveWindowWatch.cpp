/*
 * Subscribes to property changes on the root window and turns those for one atom into a callback.
 * The constructor connects, finds the root of the default screen, interns the atom, selects the
 * events and only then creates the notifier, so leaving early at any step keeps the notifier null.
 * From then on the event loop runs drain() when the socket becomes readable.
 */
#include "Platform/X11/ActiveWindowWatch.h"

#include <QSocketNotifier>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace zorvi::app {

struct ActiveWindowWatch::Connection {
    xcb_connection_t* xcb {nullptr};
    xcb_atom_t activeWindow {XCB_ATOM_NONE};

    ~Connection()
    {
        if (xcb)
            xcb_disconnect(xcb);
    }
};

ActiveWindowWatch::ActiveWindowWatch(std::function<void()> changed, QObject* parent)
    : QObject(parent)
    , m_connection(std::make_unique<Connection>())
    , m_changed(std::move(changed))
{
    if (std::getenv("DISPLAY") == nullptr)
        return;
    int screenNumber = 0;
    m_connection->xcb = xcb_connect(nullptr, &screenNumber);
    xcb_connection_t* xcb = m_connection->xcb;
    // xcb_connect returns an object even when it fails, and that object must still be
    // disconnected; ~Connection does it after this return.
    if (xcb_connection_has_error(xcb))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(xcb));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return;
    const char name[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        xcb, xcb_intern_atom(xcb, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    if (atom == nullptr)
        return;
    m_connection->activeWindow = atom->atom;
    std::free(atom);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(xcb, screens.data->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(xcb);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(xcb), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { drain(); });
}

ActiveWindowWatch::~ActiveWindowWatch() = default;

void ActiveWindowWatch::drain()
{
    xcb_connection_t* xcb = m_connection->xcb;
    // Several notices read in one go end in a single callback.
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(xcb)) {
        // The mask strips the top bit, which marks events sent by another client.
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY)
            changed
                = changed || reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == m_connection->activeWindow;
        std::free(event);
    }
    // A closed socket stays readable, so a notifier left enabled would fire without end.
    if (xcb_connection_has_error(xcb)) {
        // The display went away: nothing more will come.
        m_notifier->setEnabled(false);
        return;
    }
    if (changed && m_changed)
        m_changed();
}

} // namespace zorvi::app
