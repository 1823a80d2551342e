#include "Platform/X11/KeyboardSwitchFilter.h"

#include "Platform/X11/X11RawInput.h"
#include "Platform/X11/XErrorsCaught.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <xcb/xcb.h>

namespace zorvi::app {

namespace {

// XKB's events share one event code and tell their kind in the second byte;
// a new keyboard notice names the core device in its ninth and the request
// that caused it in its fifteenth and sixteenth. The server sends a switch of
// devices as if caused by a "set map" request; a new layout loaded by name
// (setxkbmap) names its own request and always passes.
constexpr std::size_t xkbKindByte = 1;
constexpr std::size_t xkbDeviceByte = 8;
constexpr std::size_t newKeyboardRequestMinorByte = 15;
constexpr std::size_t newKeyboardChangedByte = 16;
constexpr unsigned char setMapRequest = X_kbSetMap;

template <typename Value> void appendBytes(std::string& into, const Value& value)
{
    into.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Everything of a device's map that turns a key into a symbol or an action,
// as bytes to compare; empty when the map cannot be read.
std::string mapOf(::Display* display, int device)
{
    constexpr unsigned parts = XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask | XkbKeyActionsMask
        | XkbKeyBehaviorsMask | XkbVirtualModsMask | XkbExplicitComponentsMask | XkbVirtualModMapMask;
    XkbDescPtr desc = XkbGetMap(display, parts, static_cast<unsigned>(device));
    std::string bytes;
    if (!desc || !desc->map) {
        if (desc)
            XkbFreeKeyboard(desc, XkbAllComponentsMask, True);
        return bytes;
    }
    appendBytes(bytes, desc->min_key_code);
    appendBytes(bytes, desc->max_key_code);
    const XkbClientMapPtr map = desc->map;
    for (int index = 0; index < map->num_types; ++index) {
        const XkbKeyTypeRec& type = map->types[index];
        appendBytes(bytes, type.mods.mask);
        appendBytes(bytes, type.num_levels);
        for (int entry = 0; entry < type.map_count; ++entry) {
            appendBytes(bytes, type.map[entry].active);
            appendBytes(bytes, type.map[entry].level);
            appendBytes(bytes, type.map[entry].mods.mask);
        }
    }
    for (int key = desc->min_key_code; key <= desc->max_key_code; ++key) {
        const XkbSymMapRec& symbols = map->key_sym_map[key];
        appendBytes(bytes, symbols.kt_index);
        appendBytes(bytes, symbols.group_info);
        appendBytes(bytes, symbols.width);
        const int count = XkbKeyNumSyms(desc, key);
        bytes.append(reinterpret_cast<const char*>(XkbKeySymsPtr(desc, key)), sizeof(KeySym) * count);
        if (map->modmap)
            appendBytes(bytes, map->modmap[key]);
        if (const XkbServerMapPtr server = desc->server) {
            if (server->vmodmap)
                appendBytes(bytes, server->vmodmap[key]);
            if (server->c_explicit)
                appendBytes(bytes, server->c_explicit[key]);
            if (server->behaviors)
                appendBytes(bytes, server->behaviors[key]);
            if (server->key_acts && XkbKeyHasActions(desc, key))
                bytes.append(reinterpret_cast<const char*>(XkbKeyActionsPtr(desc, key)),
                    sizeof(XkbAction) * XkbKeyNumActions(desc, key));
        }
    }
    if (desc->server)
        appendBytes(bytes, desc->server->vmods);
    XkbFreeKeyboard(desc, XkbAllComponentsMask, True);
    return bytes;
}

// The core keyboard taking its keys from another device changes no device's
// map: the server tells it for the core device, as if caused by a "set map"
// request. A real change of a map is told for each device whose map it
// changes (and a new layout loaded by name names its own request), so a
// switch needs no reading, which would otherwise be a dozen round trips at
// each press after a paste.
bool isDeviceSwitch(const XkbEvent& event, int master)
{
    return event.new_kbd.device == master && event.new_kbd.req_minor == setMapRequest;
}

} // namespace

struct KeyboardSwitchFilter::Display {
    ::Display* x {nullptr};
    int xkbEvent {0};
    int inputOpcode {0};
    // The core keyboard, and the map all its devices share while they are alike.
    int master {-1};
    std::string sharedMap {};
    // The last notice kept from Qt, sent back to it when Qt must read the map.
    std::optional<std::array<char, 32>> keptNotice {};
    xcb_window_t noticeWindow {XCB_WINDOW_NONE};

    ~Display()
    {
        if (x)
            XCloseDisplay(x);
    }
};

KeyboardSwitchFilter::KeyboardSwitchFilter(QObject* parent)
    : QObject(parent)
    , m_display(std::make_unique<Display>())
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || std::getenv("DISPLAY") == nullptr)
        return;
    m_display->x = XOpenDisplay(nullptr);
    ::Display* x = m_display->x;
    if (!x)
        return;
    int opcode = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    const std::optional<int> input = rawInputOpcode(x);
    if (!XkbQueryExtension(x, &opcode, &m_display->xkbEvent, &errorBase, &major, &minor) || !input)
        return;
    m_display->inputOpcode = *input;
    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits {};
    XISetMask(bits.data(), XI_HierarchyChanged);
    XIEventMask mask {XIAllDevices, static_cast<int>(bits.size()), bits.data()};
    XISelectEvents(x, DefaultRootWindow(x), &mask, 1);
    compare();
    m_notifier = new QSocketNotifier(ConnectionNumber(x), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { drain(); });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

KeyboardSwitchFilter::~KeyboardSwitchFilter()
{
    if (m_notifier && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection() && m_display->noticeWindow != XCB_WINDOW_NONE) {
        xcb_destroy_window(x11->connection(), m_display->noticeWindow);
        xcb_flush(x11->connection());
    }
}

bool KeyboardSwitchFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!m_alike || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Notices we send Qt ourselves carry the sent flag (0x80) and always pass.
    if (event->response_type != m_display->xkbEvent)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(event);
    if (bytes[xkbKindByte] != XkbNewKeyboardNotify || bytes[xkbDeviceByte] != m_display->master
        || bytes[newKeyboardRequestMinorByte] != setMapRequest)
        return false;
    std::array<char, 32> notice {};
    std::memcpy(notice.data(), event, notice.size());
    m_display->keptNotice = notice;
    ++m_kept;
    return true;
}

void KeyboardSwitchFilter::drain()
{
    ::Display* x = m_display->x;
    bool changed = false;
    // XPending also reads what arrived while a map was being read.
    while (XPending(x) > 0) {
        XEvent event;
        XNextEvent(x, &event);
        if (event.type == m_display->xkbEvent) {
            const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
            const auto kind = xkb.any.xkb_type;
            changed = changed || kind == XkbMapNotify
                || (kind == XkbNewKeyboardNotify && !isDeviceSwitch(xkb, m_display->master));
        } else if (event.type == GenericEvent && event.xcookie.extension == m_display->inputOpcode
            && event.xcookie.evtype == XI_HierarchyChanged) {
            changed = true;
        }
        if (!XPending(x) && changed) {
            compare();
            changed = false;
        }
    }
}

void KeyboardSwitchFilter::compare()
{
    ++m_mapReads;
    ::Display* x = m_display->x;
    const bool wasAlike = m_alike;
    const std::string before = m_display->sharedMap;
    // While the maps are read, every notice passes.
    m_alike = false;
    m_display->sharedMap.clear();
    std::vector<int> keyboards;
    int masters = 0;
    {
        // A device that left between two requests must not end the process.
        const XErrorsCaught ignored(x);
        int count = 0;
        XIDeviceInfo* devices = XIQueryDevice(x, XIAllDevices, &count);
        for (int index = 0; index < count; ++index) {
            if (devices[index].use == XIMasterKeyboard) {
                ++masters;
                m_display->master = devices[index].deviceid;
            }
        }
        for (int index = 0; index < count; ++index) {
            if (devices[index].use == XISlaveKeyboard && devices[index].attachment == m_display->master)
                keyboards.push_back(devices[index].deviceid);
        }
        if (devices)
            XIFreeDeviceInfo(devices);
        constexpr unsigned long notices = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
        bool alike = masters == 1 && !keyboards.empty();
        for (const int device : keyboards) {
            XkbSelectEvents(x, static_cast<unsigned>(device), notices, notices);
            const std::string map = mapOf(x, device);
            if (map.empty() || (!m_display->sharedMap.empty() && map != m_display->sharedMap))
                alike = false;
            else
                m_display->sharedMap = map;
        }
        if (!alike)
            m_display->sharedMap.clear();
        m_alike = alike;
    }
    // A switch kept from Qt may have been to a map that has changed since.
    if (wasAlike && m_display->sharedMap != before)
        tellQtToReadTheMap();
}

void KeyboardSwitchFilter::tellQtToReadTheMap()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !m_display->keptNotice)
        return;
    xcb_connection_t* qt = x11->connection();
    if (m_display->noticeWindow == XCB_WINDOW_NONE) {
        // A window of Qt's connection: an event sent to it with no mask reaches Qt.
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(qt)).data;
        m_display->noticeWindow = xcb_generate_id(qt);
        xcb_create_window(qt, XCB_COPY_FROM_PARENT, m_display->noticeWindow, screen->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    std::array<char, 32> notice = *m_display->keptNotice;
    notice[newKeyboardChangedByte] = XkbNKN_KeycodesMask;
    xcb_send_event(qt, 0, m_display->noticeWindow, XCB_EVENT_MASK_NO_EVENT, notice.data());
    xcb_flush(qt);
}

} // namespace zorvi::app
