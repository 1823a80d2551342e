#pragma once

#include <QColor>

namespace zorvi::app {

// The indicator's fixed colours, the same in the light and the dark
// appearance: its pills are dark in both.
namespace Ink {

QColor text();
QColor label();
QColor muted();
QColor accent();
QColor accentText();
QColor accentSoft();
QColor rec();
QColor control();
QColor controlStrong();
// The voice wave's marks and their pale halo.
QColor waveInk();
QColor waveSurface();
// White or black at an opacity, as the pills' lines and fills use them.
QColor white(double opacity);
QColor black(double opacity);

} // namespace Ink

} // namespace zorvi::app
