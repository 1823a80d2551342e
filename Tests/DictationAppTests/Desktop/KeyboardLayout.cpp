/*
 * Applies a keyboard layout to the whole display by running setxkbmap, then locks the active group
 * over a short-lived X connection of its own. A choice counts as applied only once the server
 * reports the wanted group back, so a test can type as soon as use() returns true. The destructor
 * takes the same path with plain "us".
 */
#include "Desktop/KeyboardLayout.h"

#include <QProcess>
#include <QStringList>

// Last: its macros (None, Bool, Status) clash with the headers above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace zorvi::test {

namespace {

bool lockGroup(int group)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(group));
    XSync(display, False);
    bool locked = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // XkbLockGroup is only a request, so the state is read back until it matches. state.group is
    // the effective group, counted from 0: for "us,ru" with group 1, ru must be in effect.
    while (!locked && std::chrono::steady_clock::now() < deadline) {
        XkbStateRec state {};
        locked = XkbGetState(display, XkbUseCoreKbd, &state) == Success && state.group == group;
        if (!locked)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XCloseDisplay(display);
    return locked;
}

} // namespace

const std::vector<KeyboardLayout::Choice>& KeyboardLayout::everyday()
{
    static const std::vector<Choice> layouts {
        {"us", "", 0, "us"},
        {"us", "dvorak", 0, "us dvorak"},
        {"fr", "", 0, "fr"},
        {"de", "", 0, "de"},
        {"ru", "", 0, "ru"},
        {"us,ru", ",", 1, "us,ru with ru active"},
    };
    return layouts;
}

KeyboardLayout::~KeyboardLayout()
{
    use({"us"});
}

bool KeyboardLayout::use(const Choice& choice)
{
    QStringList arguments {QStringLiteral("-layout"), QString::fromStdString(choice.layouts)};
    if (!choice.variants.empty())
        arguments << QStringLiteral("-variant") << QString::fromStdString(choice.variants);
    // An empty variant list clears a variant left by the previous layout.
    else
        arguments << QStringLiteral("-variant") << QString();
    // A setxkbmap that cannot be started also gives a nonzero result.
    if (QProcess::execute(QStringLiteral("setxkbmap"), arguments) != 0)
        return false;
    return lockGroup(choice.group);
}

} // namespace zorvi::test
