#include "Platform/X11/XTestKeyInjector.h"

#include "KeyTap/InjectedKeys.h"
#include "Platform/X11/X11Keys.h"
#include "Platform/X11/X11RawInput.h"
#include "Platform/X11/XErrorsCaught.h"
#include "Platform/X11/XkbKeymap.h"
#include "Support/RawEnum.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>

namespace zorvi {

namespace {

// The modifiers that are keys one holds down; caps lock toggles and fn never reaches the display.
std::optional<unsigned long> modifierSymbol(Modifier modifier)
{
    switch (modifier) {
    case Modifier::leftControl:
        return XK_Control_L;
    case Modifier::rightControl:
        return XK_Control_R;
    case Modifier::leftAlt:
        return XK_Alt_L;
    case Modifier::rightAlt:
        return XK_Alt_R;
    case Modifier::leftSuper:
        return XK_Super_L;
    case Modifier::rightSuper:
        return XK_Super_R;
    case Modifier::leftShift:
        return XK_Shift_L;
    case Modifier::rightShift:
        return XK_Shift_R;
    case Modifier::fn:
    case Modifier::capsLock:
        return std::nullopt;
    }
    return std::nullopt;
}

// Held keys with these modifiers change what a chord means; caps lock and num
// lock (Mod2) are locks and stay.
constexpr unsigned chordChangingMask = ShiftMask | ControlMask | Mod1Mask | Mod3Mask | Mod4Mask | Mod5Mask;

bool keyIsDown(const std::array<char, 32>& keymap, int xKeyCode)
{
    return (static_cast<unsigned char>(keymap[static_cast<std::size_t>(xKeyCode / 8)]) >> (xKeyCode % 8)) & 1;
}

} // namespace

struct XTestKeyInjector::Stroke {
    int xKeyCode {0};
    bool shift {false};
};

// The keyboard device the core keyboard took its last key from, open for the
// test extension to send through. The core keyboard's key class names that
// device as its source, so one request per stroke finds it; a key sent
// through it leaves the core keyboard on the same device, and no client is
// told of a new keyboard, neither at our keys nor at the user's next one.
struct XTestKeyInjector::Keyboard {
    Display* display;
    // The core keyboard paired with our client pointer; none without XInput 2.
    std::optional<int> core {};
    std::optional<int> openId {};
    XDevice* device {nullptr};
    // The device the stroke being sent goes through; none for the test extension's own.
    XDevice* through {nullptr};

    explicit Keyboard(Display* x)
        : display(x)
    {
        int pointer = 0;
        if (!rawInputOpcode(x) || !XIGetClientPointer(x, 0, &pointer))
            return;
        int count = 0;
        XIDeviceInfo* info = XIQueryDevice(x, pointer, &count);
        if (info && count == 1)
            core = info->attachment;
        if (info)
            XIFreeDeviceInfo(info);
    }
    ~Keyboard() { close(); }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    void close()
    {
        if (device)
            XCloseDevice(display, device);
        device = nullptr;
        through = nullptr;
        openId.reset();
    }

    // None before any device gave the core keyboard a key: the test extension's own device serves then.
    XDevice* lastUsed()
    {
        if (!core)
            return nullptr;
        std::optional<int> source;
        int count = 0;
        XIDeviceInfo* info = XIQueryDevice(display, *core, &count);
        for (int index = 0; info && count == 1 && index < info->num_classes; ++index) {
            if (info->classes[index]->type == XIKeyClass)
                source = info->classes[index]->sourceid;
        }
        if (info)
            XIFreeDeviceInfo(info);
        if (!source || source == core)
            return nullptr;
        if (openId != source) {
            close();
            device = XOpenDevice(display, static_cast<XID>(*source));
            if (device)
                openId = source;
        }
        return device;
    }
};

XTestKeyInjector::XTestKeyInjector(std::shared_ptr<InjectedKeys> record, const std::string& display)
    : m_record(std::move(record))
{
    m_display = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (m_display && !XTestQueryExtension(m_display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
    if (m_display) {
        m_keymap = std::make_unique<XkbKeymap>(m_display);
        m_keyboard = std::make_unique<Keyboard>(m_display);
    }
}

XTestKeyInjector::~XTestKeyInjector()
{
    if (!m_display)
        return;
    releaseSpareKeys();
    m_keymap.reset();
    m_keyboard.reset();
    XCloseDisplay(m_display);
}

std::optional<XTestKeyInjector::Stroke> XTestKeyInjector::strokeFor(unsigned long keysym)
{
    if (m_keymap->available()) {
        m_keymap->follow();
        if (const auto found = m_keymap->find(keysym))
            return Stroke {found->xKeyCode, found->shift};
        return bindSpare(keysym);
    }
    // A display without XKB: the core map, unshifted symbols only.
    const ::KeyCode xKeyCode = XKeysymToKeycode(m_display, keysym);
    if (xKeyCode == 0)
        return std::nullopt;
    return Stroke {xKeyCode, false};
}

std::optional<XTestKeyInjector::Stroke> XTestKeyInjector::bindSpare(unsigned long keysym)
{
    KeySym lower = NoSymbol, upper = NoSymbol;
    XConvertCase(keysym, &lower, &upper);
    int xKeyCode = 0;
    const auto spare = m_keymap->spareKeyCodes();
    if (!spare.empty()) {
        xKeyCode = spare.front();
    } else if (!m_bindings.empty()) {
        // Every spare key is bound already: the oldest binding makes room.
        xKeyCode = m_bindings.front().xKeyCode;
        m_bindings.erase(m_bindings.begin());
    } else {
        return std::nullopt;
    }
    std::array<KeySym, 2> list {lower, upper};
    XChangeKeyboardMapping(m_display, xKeyCode, static_cast<int>(list.size()), list.data(), 1);
    m_bindings.push_back({xKeyCode, lower});
    // The map is read again after our own change, so the symbol is found there now.
    m_keymap->follow();
    const auto found = m_keymap->find(keysym);
    if (!found)
        return std::nullopt;
    return Stroke {found->xKeyCode, found->shift};
}

std::optional<int> XTestKeyInjector::spareKeyFor(unsigned long keysym) const
{
    KeySym lower = NoSymbol, upper = NoSymbol;
    XConvertCase(keysym, &lower, &upper);
    for (const Binding& binding : m_bindings) {
        if (binding.symbol == lower)
            return binding.xKeyCode;
    }
    return std::nullopt;
}

void XTestKeyInjector::releaseSpareKeys()
{
    if (!m_display || m_bindings.empty())
        return;
    m_keymap->follow();
    for (const Binding& binding : m_bindings) {
        // A layout loaded meanwhile may have given the key a meaning of its own.
        const auto symbols = m_keymap->symbols(binding.xKeyCode);
        if (symbols.empty() || symbols.front() != binding.symbol)
            continue;
        KeySym none = NoSymbol;
        XChangeKeyboardMapping(m_display, binding.xKeyCode, 1, &none, 1);
    }
    m_bindings.clear();
    XSync(m_display, False);
}

int XTestKeyInjector::modifierKey(Modifier modifier) const
{
    // The right-hand key is often another one (Right Alt is AltGr on many
    // layouts); the left-hand one means the same to a chord.
    std::vector<Modifier> candidates {modifier};
    if (Modifiers::isRightHand(modifier)) {
        if (const auto left = Modifiers::otherSide(modifier))
            candidates.push_back(*left);
    }
    if (m_keymap->available()) {
        for (Modifier candidate : candidates) {
            const auto symbol = modifierSymbol(candidate);
            const auto found = symbol ? m_keymap->find(*symbol) : std::nullopt;
            if (found && !found->shift && m_keymap->modifierMask(found->xKeyCode) != 0)
                return found->xKeyCode;
        }
    }
    return X11Keys::fromEvdev(Modifiers::keyCode(modifier));
}

bool XTestKeyInjector::pressSymbol(unsigned long keysym, const std::set<Modifier>& modifiers)
{
    if (!m_display)
        return false;
    const auto stroke = strokeFor(keysym);
    if (!stroke || stroke->xKeyCode > X11Keys::maxKeyCode)
        return false;
    {
        const XErrorsCaught errors(m_display);
        m_keyboard->through = m_keyboard->lastUsed();
        sendStroke(*stroke, modifiers);
        if (!m_keyboard->through || !errors.failed())
            return true;
    }
    // The device went away since it was looked up: its keys are lost with it.
    m_keyboard->close();
    sendStroke(*stroke, modifiers);
    return true;
}

void XTestKeyInjector::sendStroke(const Stroke& stroke, const std::set<Modifier>& modifiers)
{
    std::vector<int> chord;
    for (Modifier modifier : rawCases<Modifier>()) {
        if (modifiers.contains(modifier) && modifierSymbol(modifier))
            chord.push_back(modifierKey(modifier));
    }
    const bool shiftHeld = modifiers.contains(Modifier::leftShift) || modifiers.contains(Modifier::rightShift);
    if (stroke.shift && !shiftHeld)
        chord.push_back(modifierKey(Modifier::leftShift));

    std::array<char, 32> keymap {};
    XQueryKeymap(m_display, keymap.data());
    for (int xKeyCode = 8; xKeyCode <= X11Keys::maxKeyCode; ++xKeyCode) {
        const bool changesChord = m_keymap->available()
            ? (m_keymap->modifierMask(xKeyCode) & chordChangingMask) != 0
            : Modifiers::fromKeyCode(X11Keys::toEvdev(xKeyCode)).has_value();
        if (keyIsDown(keymap, xKeyCode) && changesChord
            && std::find(chord.begin(), chord.end(), xKeyCode) == chord.end())
            send(xKeyCode, KeyChange::release);
    }
    for (int modifierKeyCode : chord)
        send(modifierKeyCode, KeyChange::press);
    send(stroke.xKeyCode, KeyChange::press);
    send(stroke.xKeyCode, KeyChange::release);
    std::for_each(
        chord.rbegin(), chord.rend(), [&](int modifierKeyCode) { send(modifierKeyCode, KeyChange::release); });
    XSync(m_display, False);
}

bool XTestKeyInjector::paste(PasteChord chord)
{
    switch (chord) {
    case PasteChord::controlV:
        return pressSymbol(XK_v, {Modifier::leftControl});
    case PasteChord::controlShiftV:
        return pressSymbol(XK_v, {Modifier::leftControl, Modifier::leftShift});
    case PasteChord::shiftInsert:
    case PasteChord::shiftInsertPrimary:
        return pressSymbol(XK_Insert, {Modifier::leftShift});
    }
    return false;
}

bool XTestKeyInjector::copy()
{
    return pressSymbol(XK_c, {Modifier::leftControl});
}

bool XTestKeyInjector::pressReturn(const std::set<Modifier>& modifiers)
{
    return pressSymbol(XK_Return, modifiers);
}

bool XTestKeyInjector::backspace(int count)
{
    if (!available())
        return false;
    for (int index = 0; index < count; ++index) {
        if (!pressSymbol(XK_BackSpace, {}))
            return false;
    }
    return true;
}

void XTestKeyInjector::send(int xKeyCode, KeyChange change)
{
    m_record->record(X11Keys::toEvdev(xKeyCode), change);
    const Bool down = change == KeyChange::press ? True : False;
    if (m_keyboard->through)
        XTestFakeDeviceKeyEvent(
            m_display, m_keyboard->through, static_cast<unsigned>(xKeyCode), down, nullptr, 0, CurrentTime);
    else
        XTestFakeKeyEvent(m_display, static_cast<unsigned>(xKeyCode), down, CurrentTime);
}

} // namespace zorvi
