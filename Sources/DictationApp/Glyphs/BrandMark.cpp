/*
 * Draws a face of rounded bars as tray images, as the application icon and as a set of icon files.
 * The shapes are kept in design units around an origin, with y growing downwards, and one function
 * turns each bar into target coordinates for both the bitmaps and the SVG, which keeps their
 * proportions equal. The application icon's other forms all start from one bitmap routine. A
 * drawing that fails comes back as a null image or an empty optional, which the icon set writer
 * turns into a message before going on with its remaining files.
 */
#include "Glyphs/BrandMark.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <map>

namespace zorvi::app {

namespace {

// The tray image's side and the scale of its face, in points per design unit.
constexpr double brandTraySide = 18;
// The talking face spans 90 units, from -42 at the top of the eyes to 48 at the bottom of the
// longest mouth bar. It thus fills 16 of the 18 points and leaves one point above and below, just
// enough for the rim.
constexpr double brandTrayScale = 16.0 / 90.0;
// The dark rim of the image for any panel, in points: a pixel at the usual sizes.
constexpr double brandTrayRim = 1.0;

// A transparent tray image of the given pixels, null when the size is out of
// bounds or the bitmap cannot be had; the painter then draws in points.
QImage blankTrayImage(int pixels)
{
    if (pixels <= 0 || pixels > BrandMark::maxIconPixels)
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

// After this call the painter works in an 18-point square whatever the bitmap's size; 36 pixels
// give a factor of 2.
void drawInTrayPoints(QPainter& painter, int pixels)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels / brandTraySide, pixels / brandTraySide);
}

void fillBrandBar(QPainter& painter, const QRectF& rect)
{
    // Half the shorter side rounds the ends fully, so a bar as wide as it is high becomes a disc.
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.drawPath(path);
}

// The shape's bars as one outline.
QPainterPath brandShapePath(const BrandMark::Shape& shape, double scale, QPointF centre)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const auto add = [&path](const QRectF& rect) {
        const qreal radius = std::min(rect.width(), rect.height()) / 2;
        path.addRoundedRect(rect, radius, radius);
    };
    for (const auto& eye : shape.eyes)
        add(BrandMark::barRect(eye, BrandMark::BarRole::eye, scale, centre));
    for (const auto& element : shape.mouth)
        add(BrandMark::barRect(element, BrandMark::BarRole::mouth, scale, centre));
    return path.simplified();
}

// Draws the shape's bars with the painter's brush.
void fillBrandShape(
    QPainter& painter, const BrandMark::Shape& shape, double scale, QPointF centre, double mouthFactor = 1)
{
    for (const auto& eye : shape.eyes)
        fillBrandBar(painter, BrandMark::barRect(eye, BrandMark::BarRole::eye, scale, centre));
    for (const auto& element : shape.mouth)
        fillBrandBar(painter, BrandMark::barRect(element, BrandMark::BarRole::mouth, scale, centre, mouthFactor));
}

} // namespace

const BrandMark::Shape& BrandMark::talking()
{
    static const Shape shape {{{{-30, -30, 20, 24}, {30, -30, 20, 24}}},
        {{{-36, 24, 13, 18}, {-18, 24, 13, 34}, {0, 24, 13, 48}, {18, 24, 13, 30}, {36, 24, 13, 16}}}};
    return shape;
}

const BrandMark::Shape& BrandMark::sad()
{
    // The mouth's middle disc is at y 29 and the outer ones at 38; with y growing downwards, the
    // corners droop.
    static const Shape shape {{{{-28, -16, 15, 17}, {28, -16, 15, 17}}},
        {{{-30, 38, 10, 10}, {-15, 31, 10, 10}, {0, 29, 10, 10}, {15, 31, 10, 10}, {30, 38, 10, 10}}}};
    return shape;
}

QRectF BrandMark::barRect(const Bar& bar, BarRole role, double scale, QPointF centre, double mouthFactor)
{
    // Only the mouth follows the factor, and a bar never gets lower than it is wide. At 0.35 the
    // bar of 13 by 18 would be 6.3 high and is held at 13, while the one of 48 shrinks to 16.8.
    // Bars grow and shrink around their own centre.
    const double height = role == BarRole::eye ? bar.height : std::max(bar.width, mouthFactor * bar.height);
    return {centre.x() + scale * (bar.x - bar.width / 2), centre.y() + scale * (bar.y - height / 2), scale * bar.width,
        scale * height};
}

double BrandMark::levelFactor(float level)
{
    // std::clamp would let NaN through, so it counts as silence. Level 0 gives 0.35, 0.8 gives
    // 1.03 and 1 gives 1.2, so loud speech stretches the mouth beyond its drawn height.
    const double clamped = std::isnan(level) ? 0.0 : std::clamp(static_cast<double>(level), 0.0, 1.0);
    return 0.35 + 0.85 * clamped;
}

QImage BrandMark::menuBarImage(IconState state, float level, const QColor& ink, int pixels)
{
    QImage image = blankTrayImage(pixels);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    drawInTrayPoints(painter, pixels);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    const double s = brandTrayScale;
    switch (state) {
    case IconState::idle:
        // The face's middle lies 3 units below its origin, (-42 + 48) / 2, so the origin is raised
        // by that much to centre it.
        fillBrandShape(painter, talking(), s, {9, 9 - 3 * s});
        break;
    case IconState::recording: {
        QPainterPath square;
        square.addRoundedRect(QRectF(0, 0, brandTraySide, brandTraySide), 4.5, 4.5);
        painter.drawPath(square);
        // The face is cut out of the square, whatever the ink.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        // This mode erases by the source's opacity alone. The brush must be opaque, since a
        // translucent ink would cut the face out only partly.
        painter.setBrush(Qt::black);
        const double small = 0.8 * s;
        fillBrandShape(painter, talking(), small, {9, 9 - 3 * small}, levelFactor(level));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
    case IconState::problem:
        // The sad face reaches from -24.5 to 43, so its middle is 9.25 units below the origin.
        fillBrandShape(painter, sad(), s, {9, 9 - 9.25 * s});
        break;
    }
    return image;
}

QImage BrandMark::menuBarImageForAnyPanel(IconState state, float level, int pixels)
{
    QImage image = blankTrayImage(pixels);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    drawInTrayPoints(painter, pixels);
    // The rim lies outside the shape it surrounds: drawn as a stroke twice as
    // wide under the filled shape.
    const QColor body(250, 250, 250);
    const QColor rim(24, 24, 24);
    const QPen rimPen(rim, 2 * brandTrayRim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // The whole outline is stroked before any of it is filled. The mouth bars stand 5 units apart,
    // about 0.9 points, which is less than the rim's width: drawn one by one, a bar's rim would
    // run over its neighbour's fill.
    const auto rimmed = [&](const QPainterPath& path, const QColor& fill) {
        painter.setPen(rimPen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPath(path);
    };
    const double s = brandTrayScale;
    switch (state) {
    case IconState::idle:
        rimmed(brandShapePath(talking(), s, {9, 9 - 3 * s}), body);
        break;
    case IconState::recording: {
        QPainterPath square;
        // The rim is stroked outside the square, so the square shrinks by one point on each side
        // to keep the rim within the image. The corner radius drops from 4.5 to 3.5, which brings
        // the rim's outer edge back to 4.5.
        const double inset = brandTrayRim;
        square.addRoundedRect(
            QRectF(inset, inset, brandTraySide - 2 * inset, brandTraySide - 2 * inset), 4.5 - inset, 4.5 - inset);
        rimmed(square, body);
        // The face is painted dark here, not cut out, so it stays readable whatever the panel's
        // colour. The preceding call left the painter without a pen, so the bars get no outline.
        painter.setBrush(rim);
        const double small = 0.8 * s;
        fillBrandShape(painter, talking(), small, {9, 9 - 3 * small}, levelFactor(level));
        break;
    }
    case IconState::problem:
        rimmed(brandShapePath(sad(), s, {9, 9 - 9.25 * s}), body);
        break;
    }
    return image;
}

// With an ink the mark is drawn in that single colour; without one the rimmed version is used,
// which does not depend on the panel's colour.
QIcon BrandMark::menuBarIcon(IconState state, float level, const std::optional<QColor>& ink)
{
    QIcon icon;
    for (const int pixels : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(
            ink ? menuBarImage(state, level, *ink, pixels) : menuBarImageForAnyPanel(state, level, pixels)));
    return icon;
}

QImage BrandMark::appIconBitmap(int pixels)
{
    if (pixels <= 0 || pixels > maxIconPixels)
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // Marks the pixel values as sRGB without converting them.
    image.setColorSpace(QColorSpace::SRgb);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const double n = pixels;
    // At 1024 pixels the tile is 824 wide with a margin of 100 on each side and a corner radius of
    // about 193.
    const double tile = n * 824 / 1024;
    const double edge = (n - tile) / 2;
    const double corner = tile * 7.5 / 32;
    QPainterPath tilePath;
    tilePath.addRoundedRect(QRectF(edge, edge, tile, tile), corner, corner);
    // From the top-left corner to the bottom edge 0.45 of the way across; the
    // end colours carry on beyond both ends.
    QLinearGradient gradient(QPointF(edge, edge), QPointF(edge + 0.45 * tile, edge + tile));
    gradient.setColorAt(0, QColor(226, 83, 42));
    gradient.setColorAt(1, QColor(179, 54, 15));
    gradient.setSpread(QGradient::PadSpread);
    painter.fillPath(tilePath, gradient);

    // The origin is at 15.235/32 of the tile's height, and the face's middle lies 3 units lower, 3
    // × 0.255 = 0.765, which brings it to 16/32.
    painter.setBrush(QColor(255, 246, 240));
    // The face sits a little above the tile's middle.
    fillBrandShape(painter, talking(), tile * 0.255 / 32, {edge + tile * 16 / 32, edge + tile * 15.235 / 32});
    return image;
}

std::optional<QByteArray> BrandMark::appIconPNG(int pixels)
{
    const QImage image = appIconBitmap(pixels);
    if (image.isNull())
        return std::nullopt;
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return data;
}

QImage BrandMark::appIconImage(qreal points)
{
    // Checked before the conversion to int, which is undefined for values out of range. A size
    // under half a point becomes 0 pixels and is turned down by the bitmap routine.
    if (!std::isfinite(points) || points <= 0 || points * 2 > maxIconPixels)
        return {};
    QImage image = appIconBitmap(static_cast<int>(points * 2));
    if (image.isNull())
        return {};
    // Two pixels per point: an image asked for at 64 points holds 128 pixels but is laid out as
    // 64.
    image.setDevicePixelRatio(2);
    return image;
}

QIcon BrandMark::windowIcon()
{
    QIcon icon;
    for (const int pixels : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        icon.addPixmap(QPixmap::fromImage(appIconBitmap(pixels)));
    return icon;
}

QString BrandMark::iconName()
{
    return QStringLiteral("zorvi");
}

QString BrandMark::symbolicIconName()
{
    return QStringLiteral("zorvi-symbolic");
}

QByteArray BrandMark::symbolicIconSvg()
{
    // A 16-unit square, as symbolic icons are drawn; panels recolour the grey.
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">\n"
                     "<g fill=\"#2e3436\">\n";
    // Here the 90 units fill the full 16, so the face touches the top and bottom edges.
    const double scale = 16.0 / 90.0;
    const QPointF centre(8, 8 - 3 * scale);
    const auto add = [&svg](const QRectF& rect) {
        const double radius = std::min(rect.width(), rect.height()) / 2;
        // These placeholders format numbers with a decimal point whatever the user's locale, as
        // SVG requires. The left eye, for example, starts at x = 0.889.
        svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\"/>\n")
                   .arg(rect.x(), 0, 'f', 3)
                   .arg(rect.y(), 0, 'f', 3)
                   .arg(rect.width(), 0, 'f', 3)
                   .arg(rect.height(), 0, 'f', 3)
                   .arg(radius, 0, 'f', 3)
                   .toUtf8();
    };
    for (const auto& eye : talking().eyes)
        add(barRect(eye, BarRole::eye, scale, centre));
    for (const auto& element : talking().mouth)
        add(barRect(element, BarRole::mouth, scale, centre));
    svg += "</g>\n</svg>\n";
    return svg;
}

std::vector<BrandMark::IconFile> BrandMark::iconSetFiles()
{
    std::vector<IconFile> files;
    for (const int n : {16, 32, 128, 256, 512}) {
        const QString name = QStringLiteral("icon_%1x%1").arg(n);
        files.push_back({name + QStringLiteral(".png"), n});
        files.push_back({name + QStringLiteral("@2x.png"), 2 * n});
    }
    for (const int n : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        files.push_back({QStringLiteral("hicolor/%1x%1/apps/%2.png").arg(n).arg(iconName()), n});
    // Size 0 marks the SVG, and the writer relies on it to choose between vector and bitmap.
    files.push_back({QStringLiteral("hicolor/symbolic/apps/%1.svg").arg(symbolicIconName()), 0});
    return files;
}

// Only a missing root folder ends the run early. Any other failure skips that one file, so the
// result can hold written paths and an error together; only the first message is kept.
IconSetWrite BrandMark::writeIconset(const QString& folder)
{
    IconSetWrite result;
    const auto fail = [&result](const QString& message) {
        if (!result.firstError)
            result.firstError = message;
    };
    const QDir root(folder);
    if (!root.mkpath(QStringLiteral("."))) {
        fail(QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(root.absolutePath())));
        return result;
    }
    // Several files share a size: each size is drawn once.
    std::map<int, std::optional<QByteArray>> rendered;
    for (const auto& file : iconSetFiles()) {
        // A failed drawing is remembered too, so its size is not tried again for the next file.
        // The 20 files need 11 drawings.
        auto found = rendered.find(file.pixels);
        if (found == rendered.end())
            found = rendered.emplace(file.pixels, file.pixels == 0 ? symbolicIconSvg() : appIconPNG(file.pixels)).first;
        const QString path = root.filePath(file.path);
        const QString shown = QDir::toNativeSeparators(path);
        if (!found->second) {
            fail(QStringLiteral("cannot draw the icon at %1 pixels for %2").arg(file.pixels).arg(shown));
            continue;
        }
        if (!root.mkpath(QFileInfo(file.path).path())) {
            fail(QStringLiteral("cannot create the folder for %1").arg(shown));
            continue;
        }
        // Written beside and renamed into place, so a failure never leaves half a file.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(*found->second) != found->second->size() || !out.commit()) {
            fail(QStringLiteral("cannot write %1: %2").arg(shown, out.errorString()));
            continue;
        }
        // Listed only once the commit has succeeded, as a path relative to the folder.
        result.written.append(file.path);
    }
    return result;
}

} // namespace zorvi::app
