#pragma once

#include <string>
#include <string_view>

namespace zorvi {

// A log line as it may be written: every control character (C0, DEL, C1, the
// Unicode line and paragraph separators) and every byte that is not UTF-8 is
// shown as an escape, so no value from outside can start a line of its own or
// drive the terminal the log is read in.
std::string logLine(std::string_view text);

// Whether `logLine(text)` would differ from `text`.
bool needsLogEscapes(std::string_view text);

} // namespace zorvi
