/*
 * Opens a connection of its own for one query and closes it on every return. Each answer feeds the
 * next request: the default screen's number names the selection, the selection's owner is the
 * window to ask, and that window's property holds the colour. Each reply is waited for, so a call
 * costs several round trips, and a failure at any step gives no colour.
 */
#include "Platform/X11/X11TrayColors.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace zorvi::X11TrayColors {

namespace {

// xcb allocates replies with malloc and leaves them to the caller, so they need free, not delete.
template <typename Reply> using Freed = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atomNamed(xcb_connection_t* connection, const std::string& name)
{
    const Freed<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr),
        &std::free);
    // A failed request has a null reply and counts as an unknown name.
    return reply ? reply->atom : xcb_atom_t {XCB_ATOM_NONE};
}

} // namespace

std::optional<Rgb> foreground()
{
    int screen = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, &screen), &xcb_disconnect);
    // xcb_connect gives an object even when it fails, so a null check would miss the failure.
    if (xcb_connection_has_error(connection.get()))
        return std::nullopt;
    // Asked only when they exist: a desktop without a tray has neither.
    const xcb_atom_t selection = atomNamed(connection.get(), "_NET_SYSTEM_TRAY_S" + std::to_string(screen));
    const xcb_atom_t colors = atomNamed(connection.get(), "_NET_SYSTEM_TRAY_COLORS");
    if (selection == XCB_ATOM_NONE || colors == XCB_ATOM_NONE)
        return std::nullopt;
    const Freed<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection.get(), xcb_get_selection_owner(connection.get(), selection), nullptr),
        &std::free);
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return std::nullopt;
    // Twelve numbers: foreground, error, warning and success, three channels each.
    const Freed<xcb_get_property_reply_t> property(
        xcb_get_property_reply(connection.get(),
            xcb_get_property(connection.get(), 0, owner->owner, colors, XCB_ATOM_CARDINAL, 0, 12), nullptr),
        &std::free);
    // The length counts 32-bit items here; a shorter property is refused before its values are
    // read.
    if (!property || property->format != 32 || property->value_len < 12)
        return std::nullopt;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
    return Rgb {static_cast<std::uint16_t>(values[0]), static_cast<std::uint16_t>(values[1]),
        static_cast<std::uint16_t>(values[2])};
}

} // namespace zorvi::X11TrayColors
