/*
 * Holds symbols as strings in SVG path syntax, where capital commands take absolute coordinates
 * and small ones are relative to the current point. Coordinates left over after a move draw lines.
 */
#pragma once

namespace zorvi::app {

// The path data of the indicator's small symbols, on the 24-unit grid.
namespace IndicatorGlyphs {

inline constexpr const char* wand = "M5 19 15.5 8.5M14 5v2M17.5 6.5l-1.4 1.4M19 10h-2M13.5 7.5l3 3";
// The first stroke runs from 6,6 by 12,12 to 18,18; the second goes from 18,6 straight to 6,18.
inline constexpr const char* cross = "M6 6l12 12M18 6 6 18";
inline constexpr const char* padlock = "M5.5 10.5h13v9.5h-13zM8.5 10.5V7.5a3.5 3.5 0 0 1 7 0v3";
inline constexpr const char* check = "m5 12.5 4.5 4.5L19 7.5";
inline constexpr const char* microphone
    = "M12 3a3 3 0 0 0-3 3v5a3 3 0 0 0 6 0V6a3 3 0 0 0-3-3zM5.5 11a6.5 6.5 0 0 0 13 0M12 17.5V21";
// The space ending the first literal matters: joined without it, "-1" and "3.4" would read as
// -13.4.
inline constexpr const char* microphoneOff
    = "M9 9v2a3 3 0 0 0 5.1 2.1M15 10V6a3 3 0 0 0-5.7-1.3M18.5 11a6.5 6.5 0 0 1-1 "
      "3.4M5.5 11a6.5 6.5 0 0 0 10 5.5M12 17.5V21M3.5 3.5l17 17";
// The last stroke is only 0.01 long and shows as a dot through its round caps; flat caps would all
// but lose it.
inline constexpr const char* warning = "M12 4 2.8 19.5h18.4zM12 10v4.2M12 17.2h.01";
// The circle takes two half arcs, since an arc ending where it starts draws nothing.
inline constexpr const char* clock = "M12 3.5a8.5 8.5 0 1 0 0 17 8.5 8.5 0 0 0 0-17zM12 7.5V12l3 2";
inline constexpr const char* headset
    = "M4 14v-2a8 8 0 0 1 16 0v2M4 14h3v6H5.5A1.5 1.5 0 0 1 4 18.5zM20 14h-3v6h1.5a1.5 1.5 0 0 0 "
      "1.5-1.5z";
inline constexpr const char* undo = "M9 14 4 9l5-5M4 9h10.5a5.5 5.5 0 0 1 0 11H11";
inline constexpr const char* clipboard
    = "M9 4.5h6v3H9zM7.5 6H6a1.5 1.5 0 0 0-1.5 1.5v11A1.5 1.5 0 0 0 6 20h12a1.5 1.5 0 0 0 "
      "1.5-1.5v-11A1.5 1.5 0 0 0 18 6h-1.5";
inline constexpr const char* star = "M12 3.8l2.5 5.1 5.6.8-4 3.9.9 5.6-5-2.6-5 2.6.9-5.6-4-3.9 5.6-.8z";
inline constexpr const char* textBox
    = "M5 4.5h14a2 2 0 0 1 2 2V15a2 2 0 0 1-2 2h-7l-4 3.2V17H5a2 2 0 0 1-2-2V6.5a2 2 0 0 1 "
      "2-2zM10 8h4M12 8v5.5M10 13.5h4";
inline constexpr const char* pencil = "M4 20h4L19 9l-4-4L4 16zM13.5 6.5l4 4";
inline constexpr const char* flame
    = "M12 3c1 3.5 5 5.5 5 10a5 5 0 0 1-10 0c0-2.5 1.5-4 2.5-5 0 2 1 3 2 3-.5-3 0-5.5.5-8z";
inline constexpr const char* trophy
    = "M7 4h10v5a5 5 0 0 1-10 0zM7 6H4.5a2.5 2.5 0 0 0 3 3M17 6h2.5a2.5 2.5 0 0 1-3 3M12 "
      "14v3M8.5 20h7";
inline constexpr const char* bolt = "M13 3 5 13.5h6L10 21l8-10.5h-6z";
inline constexpr const char* arrowRight = "M5 12h14M13 6l6 6-6 6";
// Mirrors `arrowRight` about x = 12, so 13 becomes 11.
inline constexpr const char* arrowLeft = "M19 12H5M11 6l-6 6 6 6";

} // namespace IndicatorGlyphs

} // namespace zorvi::app
