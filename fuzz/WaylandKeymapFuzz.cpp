// The keyboard layout a Wayland compositor sends in XKB text: parsed, then
// asked for keys and extended with a spare key.
#include "Platform/Wayland/WaylandKeymap.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

// xkbcommon 1.5 leaks a few buffers of its own on some malformed keymaps;
// ours are still found.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libxkbcommon.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto keymap = zorvi::WaylandKeymap::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!keymap)
        return 0;
    keymap->modifierMask("Control");
    keymap->find(XKB_KEY_v, 1);
    if (const auto spare = keymap->withSpareKey(XKB_KEY_v))
        spare->find(XKB_KEY_V);
    return 0;
}
