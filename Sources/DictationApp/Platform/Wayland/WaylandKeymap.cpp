#include "Platform/Wayland/WaylandKeymap.h"

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace zorvi {

namespace {

// The key codes of the Linux input layer sit 8 below XKB's.
constexpr xkb_keycode_t evdevOffset = 8;

std::shared_ptr<xkb_context> newContext(xkb_context_flags flags)
{
    return {xkb_context_new(flags), &xkb_context_unref};
}

// The fewest modifiers that select `level` of the key in `layout`; nothing
// when no mask does.
std::optional<xkb_mod_mask_t> levelMask(
    xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout, xkb_level_index_t level)
{
    std::vector<xkb_mod_mask_t> masks(16);
    const std::size_t count = xkb_keymap_key_get_mods_for_level(keymap, key, layout, level, masks.data(), masks.size());
    if (count == 0)
        return level == 0 ? std::optional<xkb_mod_mask_t>(0) : std::nullopt;
    std::optional<xkb_mod_mask_t> best;
    for (std::size_t index = 0; index < count; ++index) {
        if (!best || __builtin_popcount(masks[index]) < __builtin_popcount(*best))
            best = masks[index];
    }
    return best;
}

// Inserts `line` as the last line of the section that starts with `section`;
// false when the text has no such section.
bool appendToSection(std::string& text, std::string_view section, const std::string& line)
{
    const auto start = text.find(section);
    if (start == std::string::npos)
        return false;
    const auto end = text.find("\n};", start);
    if (end == std::string::npos)
        return false;
    text.insert(end + 1, line);
    return true;
}

std::string keysymName(xkb_keysym_t keysym)
{
    std::array<char, 64> name {};
    const int length = xkb_keysym_get_name(keysym, name.data(), name.size());
    return length > 0 ? std::string(name.data()) : std::string();
}

// Whether a list in the text has an empty element ("{ , [", "[ a, , b ]"):
// the library's reader writes through a null pointer on one. A keymap the
// library wrote itself, as compositors send theirs, never has one; quoted
// names and comments are skipped.
bool hasEmptyListElement(std::string_view text)
{
    char previous = 0; // the last character outside quotes and comments that is no space
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            const auto close = text.find('"', at + 1);
            if (close == std::string_view::npos)
                return false;
            at = close;
            previous = '"';
            continue;
        }
        if (c == '#' || (c == '/' && at + 1 < text.size() && text[at + 1] == '/')) {
            const auto end = text.find('\n', at);
            if (end == std::string_view::npos)
                return false;
            at = end;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        if (c == ',' && (previous == '{' || previous == '[' || previous == ','))
            return true;
        previous = c;
    }
    return false;
}

} // namespace

WaylandKeymap::WaylandKeymap(std::shared_ptr<xkb_keymap> keymap, std::string text)
    : m_keymap(std::move(keymap))
    , m_text(std::move(text))
{ }

std::optional<WaylandKeymap> WaylandKeymap::parse(std::string_view text)
{
    // The text often arrives with its terminating zero.
    if (const auto end = text.find('\0'); end != std::string_view::npos)
        text = text.substr(0, end);
    if (text.empty() || text.size() > maxTextSize || hasEmptyListElement(text))
        return std::nullopt;
    const auto context = newContext(
        static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!context)
        return std::nullopt;
    xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
    std::string owned(text);
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(
        context.get(), owned.data(), owned.size(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return std::nullopt;
    return WaylandKeymap({keymap, &xkb_keymap_unref}, std::move(owned));
}

std::optional<WaylandKeymap> WaylandKeymap::systemDefault()
{
    const auto context = newContext(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return std::nullopt;
    xkb_keymap* keymap = xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return std::nullopt;
    std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
    if (!text) {
        xkb_keymap_unref(keymap);
        return std::nullopt;
    }
    return WaylandKeymap({keymap, &xkb_keymap_unref}, std::string(text.get()));
}

std::uint32_t WaylandKeymap::layoutCount() const
{
    return xkb_keymap_num_layouts(m_keymap.get());
}

std::uint32_t WaylandKeymap::modifierMask(const char* name) const
{
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(m_keymap.get(), name);
    if (index == XKB_MOD_INVALID || index >= 32)
        return 0;
    return std::uint32_t {1} << index;
}

std::optional<WaylandKeymap::Stroke> WaylandKeymap::find(std::uint32_t keysym, std::uint32_t preferredLayout) const
{
    xkb_keymap* keymap = m_keymap.get();
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts(keymap);
    std::vector<xkb_layout_index_t> order;
    if (preferredLayout < layouts)
        order.push_back(preferredLayout);
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
        if (layout != preferredLayout)
            order.push_back(layout);
    }
    const xkb_keycode_t first = xkb_keymap_min_keycode(keymap);
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
    for (const xkb_layout_index_t layout : order) {
        // The lowest level wins over a lower key code: 'v' plain rather than
        // through some level-three key further along.
        for (xkb_level_index_t level = 0; level < 8; ++level) {
            for (xkb_keycode_t key = std::max(first, evdevOffset); key <= last && key != 0; ++key) {
                if (level >= xkb_keymap_num_levels_for_key(keymap, key, layout))
                    continue;
                const xkb_keysym_t* symbols = nullptr;
                const int count = xkb_keymap_key_get_syms_by_level(keymap, key, layout, level, &symbols);
                // A level that gives several symbols at once is no single key stroke.
                if (count != 1 || symbols[0] != keysym)
                    continue;
                const auto mask = levelMask(keymap, key, layout, level);
                if (!mask)
                    continue;
                return Stroke {key - evdevOffset, layout, *mask};
            }
        }
    }
    return std::nullopt;
}

std::optional<WaylandKeymap> WaylandKeymap::withSpareKey(std::uint32_t keysym) const
{
    xkb_keymap* keymap = m_keymap.get();
    std::optional<xkb_keycode_t> spare;
    // From the top of X's range first: the low key codes are the keyboard's
    // own, and X clients under XWayland know key codes up to 255 only.
    const xkb_keycode_t first = std::max(xkb_keymap_min_keycode(keymap), evdevOffset);
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
    for (const xkb_keycode_t top : {std::min<xkb_keycode_t>(last, 255), last}) {
        for (xkb_keycode_t key = top; key >= first && !spare; --key) {
            if (!xkb_keymap_key_get_name(keymap, key))
                spare = key;
        }
    }
    const std::string lower = keysymName(xkb_keysym_to_lower(keysym));
    const std::string upper = keysymName(xkb_keysym_to_upper(keysym));
    if (!spare || lower.empty() || upper.empty())
        return std::nullopt;
    std::string text = m_text;
    const std::string name = "<ZSPR>";
    if (!appendToSection(text, "xkb_keycodes", "\t" + name + " = " + std::to_string(*spare) + ";\n")
        || !appendToSection(text, "xkb_symbols", "\tkey " + name + " { [ " + lower + ", " + upper + " ] };\n"))
        return std::nullopt;
    return parse(text);
}

std::optional<std::uint32_t> WaylandKeymap::usKey(std::uint32_t keysym)
{
    switch (keysym) {
    case XKB_KEY_v:
        return 47;
    case XKB_KEY_c:
        return 46;
    case XKB_KEY_Return:
        return 28;
    case XKB_KEY_BackSpace:
        return 14;
    case XKB_KEY_Insert:
        return 110;
    default:
        return std::nullopt;
    }
}

} // namespace zorvi
