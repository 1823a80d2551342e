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

namespace {

// Waits for the answers to the requests not yet answered: none when the last
// request made already has its answer (a reply, an error or a sync's), and
// the round trip a sync costs is saved.
void awaitOutstandingAnswers(Display* display)
{
    if (LastKnownRequestProcessed(display) + 1 != NextRequest(display))
        XSync(display, False);
}

} // namespace

XErrorsCaught::~XErrorsCaught()
{
    awaitOutstandingAnswers(m_display);
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(m_previous));
}

bool XErrorsCaught::failed() const
{
    awaitOutstandingAnswers(m_display);
    return errorSeen;
}

} // namespace zorvi
