/*
 * Gives a Qt window's Wayland surface the layer shell's overlay role and keeps its size and
 * margins in step with the window. The shell is bound once on Qt's connection with a private event
 * queue; shown creates the role object and reads that queue until the compositor answers, place
 * sends geometry changes, and hiding takes the role away. Before Qt starts, offered asks on a
 * separate connection and prepare sets the variable that available later checks.
 */
#include "Platform/Wayland/LayerPanel.h"

// The protocol's C header names a parameter "namespace".
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
// The keyword is renamed only while the C header is read, and must be restored before the C++
// below opens its own namespaces.
#define namespace layerNamespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zorvi {

namespace {

constexpr const char* layerShellName = "zwlr_layer_shell_v1";
// The env variable that makes Qt's Wayland platform give no shell surface to
// windows flagged Qt::BypassWindowManagerHint.
constexpr const char* bypassVariable = "QT_WAYLAND_USE_BYPASSWINDOWMANAGERHINT";

void noGlobalRemoved(void*, wl_registry*, uint32_t)
{ }

void noteOffered(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    if (std::strcmp(interface, layerShellName) == 0)
        *static_cast<bool*>(data) = true;
}

// Null on platforms other than Wayland, such as xcb, which callers take as having no display or
// surface.
QPlatformNativeInterface* native()
{
    return QGuiApplication::platformName() == QLatin1String("wayland") ? QGuiApplication::platformNativeInterface()
                                                                       : nullptr;
}

wl_display* qtDisplay()
{
    QPlatformNativeInterface* interface = native();
    return interface ? static_cast<wl_display*>(interface->nativeResourceForIntegration("wl_display")) : nullptr;
}

// The layer shell bound on Qt's own connection, whose surfaces it gives roles
// to, on an event queue of ours that Qt never dispatches: its configures are
// read only while we wait for them.
struct Shell {
    wl_event_queue* queue {nullptr};
    zwlr_layer_shell_v1* shell {nullptr};
};

void bindShell(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto* shell = static_cast<Shell*>(data);
    // Binding above the advertised version is a protocol error, so the smaller number is taken: an
    // advertised 5 is bound as 4, an advertised 3 as 3.
    if (std::strcmp(interface, layerShellName) == 0 && !shell->shell)
        shell->shell = static_cast<zwlr_layer_shell_v1*>(
            wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, std::min<uint32_t>(version, 4)));
}

const Shell& sharedShell()
{
    // Bound once for the process, on the connection that lives as long as the application.
    static const Shell shell = [] {
        Shell bound;
        wl_display* display = qtDisplay();
        if (!display)
            return bound;
        bound.queue = wl_display_create_queue(display);
        // The queue is set on a wrapper so that the registry is born on it, leaving no moment in
        // which Qt could dispatch its events. The shell inherits the queue from the registry, and
        // the layer surfaces from the shell.
        auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), bound.queue);
        wl_registry* registry = wl_display_get_registry(wrapped);
        wl_proxy_wrapper_destroy(wrapped);
        static const wl_registry_listener listener {bindShell, noGlobalRemoved};
        wl_registry_add_listener(registry, &listener, &bound);
        // Runs bindShell for the globals announced. The listener's data is a local, which is fine
        // as the registry is destroyed before it goes. A shell not found here stays null for the
        // rest of the process.
        wl_display_roundtrip_queue(display, bound.queue);
        wl_registry_destroy(registry);
        return bound;
    }();
    return shell;
}

} // namespace

struct LayerPanel::State {
    zwlr_layer_surface_v1* surface {nullptr};
    // Set by each configure; place resets it before waiting for the next one.
    bool configured {false};
    bool closed {false};
};

namespace {

void configured(void* data, zwlr_layer_surface_v1* surface, uint32_t serial, uint32_t, uint32_t)
{
    // The compositor matches the answer to its configure by the serial. The size it suggests is
    // ignored, as the window's own geometry decides.
    zwlr_layer_surface_v1_ack_configure(surface, serial);
    static_cast<LayerPanel::State*>(data)->configured = true;
}

void closed(void* data, zwlr_layer_surface_v1*)
{
    static_cast<LayerPanel::State*>(data)->closed = true;
}

const zwlr_layer_surface_v1_listener surfaceListener {configured, closed};

} // namespace

bool LayerPanel::offered()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    bool found = false;
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener listener {noteOffered, noGlobalRemoved};
    wl_registry_add_listener(registry, &listener, &found);
    // The globals are announced before this round trip ends, so found is final afterwards.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return found;
}

void LayerPanel::prepare()
{
    ::setenv(bypassVariable, "1", 1);
}

bool LayerPanel::available()
{
    // The variable is tested first: without it the shell is not even bound here.
    return qEnvironmentVariableIsSet(bypassVariable) && sharedShell().shell != nullptr;
}

LayerPanel::LayerPanel(QWindow& window)
    : m_window(window)
    , m_state(std::make_unique<State>())
{
    // These connections have no receiver object to end them, so the destructor must disconnect
    // them before the captured panel is gone. While there is no role object, place returns at
    // once.
    const auto follow = [this] { place(); };
    m_geometryWatch[0] = QObject::connect(&window, &QWindow::xChanged, follow);
    m_geometryWatch[1] = QObject::connect(&window, &QWindow::yChanged, follow);
    m_geometryWatch[2] = QObject::connect(&window, &QWindow::widthChanged, follow);
    m_geometryWatch[3] = QObject::connect(&window, &QWindow::heightChanged, follow);
}

LayerPanel::~LayerPanel()
{
    for (const QMetaObject::Connection& watch : m_geometryWatch)
        QObject::disconnect(watch);
    hiding();
}

bool LayerPanel::shown()
{
    // A role left from an earlier show is destroyed first, which also ends events that point at
    // the old State.
    hiding();
    const Shell& shell = sharedShell();
    QPlatformNativeInterface* interface = native();
    if (!shell.shell || !interface)
        return false;
    auto* surface = static_cast<wl_surface*>(interface->nativeResourceForWindow("surface", &m_window));
    if (!surface)
        return false;
    auto* output = m_window.screen()
        ? static_cast<wl_output*>(interface->nativeResourceForScreen("output", m_window.screen()))
        : nullptr;
    // Starts with both flags false, so that an answer to an earlier show cannot end the wait
    // below.
    m_state = std::make_unique<State>();
    // A null output leaves the choice of output to the compositor.
    m_state->surface = zwlr_layer_shell_v1_get_layer_surface(
        shell.shell, surface, output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "zorvi-indicator");
    zwlr_layer_surface_v1_add_listener(m_state->surface, &surfaceListener, m_state.get());
    zwlr_layer_surface_v1_set_anchor(
        m_state->surface, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    // Placed from the output's corner, whatever zones panels keep for themselves.
    zwlr_layer_surface_v1_set_exclusive_zone(m_state->surface, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(m_state->surface, 0);
    // The commit in place carries the initial state, to which the compositor answers with the
    // first configure. As configured is still false, place does not wait itself.
    place();
    // The first picture may come only after the first configure is acknowledged.
    wl_display* display = qtDisplay();
    // Ends on a configure, on closed or on a connection error (a negative result); only the first
    // gives true.
    while (!m_state->configured && !m_state->closed && wl_display_roundtrip_queue(display, shell.queue) >= 0) { }
    return m_state->configured;
}

void LayerPanel::hiding()
{
    if (m_state && m_state->surface) {
        zwlr_layer_surface_v1_destroy(m_state->surface);
        m_state->surface = nullptr;
    }
}

void LayerPanel::place()
{
    if (!m_state || !m_state->surface)
        return;
    const QRect frame = m_window.geometry();
    const QPoint corner = m_window.screen() ? m_window.screen()->geometry().topLeft() : QPoint();
    // A size of 0 is a protocol error on an axis without both edges anchored, and only top and
    // left are, so an empty window is sent as 1 by 1.
    zwlr_layer_surface_v1_set_size(m_state->surface, static_cast<uint32_t>(std::max(frame.width(), 1)),
        static_cast<uint32_t>(std::max(frame.height(), 1)));
    // Window geometry is in desktop coordinates, margins count from the output's corner: x 2000 on
    // a screen that begins at 1920 gives a left margin of 80.
    zwlr_layer_surface_v1_set_margin(m_state->surface, frame.y() - corner.y(), 0, 0, frame.x() - corner.x());
    QPlatformNativeInterface* interface = native();
    // Size, margins and the other role settings are pending state that takes effect with the
    // surface's commit.
    if (auto* surface
        = interface ? static_cast<wl_surface*>(interface->nativeResourceForWindow("surface", &m_window)) : nullptr)
        wl_surface_commit(surface);
    // A new size is configured again: acknowledged before the next picture.
    if (m_state->configured) {
        // Reached only after a first configure; until then the waiting is left to the loop in
        // shown.
        m_state->configured = false;
        wl_display_roundtrip_queue(qtDisplay(), sharedShell().queue);
    }
}

void LayerPanel::setInputRegion(const QRegion& region)
{
    // Qt's Wayland window takes its mask as the surface's input region, and keeps it across hiding.
    m_window.setMask(region);
}

} // namespace zorvi
