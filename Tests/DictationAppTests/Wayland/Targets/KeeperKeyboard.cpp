// The user's own keyboard on a headless compositor, which has none: a virtual
// keyboard with the XKB layout named by the arguments (LAYOUT [VARIANT]),
// made the seat's keyboard, so that the seat has one and its clients are
// given that layout. Prints "ready" once the compositor handled it, then
// reads lines from its standard input until it closes or it is ended:
// "press CODE" and "release CODE" (a key's evdev code) act as the user's
// hands on that key, and each is answered "done" once the compositor has it.
#include <virtual-keyboard-unstable-v1-client-protocol.h>
#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

wl_seat* seat = nullptr;
zwp_virtual_keyboard_manager_v1* manager = nullptr;

void global(void*, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}

void globalRemove(void*, wl_registry*, std::uint32_t)
{ }

const wl_registry_listener registryListener {global, globalRemove};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LAYOUT [VARIANT]\n", argv[0]);
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "keeper-keyboard: no Wayland compositor\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!seat || !manager) {
        std::fprintf(stderr, "keeper-keyboard: the compositor offers no seat or no virtual keyboard\n");
        return 1;
    }
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names {nullptr, nullptr, argv[1], argc > 2 ? argv[2] : nullptr, nullptr};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) {
        std::fprintf(stderr, "keeper-keyboard: no layout %s\n", argv[1]);
        return 1;
    }
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const std::size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("keeper-keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != static_cast<ssize_t>(size)) {
        std::fprintf(stderr, "keeper-keyboard: cannot hand the keymap over\n");
        return 1;
    }
    zwp_virtual_keyboard_v1* keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
    wl_display_roundtrip(display);
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(size));
    // A change of modifiers makes it the keyboard the seat's clients follow:
    // num lock on and off, which nobody has the focus to see.
    const xkb_mod_index_t numLock = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_NUM);
    zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, numLock < 32 ? 1U << numLock : 0, 0);
    zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
    zwp_virtual_keyboard_v1_key(keyboard, 0, 194, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(keyboard, 1, 194, WL_KEYBOARD_KEY_STATE_RELEASED);
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);
    xkb_state* state = xkb_state_new(keymap);
    std::uint32_t time = 2;
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        unsigned code = 0;
        char verb[16] {};
        if (std::sscanf(line, "%15s %u", verb, &code) != 2)
            continue;
        const bool press = std::strcmp(verb, "press") == 0;
        if (!press && std::strcmp(verb, "release") != 0)
            continue;
        zwp_virtual_keyboard_v1_key(
            keyboard, time++, code, press ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        // A virtual keyboard's modifiers are what its client says they are,
        // as a physical keyboard's follow its keys.
        xkb_state_update_key(state, code + 8, press ? XKB_KEY_DOWN : XKB_KEY_UP);
        zwp_virtual_keyboard_v1_modifiers(keyboard, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
            xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
            xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
            xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
        wl_display_roundtrip(display);
        std::printf("done\n");
        std::fflush(stdout);
    }
    // Everything released before the connection goes, so that a leak
    // checker run over this program finds nothing it kept.
    xkb_state_unref(state);
    zwp_virtual_keyboard_v1_destroy(keyboard);
    zwp_virtual_keyboard_manager_v1_destroy(manager);
    wl_seat_destroy(seat);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    close(fd);
    std::free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return 0;
}
