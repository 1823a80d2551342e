#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct xkb_keymap;

namespace zorvi {

// A keyboard layout in the XKB text form that a Wayland compositor hands its
// clients, read with xkbcommon: which key, in which layout of the keymap and
// with which modifiers, gives a symbol. Plain C++ (no Qt): the text comes
// from another process and is fuzzed.
class WaylandKeymap {
public:
    // Compositors send a few tens of kilobytes; anything far larger is refused.
    static constexpr std::size_t maxTextSize {4U << 20U};

    // The key that gives a symbol.
    struct Stroke {
        // Linux input key code (the XKB key code less 8), as the virtual keyboard sends it.
        std::uint32_t evdevKeyCode {0};
        // The layout (XKB group) it is in.
        std::uint32_t layout {0};
        // The modifiers that select its level (Shift for a capital), as an XKB mask.
        std::uint32_t levelModifiers {0};

        bool operator==(const Stroke&) const = default;
    };

    // Nothing when the text is no complete keymap. It is read without the
    // system's XKB files: a compositor's keymap includes nothing.
    static std::optional<WaylandKeymap> parse(std::string_view text);
    // The layout the machine's XKB defaults describe ("us" unless the
    // XKB_DEFAULT_* variables say otherwise), for a seat that has no keyboard yet.
    static std::optional<WaylandKeymap> systemDefault();

    // Where a US keyboard has the symbols we press (V, C, Return, BackSpace,
    // Insert), as Linux input key codes: the key of last resort.
    static std::optional<std::uint32_t> usKey(std::uint32_t keysym);

    // The keymap's text as it came, to hand on unchanged.
    const std::string& text() const { return m_text; }
    std::uint32_t layoutCount() const;
    // The mask of a named XKB modifier ("Control", "Shift", "Mod1" for Alt,
    // "Mod4" for Super); 0 when the keymap has none of that name.
    std::uint32_t modifierMask(const char* name) const;
    // The key that gives `keysym`, looked for in `preferredLayout` first and
    // then in the keymap's other layouts, at the lowest level that has it.
    std::optional<Stroke> find(std::uint32_t keysym, std::uint32_t preferredLayout = 0) const;

    // The same keymap with one more key, on a key code the keymap leaves
    // free, that gives `keysym` (and its capital on the shifted level) in
    // every layout: for a symbol the layout lacks, so that everything else
    // stays the user's. Nothing when no key code is free.
    std::optional<WaylandKeymap> withSpareKey(std::uint32_t keysym) const;

private:
    WaylandKeymap(std::shared_ptr<xkb_keymap> keymap, std::string text);

    std::shared_ptr<xkb_keymap> m_keymap;
    std::string m_text;
};

} // namespace zorvi
