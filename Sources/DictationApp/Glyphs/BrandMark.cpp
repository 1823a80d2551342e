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
constexpr double brandTrayScale = 16.0 / 90.0;

void fillBrandBar(QPainter& painter, const QRectF& rect)
{
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.drawPath(path);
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
    static const Shape shape {{{{-28, -16, 15, 17}, {28, -16, 15, 17}}},
        {{{-30, 38, 10, 10}, {-15, 31, 10, 10}, {0, 29, 10, 10}, {15, 31, 10, 10}, {30, 38, 10, 10}}}};
    return shape;
}

QRectF BrandMark::barRect(const Bar& bar, BarRole role, double scale, QPointF centre, double mouthFactor)
{
    const double height = role == BarRole::eye ? bar.height : std::max(bar.width, mouthFactor * bar.height);
    return {centre.x() + scale * (bar.x - bar.width / 2), centre.y() + scale * (bar.y - height / 2), scale * bar.width,
        scale * height};
}

double BrandMark::levelFactor(float level)
{
    const double clamped = std::isnan(level) ? 0.0 : std::clamp(static_cast<double>(level), 0.0, 1.0);
    return 0.35 + 0.85 * clamped;
}

QImage BrandMark::menuBarImage(IconState state, float level, const QColor& ink, int pixels)
{
    if (pixels <= 0 || pixels > maxIconPixels)
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels / brandTraySide, pixels / brandTraySide);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    const double s = brandTrayScale;
    switch (state) {
    case IconState::idle:
        fillBrandShape(painter, talking(), s, {9, 9 - 3 * s});
        break;
    case IconState::recording: {
        QPainterPath square;
        square.addRoundedRect(QRectF(0, 0, brandTraySide, brandTraySide), 4.5, 4.5);
        painter.drawPath(square);
        // The face is cut out of the square, whatever the ink.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.setBrush(Qt::black);
        const double small = 0.8 * s;
        fillBrandShape(painter, talking(), small, {9, 9 - 3 * small}, levelFactor(level));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
    case IconState::problem:
        fillBrandShape(painter, sad(), s, {9, 9 - 9.25 * s});
        break;
    }
    return image;
}

QIcon BrandMark::menuBarIcon(IconState state, float level, const QColor& ink)
{
    QIcon icon;
    for (const int pixels : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(menuBarImage(state, level, ink, pixels)));
    return icon;
}

QImage BrandMark::appIconBitmap(int pixels)
{
    if (pixels <= 0 || pixels > maxIconPixels)
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setColorSpace(QColorSpace::SRgb);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const double n = pixels;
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
    if (!std::isfinite(points) || points <= 0 || points * 2 > maxIconPixels)
        return {};
    QImage image = appIconBitmap(static_cast<int>(points * 2));
    if (image.isNull())
        return {};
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
    return files;
}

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
        auto found = rendered.find(file.pixels);
        if (found == rendered.end())
            found = rendered.emplace(file.pixels, appIconPNG(file.pixels)).first;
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
        result.written.append(file.path);
    }
    return result;
}

} // namespace zorvi::app
