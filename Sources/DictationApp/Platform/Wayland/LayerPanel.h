#pragma once

#include <QMetaObject>
#include <QRect>
#include <QRegion>

#include <memory>

class QWindow;

namespace zorvi {

// A window that floats above every other on a native Wayland desktop without
// ever taking the keyboard: its own surface given the overlay layer's role by
// the compositor's layer shell (zwlr_layer_shell_v1: sway and the other
// wlroots desktops, KWin), anchored to its output's top left corner and
// placed by its margins, with no keyboard interactivity. Qt leaves the
// surface of a window flagged Qt::BypassWindowManagerHint without a role of
// its own once `prepare` has told it so. Main thread only.
class LayerPanel {
public:
    // Whether the compositor WAYLAND_DISPLAY names offers the layer shell;
    // asked on a connection of its own, before the application object.
    static bool offered();
    // Tells Qt's Wayland platform to leave the surfaces of windows flagged
    // Qt::BypassWindowManagerHint to us; before the application object.
    static void prepare();
    // The application runs on Wayland and the layer shell is there to be bound.
    static bool available();

    // For a window flagged Qt::BypassWindowManagerHint; follows its showing,
    // its geometry and its hiding.
    explicit LayerPanel(QWindow& window);
    ~LayerPanel();
    LayerPanel(const LayerPanel&) = delete;
    LayerPanel& operator=(const LayerPanel&) = delete;

    // Call right after each show, before the event loop paints: gives the
    // window's new surface its role and waits for the compositor's first
    // configure, which must come before the surface's first picture.
    bool shown();
    // Call before each hide: the role goes before Qt destroys the surface.
    void hiding();
    // Where pointer input reaches the window (window coordinates); the rest
    // lets clicks through to the window below.
    void setInputRegion(const QRegion& region);

    // The role object and what the compositor said of it.
    struct State;

private:
    void place();

    QWindow& m_window;
    std::unique_ptr<State> m_state;
    QMetaObject::Connection m_geometryWatch[4];
};

} // namespace zorvi
