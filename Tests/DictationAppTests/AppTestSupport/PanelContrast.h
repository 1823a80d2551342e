#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <map>

namespace zorvi::test {

// The relative luminance of an sRGB colour, as the contrast ratio counts it.
inline double relativeLuminance(const QColor& colour)
{
    const auto channel
        = [](double value) { return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

inline double contrastRatio(const QColor& a, const QColor& b)
{
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// Of the pixels a tray image covers, the share that stands out from a panel of
// colour `panel` (a contrast ratio of 3 or more) once the image is drawn on it.
inline double shareStandingOut(const QImage& image, const QColor& panel)
{
    QImage shown(image.size(), QImage::Format_RGB32);
    shown.fill(panel);
    QPainter painter(&shown);
    painter.drawImage(0, 0, image);
    painter.end();
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    int covered = 0;
    int standing = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            if (qAlpha(source.pixel(x, y)) < 128)
                continue;
            ++covered;
            if (contrastRatio(QColor(shown.pixel(x, y)), panel) >= 3)
                ++standing;
        }
    return covered == 0 ? 0 : static_cast<double>(standing) / covered;
}

// A tray icon as a panel shows it, found as what differs from the panel's
// background: in each row of a panel far wider than its icons, its most
// common colour. Without the image's own coverage, a pixel counts as the
// mark's when it is at least half way from the panel's colour to the mark's
// most distinct one, as the image's half-covered pixels are.
struct ShownMark {
    // Where the pixels differ from their rows' background; empty when none do.
    QRect box;
    // The panel's most common colour beside the box, in its rows.
    QColor panel;
    int covered {0};
    // Of those, the pixels with a contrast of 3 or more against the panel.
    int standing {0};

    double share() const { return covered == 0 ? 0 : static_cast<double>(standing) / covered; }
};

inline ShownMark shownMark(const QImage& shown)
{
    ShownMark mark;
    const QImage image = shown.convertToFormat(QImage::Format_RGB32);
    const auto mostCommon = [](const std::map<QRgb, int>& counts) {
        return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    };
    for (int y = 0; y < image.height(); ++y) {
        std::map<QRgb, int> row;
        for (int x = 0; x < image.width(); ++x)
            ++row[image.pixel(x, y)];
        const QRgb background = mostCommon(row);
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                mark.box |= QRect(x, y, 1, 1);
    }
    if (mark.box.isEmpty())
        return mark;

    std::map<QRgb, int> beside;
    const QRect near = mark.box.adjusted(-mark.box.width(), 0, mark.box.width(), 0) & image.rect();
    for (int y = near.top(); y <= near.bottom(); ++y)
        for (int x = near.left(); x <= near.right(); ++x)
            if (!mark.box.contains(x, y))
                ++beside[image.pixel(x, y)];
    if (beside.empty())
        return mark;
    mark.panel = QColor(mostCommon(beside));

    const auto distance = [&mark](QRgb pixel) {
        return std::hypot(
            qRed(pixel) - mark.panel.red(), qGreen(pixel) - mark.panel.green(), qBlue(pixel) - mark.panel.blue());
    };
    double farthest = 0;
    for (int y = mark.box.top(); y <= mark.box.bottom(); ++y)
        for (int x = mark.box.left(); x <= mark.box.right(); ++x)
            farthest = std::max(farthest, distance(image.pixel(x, y)));
    for (int y = mark.box.top(); y <= mark.box.bottom(); ++y)
        for (int x = mark.box.left(); x <= mark.box.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (farthest == 0 || distance(pixel) < farthest / 2)
                continue;
            ++mark.covered;
            if (contrastRatio(QColor(pixel), mark.panel) >= 3)
                ++mark.standing;
        }
    return mark;
}

} // namespace zorvi::test
