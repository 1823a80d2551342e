#pragma once

#include <QFont>

namespace zorvi::app {

// The face of formatted snippet text: Readex Pro at the size, semibold for
// bold; italic is a slant of the same face, which has no italic of its own.
namespace RichFonts {

QFont font(double size, bool bold, bool italic);

} // namespace RichFonts

} // namespace zorvi::app
