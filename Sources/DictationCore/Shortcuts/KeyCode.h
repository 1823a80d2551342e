#pragma once

namespace zorvi {

// Chords store Linux evdev key codes: the KEY_* values of the kernel's
// <linux/input-event-codes.h>, repeated here because the logic layer includes
// no platform header. Only the keys that the code names itself are listed;
// KeyCaps holds the display names of the rest.
namespace KeyCode {

inline constexpr int escape = 1; // KEY_ESC
inline constexpr int digit1 = 2; // KEY_1 … KEY_9 are 2 … 10, KEY_0 is 11
inline constexpr int digit2 = 3;
inline constexpr int digit3 = 4;
inline constexpr int digit4 = 5;
inline constexpr int digit5 = 6;
inline constexpr int digit6 = 7;
inline constexpr int backspace = 14; // KEY_BACKSPACE
inline constexpr int o = 24; // KEY_O
inline constexpr int enter = 28; // KEY_ENTER
inline constexpr int l = 38; // KEY_L
inline constexpr int leftCtrl = 29; // KEY_LEFTCTRL
inline constexpr int leftShift = 42; // KEY_LEFTSHIFT
inline constexpr int c = 46; // KEY_C
inline constexpr int v = 47; // KEY_V
inline constexpr int rightShift = 54; // KEY_RIGHTSHIFT
inline constexpr int leftAlt = 56; // KEY_LEFTALT
inline constexpr int space = 57; // KEY_SPACE
inline constexpr int capsLock = 58; // KEY_CAPSLOCK
inline constexpr int rightCtrl = 97; // KEY_RIGHTCTRL
inline constexpr int rightAlt = 100; // KEY_RIGHTALT
inline constexpr int insert = 110; // KEY_INSERT
inline constexpr int leftMeta = 125; // KEY_LEFTMETA (Super)
inline constexpr int rightMeta = 126; // KEY_RIGHTMETA
inline constexpr int fn = 464; // KEY_FN (0x1d0): most keyboards never send it

} // namespace KeyCode

} // namespace zorvi
