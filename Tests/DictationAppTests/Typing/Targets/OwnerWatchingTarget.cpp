// A window off the accessibility bus that pastes the clipboard on Ctrl+V, as
// a terminal does: nothing can read what it holds. Tells on its output what
// it did, one line each: "focused", "forms", "pasted TEXT", "dropped",
// "ignored".
//   --asks-forms   asks every new clipboard owner for its TARGETS and drops a
//                  paste key that comes before the answer;
//   --never-pastes takes Ctrl+V as another command and fetches nothing;
//   --first-asks-late MS  asks the first new owner only MS milliseconds
//                  after its notice, as a program busy at that moment;
//   --later-asks-late MS  asks every later new owner MS milliseconds late;
//   --fetches-again N     after a paste, fetches the text N times more, each
//                  200 ms after the last answer, as a program that asks for
//                  one form after another.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <sys/select.h>
#include <unistd.h>

namespace {

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string property(Display* display, Window window, Atom name)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(
            display, window, name, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items, &left, &data)
            != Success
        || !data)
        return {};
    std::string value(reinterpret_cast<const char*>(data), items * static_cast<unsigned long>(format) / 8);
    XFree(data);
    return value;
}

using Clock = std::chrono::steady_clock;

// Waits for the next event, or until `due` when something is due then; false
// when it is due and no event came.
bool nextEvent(Display* display, std::optional<Clock::time_point> due, XEvent& event)
{
    while (due && !XPending(display)) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(*due - Clock::now());
        if (left.count() <= 0)
            return false;
        const int fd = ConnectionNumber(display);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval timeout {static_cast<time_t>(left.count() / 1000000), static_cast<suseconds_t>(left.count() % 1000000)};
        select(fd + 1, &readable, nullptr, nullptr, &timeout);
    }
    XNextEvent(display, &event);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bool asksForms = false;
    bool neverPastes = false;
    long firstAskDelay = 0;
    long laterAskDelay = 0;
    int fetchesAgain = 0;
    for (int index = 1; index < argc; ++index) {
        asksForms = asksForms || std::strcmp(argv[index], "--asks-forms") == 0;
        neverPastes = neverPastes || std::strcmp(argv[index], "--never-pastes") == 0;
        if (std::strcmp(argv[index], "--first-asks-late") == 0 && index + 1 < argc)
            firstAskDelay = std::strtol(argv[++index], nullptr, 10);
        if (std::strcmp(argv[index], "--later-asks-late") == 0 && index + 1 < argc)
            laterAskDelay = std::strtol(argv[++index], nullptr, 10);
        if (std::strcmp(argv[index], "--fetches-again") == 0 && index + 1 < argc)
            fetchesAgain = static_cast<int>(std::strtol(argv[++index], nullptr, 10));
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    int fixesEvent = 0;
    int fixesError = 0;
    if (!XFixesQueryExtension(display, &fixesEvent, &fixesError))
        return 1;
    const Window window = XCreateSimpleWindow(
        display, DefaultRootWindow(display), 0, 0, 320, 200, 0, 0, WhitePixel(display, DefaultScreen(display)));
    XStoreName(display, window, "owner watching target");
    XClassHint hint {const_cast<char*>("ownerwatchingtarget"), const_cast<char*>("OwnerWatchingTarget")};
    XSetClassHint(display, window, &hint);
    const long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&pid), 1);
    XWMHints wmHints {};
    wmHints.flags = InputHint;
    wmHints.input = True;
    XSetWMHints(display, window, &wmHints);
    XSelectInput(display, window, KeyPressMask | FocusChangeMask | PropertyChangeMask);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom formsInto = XInternAtom(display, "OWNER_WATCHING_FORMS", False);
    const Atom textInto = XInternAtom(display, "OWNER_WATCHING_TEXT", False);
    XFixesSelectSelectionInput(display, window, clipboard, XFixesSetSelectionOwnerNotifyMask);
    XMapRaised(display, window);

    // Until the new owner answered with a text form, Ctrl+V is dropped.
    bool canPaste = !asksForms;
    bool firstOwner = true;
    // What is due at `due`: the late ask for the forms, or another fetch.
    std::optional<Clock::time_point> due;
    Time dueStamp = CurrentTime;
    Atom dueTarget = None;
    int fetchesLeft = 0;
    for (;;) {
        XEvent event;
        if (!nextEvent(display, due, event)) {
            XConvertSelection(
                display, clipboard, dueTarget, dueTarget == targets ? formsInto : textInto, window, dueStamp);
            XFlush(display);
            due.reset();
            continue;
        }
        if (event.type == fixesEvent + XFixesSelectionNotify) {
            const auto* notify = reinterpret_cast<const XFixesSelectionNotifyEvent*>(&event);
            if (asksForms && notify->selection == clipboard) {
                canPaste = false;
                const long delay = firstOwner ? firstAskDelay : laterAskDelay;
                if (notify->owner != None && delay > 0) {
                    due = Clock::now() + std::chrono::milliseconds(delay);
                    dueStamp = notify->selection_timestamp;
                    dueTarget = targets;
                } else if (notify->owner != None) {
                    XConvertSelection(display, clipboard, targets, formsInto, window, notify->selection_timestamp);
                }
                firstOwner = firstOwner && notify->owner == None;
            }
        } else if (event.type == FocusIn) {
            say("focused");
        } else if (event.type == SelectionNotify) {
            const XSelectionEvent& answer = event.xselection;
            if (answer.property == None)
                continue;
            if (answer.target == targets) {
                const std::string forms = property(display, window, formsInto);
                for (std::size_t at = 0; at + sizeof(Atom) <= forms.size(); at += sizeof(Atom)) {
                    Atom form = None;
                    std::memcpy(&form, forms.data() + at, sizeof form);
                    canPaste = canPaste || form == utf8;
                }
                say("forms");
            } else if (answer.target == utf8) {
                std::string text = property(display, window, textInto);
                for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2)
                    text.replace(at, 1, "\\n");
                say("pasted " + text);
                if (fetchesLeft > 0) {
                    --fetchesLeft;
                    due = Clock::now() + std::chrono::milliseconds(200);
                    dueStamp = answer.time;
                    dueTarget = utf8;
                }
            }
        } else if (event.type == KeyPress) {
            const KeySym key = XLookupKeysym(&event.xkey, 0);
            if (key != XK_v || !(event.xkey.state & ControlMask))
                continue;
            if (neverPastes)
                say("ignored");
            else if (!canPaste)
                say("dropped");
            else {
                fetchesLeft = fetchesAgain;
                XConvertSelection(display, clipboard, utf8, textInto, window, event.xkey.time);
            }
        }
    }
}
