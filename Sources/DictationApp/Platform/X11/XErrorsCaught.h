#pragma once

struct _XDisplay;

namespace zorvi {

// While it lives, an X error on any Xlib connection is noted instead of
// ending the process, as Xlib's default handler would: a window or device
// that went away between two requests must not end it. The handler is the
// process's one: keep the scope short.
class XErrorsCaught {
public:
    explicit XErrorsCaught(_XDisplay* display);
    // Waits for the answers to every request made so far, so their errors are
    // caught here; no round trip when the last request has its answer already.
    ~XErrorsCaught();
    XErrorsCaught(const XErrorsCaught&) = delete;
    XErrorsCaught& operator=(const XErrorsCaught&) = delete;

    // Whether a request made so far failed; waits for their answers first.
    bool failed() const;

private:
    _XDisplay* m_display;
    // Xlib's handler type names a struct this header cannot declare; the handler is kept as a plain function pointer.
    void (*m_previous)();
};

} // namespace zorvi
