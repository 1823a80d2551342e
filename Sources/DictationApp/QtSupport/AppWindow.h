#pragma once

#include <QSize>

class QWidget;

namespace zorvi::app {

// The application's ordinary top-level windows (main and settings): the
// desktop's own decorations, titled "Zorvi" until the window names itself, made at a size and centred on
// the screen, never smaller than a minimum. Closing one only hides it; the
// next request brings back the same window with the same content.
namespace AppWindow {

// Makes `root` such a window (not shown yet).
void make(QWidget* root, QSize size, QSize minimum);
// The same for a small window of one size that can only be closed (sign-in, permissions).
void makeFixed(QWidget* root, QSize size);
// Shows the window, raises it and gives it the keyboard focus.
void bringForward(QWidget* window);

} // namespace AppWindow

} // namespace zorvi::app
