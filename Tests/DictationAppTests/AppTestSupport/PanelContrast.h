#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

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

} // namespace zorvi::test
