/*
 * Sets up top-level windows and brings them to the front. The fixed-size variant runs the ordinary
 * setup first and then narrows its flags and size.
 */
#include "QtSupport/AppWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zorvi::app::AppWindow {

void make(QWidget* root, QSize size, QSize minimum)
{
    root->setWindowFlags(Qt::Window);
    root->setWindowTitle(QStringLiteral("Zorvi"));
    // Closing hides: the window and its views stay for the next request.
    root->setAttribute(Qt::WA_DeleteOnClose, false);
    root->setMinimumSize(minimum);
    root->resize(size);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres by the requested size, without the frame: 800 by 600 around (960, 540) puts the
        // corner at (560, 240).
        root->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

void makeFixed(QWidget* root, QSize size)
{
    make(root, size, size);
    // Replaces the flags make set. Changing flags hides a widget, so this belongs before showing.
    root->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    root->setFixedSize(size);
}

void bringForward(QWidget* window)
{
    // Clears only the minimized bit, so a maximized window comes back maximized.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace zorvi::app::AppWindow
