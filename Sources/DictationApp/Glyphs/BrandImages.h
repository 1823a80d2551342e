#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

namespace zorvi::app {

// The application icon and the tray images as named pictures, for the
// snapshot mode's "app-icon" and "menu-bar" groups.
namespace BrandImages {

struct Picture {
    // The file name, e.g. "menubar-idle-light@2x.png".
    QString fileName;
    QImage image;
};

// How one panel appearance shows the tray image.
struct PanelLook {
    // "light" or "dark", as it appears in the file names.
    QString word;
    QColor background;
    QColor mark;

    // A light grey panel (white level 0.93) with a black mark, and a dark one
    // (0.16) with a white mark.
    static PanelLook light();
    static PanelLook dark();
};

// "app-icon.png": the application icon at 1024 pixels; none when it cannot be drawn.
std::vector<Picture> appIcon();

// "menubar-<variant>-<look>@<scale>x.png" for the variants idle, recording-quiet
// (level 0), recording-loud (level 0.8) and problem, each on every look at
// scales 1, 2 and 8 (18, 36 and 144 pixels), the mark over the panel's colour.
std::vector<Picture> menuBar(const std::vector<PanelLook>& looks = {PanelLook::light(), PanelLook::dark()});

} // namespace BrandImages

} // namespace zorvi::app
