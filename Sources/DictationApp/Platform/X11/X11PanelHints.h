#pragma once

#include <QList>
#include <QRect>
#include <QWindow>

namespace zorvi {

// What the X server and the window manager must know of a panel that floats
// above every window without ever taking the keyboard: the EWMH type and
// state hints, and the input region that lets clicks outside its controls
// fall through to the window below. Each call does nothing when the
// application does not run on X11 (the offscreen platform, a native Wayland
// session). Main thread only.
namespace X11PanelHints {

// Whether the application talks to an X server.
bool available();

// Marks the window as a notification that sits above all others, on every
// workspace, and stays out of the taskbar and the pager. Call once the native
// window exists; before it is mapped the window manager reads the hints on
// mapping, afterwards they are also asked for by client messages.
void markFloating(QWindow& window);

// Limits where the window takes pointer input to `region` (rectangles in the
// window's device-independent coordinates). Without a compositing manager a
// translucent window would paint its empty parts black, so then the visible
// shape is limited to `visible` as well.
void setInputRegion(QWindow& window, const QList<QRect>& region, const QList<QRect>& visible);

// Whether a compositing manager runs on the window's screen.
bool compositing();

} // namespace X11PanelHints

} // namespace zorvi
