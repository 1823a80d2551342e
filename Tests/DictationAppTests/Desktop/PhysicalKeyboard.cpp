/*
 * Sends key and button events through XTest on behalf of the display's named input devices, over
 * one X connection that lives as long as the object. The constructor opens the connection and both
 * devices, and ready() tells whether that worked. It must be true before anything is pressed,
 * because key() and button() use the handles unchecked.
 */
#include "Desktop/PhysicalKeyboard.h"

#include "Platform/X11/X11Keys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XTest.h>

#include <string_view>

namespace zorvi::test {

namespace {

// Opens the first device whose name matches exactly; null when there is none. The opened device
// does not depend on the list, which is freed here.
XDevice* openDevice(Display* display, std::string_view name)
{
    int count = 0;
    XDeviceInfo* devices = XListInputDevices(display, &count);
    XDevice* device = nullptr;
    for (int index = 0; index < count && !device; ++index) {
        if (devices[index].name && name == devices[index].name)
            device = XOpenDevice(display, devices[index].id);
    }
    XFreeDeviceList(devices);
    return device;
}

} // namespace

// Kept out of the header so that its users do not get Xlib's macros.
struct PhysicalKeyboard::Devices {
    Display* display {nullptr};
    XDevice* keyboard {nullptr};
    XDevice* mouse {nullptr};
};

PhysicalKeyboard::PhysicalKeyboard()
    : m_devices(std::make_unique<Devices>())
{
    m_devices->display = XOpenDisplay(nullptr);
    if (!m_devices->display)
        return;
    m_devices->keyboard = openDevice(m_devices->display, "Xvfb keyboard");
    m_devices->mouse = openDevice(m_devices->display, "Xvfb mouse");
}

PhysicalKeyboard::~PhysicalKeyboard()
{
    Display* display = m_devices->display;
    if (!display)
        return;
    if (m_devices->keyboard)
        XCloseDevice(display, m_devices->keyboard);
    if (m_devices->mouse)
        XCloseDevice(display, m_devices->mouse);
    // Last, since closing a device needs the connection.
    XCloseDisplay(display);
}

bool PhysicalKeyboard::ready() const
{
    return m_devices->keyboard && m_devices->mouse;
}

void PhysicalKeyboard::press(int keyCode)
{
    key(keyCode, true);
}

void PhysicalKeyboard::release(int keyCode)
{
    key(keyCode, false);
}

void PhysicalKeyboard::tap(int keyCode)
{
    press(keyCode);
    release(keyCode);
}

void PhysicalKeyboard::pressButton(int number)
{
    button(number, true);
}

void PhysicalKeyboard::releaseButton(int number)
{
    button(number, false);
}

void PhysicalKeyboard::key(int keyCode, bool down)
{
    // X numbers keys 8 above evdev: 21 goes out as 29. No axis values go with the event.
    XTestFakeDeviceKeyEvent(m_devices->display, m_devices->keyboard, static_cast<unsigned>(X11Keys::fromEvdev(keyCode)),
        down ? True : False, nullptr, 0, CurrentTime);
    // Waits until the server has processed the event, so that it stays ahead of events sent
    // afterwards on other connections.
    XSync(m_devices->display, False);
}

void PhysicalKeyboard::button(int number, bool down)
{
    XTestFakeDeviceButtonEvent(m_devices->display, m_devices->mouse, static_cast<unsigned>(number), down ? True : False,
        nullptr, 0, CurrentTime);
    XSync(m_devices->display, False);
}

} // namespace zorvi::test
