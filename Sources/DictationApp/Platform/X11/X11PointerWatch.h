#pragma once

#include "Platform/X11/PointerWatch.h"

#include <memory>

class QSocketNotifier;
struct _XDisplay;

namespace zorvi::app {

// Raw pointer motion and button presses (and, on demand, key presses) of the
// whole X session through the input extension's raw events on the root
// window, read on the main thread whenever the connection has something to
// read. No grab, no timer: nothing wakes the process while the pointer rests.
// Its own connection, so Qt's event handling never sees these events.
class X11PointerWatch final : public PointerWatch {
public:
    // None when the application does not run on X11 or the server's input
    // extension sends no raw events.
    static std::unique_ptr<X11PointerWatch> start(Callbacks callbacks);
    ~X11PointerWatch() override;
    X11PointerWatch(const X11PointerWatch&) = delete;
    X11PointerWatch& operator=(const X11PointerWatch&) = delete;

    void watchKeys(bool on) override;
    void watchMoves() override;

private:
    X11PointerWatch(_XDisplay* display, int opcode, Callbacks callbacks);
    void select();
    void drain();

    _XDisplay* m_display {nullptr};
    int m_opcode {-1};
    int m_escape {0};
    bool m_keys {false};
    bool m_moves {true};
    Callbacks m_callbacks;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace zorvi::app
