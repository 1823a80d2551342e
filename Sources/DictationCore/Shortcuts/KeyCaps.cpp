/*
 * Looks keys up in one table that ties an evdev code, a code of the original desktop and a legend
 * together. Display names search it by the evdev code and fall back to a numbered text, so there
 * is something to show for a key without a row. Translation searches the other column and reports
 * an unknown code as empty. Both scans return the first match, so a code repeated within its
 * column would hide the later row.
 */
#include "Shortcuts/KeyCaps.h"

#include "Shortcuts/KeyCode.h"

#include <array>
#include <string_view>

namespace zorvi::KeyCaps {

namespace {

// One row per key; the name views a string literal, so it outlives any lookup.
struct NamedKey {
    int keyCode; // evdev, <linux/input-event-codes.h>
    int virtualKeyCode; // the same key on the original desktop
    std::string_view name;
};

// Names follow the legends of a PC keyboard.
constexpr auto namedKeys = std::to_array<NamedKey>({
    {30, 0, "A"},
    {48, 11, "B"},
    {46, 8, "C"},
    {32, 2, "D"},
    {18, 14, "E"},
    {33, 3, "F"},
    {34, 5, "G"},
    {35, 4, "H"},
    {23, 34, "I"},
    {36, 38, "J"},
    {37, 40, "K"},
    {38, 37, "L"},
    {50, 46, "M"},
    {49, 45, "N"},
    {24, 31, "O"},
    {25, 35, "P"},
    {16, 12, "Q"},
    {19, 15, "R"},
    {31, 1, "S"},
    {20, 17, "T"},
    {22, 32, "U"},
    {47, 9, "V"},
    {17, 13, "W"},
    {45, 7, "X"},
    {21, 16, "Y"},
    {44, 6, "Z"},
    {11, 29, "0"},
    {2, 18, "1"},
    {3, 19, "2"},
    {4, 20, "3"},
    {5, 21, "4"},
    {6, 23, "5"},
    {7, 22, "6"},
    {8, 26, "7"},
    {9, 28, "8"},
    {10, 25, "9"},
    {12, 27, "-"},
    {13, 24, "="},
    {26, 33, "["},
    {27, 30, "]"},
    {43, 42, "\\"},
    {39, 41, ";"},
    {40, 39, "'"},
    {51, 43, ","},
    {52, 47, "."},
    {53, 44, "/"},
    {41, 50, "`"},
    {57, 49, "Space"},
    {1, 53, "esc"},
    {28, 36, "enter"},
    {15, 48, "tab"},
    {14, 51, "backspace"},
    {111, 117, "delete"},
    {102, 115, "home"},
    {107, 119, "end"},
    {104, 116, "page up"},
    {109, 121, "page down"},
    {105, 123, "←"},
    {106, 124, "→"},
    {108, 125, "↓"},
    {103, 126, "↑"},
    {59, 122, "F1"},
    {60, 120, "F2"},
    {61, 99, "F3"},
    {62, 118, "F4"},
    {63, 96, "F5"},
    {64, 97, "F6"},
    {65, 98, "F7"},
    {66, 100, "F8"},
    {67, 101, "F9"},
    {68, 109, "F10"},
    {87, 103, "F11"},
    {88, 111, "F12"},
});

// Null for a code without a row, such as left Ctrl's 29, so the caller must test the pointer
// before use.
constexpr const NamedKey* find(int keyCode)
{
    for (const NamedKey& key : namedKeys) {
        if (key.keyCode == keyCode)
            return &key;
    }
    return nullptr;
}

// Constexpr so that the assertions below can run it while compiling. Zero is a real input here: it
// belongs to A and gives 30, so a result or an argument can't be judged missing by comparing it
// with 0.
constexpr std::optional<int> translate(int virtualKeyCode)
{
    for (const NamedKey& key : namedKeys) {
        if (key.virtualKeyCode == virtualKeyCode)
            return key.keyCode;
    }
    return std::nullopt;
}

// The keys that presets and the transforms row name by their original codes.
static_assert(translate(49) == KeyCode::space && translate(53) == KeyCode::escape && translate(36) == KeyCode::enter);
static_assert(translate(9) == KeyCode::v && translate(8) == KeyCode::c && translate(31) == KeyCode::o);
// The original codes do not follow the digits' order (5 is 23, 6 is 22), so they have to come from
// the table and not from an offset.
static_assert(translate(18) == KeyCode::digit1 && translate(19) == KeyCode::digit2 && translate(20) == KeyCode::digit3
    && translate(21) == KeyCode::digit4 && translate(23) == KeyCode::digit5);

} // namespace

std::string name(int keyCode)
{
    if (const NamedKey* key = find(keyCode))
        return std::string(key->name);
    // Code 30 finds the row for "A"; 183 has no row and becomes "Key 183".
    return "Key " + std::to_string(keyCode);
}

std::string mouseButtonName(int button)
{
    switch (button) {
    case 1:
        return "Left click";
    case 2:
        return "Right click";
    case 3:
        return "Middle click";
    default:
        // Takes numbers outside the bindable range too: 4 gives "Mouse 4" and 0 gives "Mouse 0".
        return "Mouse " + std::to_string(button);
    }
}

std::optional<int> fromVirtualKeyCode(int virtualKeyCode)
{
    return translate(virtualKeyCode);
}

} // namespace zorvi::KeyCaps
