// A window off the accessibility bus that pastes the clipboard on Ctrl+V, as
// a terminal does: nothing can read what it holds. Tells on its output what
// it did, one line each: "focused", "forms", "pasted TEXT", "dropped",
// "ignored".
//   --asks-forms   asks every new clipboard owner for its TARGETS and drops a
//                  paste key that comes before the answer;
//   --never-pastes takes Ctrl+V as another command and fetches nothing.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstring>
#include <string>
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

} // namespace

int main(int argc, char** argv)
{
    bool asksForms = false;
    bool neverPastes = false;
    for (int index = 1; index < argc; ++index) {
        asksForms = asksForms || std::strcmp(argv[index], "--asks-forms") == 0;
        neverPastes = neverPastes || std::strcmp(argv[index], "--never-pastes") == 0;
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
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == fixesEvent + XFixesSelectionNotify) {
            const auto* notify = reinterpret_cast<const XFixesSelectionNotifyEvent*>(&event);
            if (asksForms && notify->selection == clipboard) {
                canPaste = false;
                if (notify->owner != None)
                    XConvertSelection(display, clipboard, targets, formsInto, window, notify->selection_timestamp);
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
            }
        } else if (event.type == KeyPress) {
            const KeySym key = XLookupKeysym(&event.xkey, 0);
            if (key != XK_v || !(event.xkey.state & ControlMask))
                continue;
            if (neverPastes)
                say("ignored");
            else if (!canPaste)
                say("dropped");
            else
                XConvertSelection(display, clipboard, utf8, textInto, window, event.xkey.time);
        }
    }
}
