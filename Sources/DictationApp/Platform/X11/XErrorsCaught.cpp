#include "Platform/X11/XErrorsCaught.h"

#include <X11/Xlib.h>

#include <atomic>

namespace zorvi {

namespace {

std::atomic<bool> errorSeen {false};

int noteError(Display*, XErrorEvent*)
{
    errorSeen = true;
    return 0;
}

} // namespace

XErrorsCaught::XErrorsCaught(Display* display)
    : m_display(display)
    , m_previous(reinterpret_cast<void (*)()>(XSetErrorHandler(noteError)))
{
    errorSeen = false;
}

XErrorsCaught::~XErrorsCaught()
{
    XSync(m_display, False);
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(m_previous));
}

bool XErrorsCaught::failed() const
{
    XSync(m_display, False);
    return errorSeen;
}

} // namespace zorvi
