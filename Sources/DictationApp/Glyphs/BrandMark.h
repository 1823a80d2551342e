#pragma once

#include "Glyphs/IconSetWrite.h"

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace zorvi::app {

// The product's mark, a face of rounded bars, drawn as the tray image (which
// follows the dictation state and, while recording, the microphone level) and
// as the application icon: a rounded square with a warm gradient, in any pixel
// size and as the icon files a Linux desktop installs. Nothing comes from an
// image resource; everything is drawn from the coordinates below.
namespace BrandMark {

enum class IconState { idle, recording, problem };

// A bar in design units, measured from the mark's centre with y down; drawn as
// a rounded rectangle whose corner radius is half its smaller side.
struct Bar {
    double x {0};
    double y {0};
    double width {0};
    double height {0};
};

// Two eyes and five mouth elements.
struct Shape {
    std::array<Bar, 2> eyes;
    std::array<Bar, 5> mouth;
};

// The speaking face, and the face shown on a problem (its mouth an arc of
// dots, highest in the middle).
const Shape& talking();
const Shape& sad();

// Where a bar lands at `scale` units per design unit around `centre` (y
// down). An eye keeps its height; a mouth element is max(width, mouthFactor ×
// height) high.
enum class BarRole { eye, mouth };
QRectF barRect(const Bar& bar, BarRole role, double scale, QPointF centre, double mouthFactor = 1);

// How tall the recording image's mouth bars grow with the microphone level:
// 0.35 + 0.85 × the level clamped to 0…1 (a level that is no number counts as 0).
double levelFactor(float level);

// The tray image, an 18 × 18 square rendered at `pixels` on a side: idle and
// problem draw only the face in `ink` on transparent; recording fills a
// rounded square in `ink` and cuts the face out of it, its mouth bars
// following `level`. Linux trays do not tint images, so `ink` is the panel's
// foreground colour (dark on a light panel, light on a dark one).
QImage menuBarImage(IconState state, float level, const QColor& ink, int pixels = 18);
// The tray image for a panel that names no colours: a light face with a dark
// rim, which stands out on light and dark panels alike; recording fills a light
// rounded square with a dark rim and draws the face in the rim's colour.
QImage menuBarImageForAnyPanel(IconState state, float level, int pixels = 18);
// The tray image at the sizes panels ask for (16 to 64 pixels), in `ink` or,
// without one, for any panel. Needs the GUI application.
QIcon menuBarIcon(IconState state, float level, const std::optional<QColor>& ink);

// The largest icon drawn: beyond it the bitmap alone would take hundreds of megabytes.
constexpr int maxIconPixels = 8192;

// The application icon as a square sRGB bitmap `pixels` on a side; a null
// image when the size is not between 1 and maxIconPixels or the bitmap cannot
// be made. Outside the tile everything is transparent.
QImage appIconBitmap(int pixels);
// The same as PNG data, or nothing when it cannot be drawn or encoded.
std::optional<QByteArray> appIconPNG(int pixels);
// The icon for a size in device-independent pixels, drawn at twice the pixels
// (the doubled size truncated) with a device pixel ratio of 2; a null image
// when the size is not a positive finite number or drawing fails.
QImage appIconImage(qreal points);
// The application's window icon at the desktop's usual sizes. Needs the GUI application.
QIcon windowIcon();

// The icon name under which the desktop finds the application's icon.
QString iconName();
// The name of the one-colour tray icon that panels draw in their own foreground colour.
QString symbolicIconName();
// That icon as SVG: the face in one grey, which the panel's theme replaces.
QByteArray symbolicIconSvg();

// One file of the icon set, by its path inside the set's folder.
struct IconFile {
    QString path;
    int pixels {0};
};
// "icon_16x16.png" and "icon_16x16@2x.png" for 16, 32, 128, 256 and 512, then
// "hicolor/<n>x<n>/apps/zorvi.png" for the sizes a Linux desktop uses (16, 22,
// 24, 32, 48, 64, 128, 256, 512), ready to copy into share/icons; and
// "hicolor/symbolic/apps/zorvi-symbolic.svg" (pixels 0: not drawn, written as SVG).
std::vector<IconFile> iconSetFiles();

// Writes the icon set into `folder`, creating it and any missing parent,
// replacing files of the same names and leaving other files alone. Every file
// is tried even when one fails; the result says which were written and the
// first failure.
IconSetWrite writeIconset(const QString& folder);

} // namespace BrandMark

} // namespace zorvi::app
