/*
 * Paints soft shadows by blurring a rounded shape's alpha mask, tinting it and drawing it at the
 * shadow's offset. paint rounds the shape, corner, radius and pixel ratio into a key, and
 * blurredMask returns the cached mask for it or makes one. Colour and offset are applied after the
 * cache, so shadows that differ only in those share a mask. Masks are in device pixels, padded on
 * each side by reach so that the blur has room to fade out.
 */
#include "Kit/Drawing/ShadowPainter.h"

#include <QCache>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace zorvi::app::ShadowPainter {

namespace {

// Three box blurs in a row come within a few per cent of a Gaussian.
constexpr int shadowBlurPasses = 3;

void boxBlurLine(const std::vector<int>& in, std::vector<int>& out, int radius)
{
    const int size = static_cast<int>(in.size());
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int index = -radius; index <= radius; ++index)
        sum += (index >= 0 && index < size) ? in[static_cast<std::size_t>(index)] : 0;
    for (int index = 0; index < size; ++index) {
        out[static_cast<std::size_t>(index)] = sum / window;
        const int leaving = index - radius;
        const int entering = index + radius + 1;
        if (leaving >= 0)
            sum -= in[static_cast<std::size_t>(leaving)];
        if (entering < size)
            sum += in[static_cast<std::size_t>(entering)];
    }
}

// Blurs the alpha channel of an 8-bit mask in place, rows then columns.
void blurMask(QImage& mask, double sigma)
{
    // A shadow without radius keeps its sharp, antialiased edge.
    if (sigma <= 0)
        return;
    // The box width whose three passes give the Gaussian's spread.
    const int radius
        = std::max(1, static_cast<int>(std::lround(std::sqrt(12.0 * sigma * sigma / shadowBlurPasses + 1) / 2)));
    const int width = mask.width();
    const int height = mask.height();
    std::vector<int> line;
    std::vector<int> blurred;
    for (int pass = 0; pass < shadowBlurPasses; ++pass) {
        line.resize(static_cast<std::size_t>(width));
        blurred.resize(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y) {
            // QImage aligns its rows to 32 bits, so the pixels are not one continuous run and each
            // row is fetched by itself.
            uchar* row = mask.scanLine(y);
            std::copy(row, row + width, line.begin());
            boxBlurLine(line, blurred, radius);
            std::transform(blurred.begin(), blurred.end(), row, [](int value) { return static_cast<uchar>(value); });
        }
        line.resize(static_cast<std::size_t>(height));
        blurred.resize(static_cast<std::size_t>(height));
        for (int x = 0; x < width; ++x) {
            // Each column is gathered into a line first, so that the same blur serves both
            // directions.
            for (int y = 0; y < height; ++y)
                line[static_cast<std::size_t>(y)] = mask.scanLine(y)[x];
            boxBlurLine(line, blurred, radius);
            for (int y = 0; y < height; ++y)
                mask.scanLine(y)[x] = static_cast<uchar>(blurred[static_cast<std::size_t>(y)]);
        }
    }
}

// Lengths and the ratio are held in hundredths as whole numbers, so that equality and hashing are
// exact: a width of 120.5 is stored as 12050.
struct ShadowKey {
    int width;
    int height;
    int corner;
    int radius;
    int ratio;

    bool operator==(const ShadowKey&) const = default;
};

size_t qHash(const ShadowKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.width, key.height, key.corner, key.radius, key.ratio);
}

// Blurred masks by shape; a few hundred kilobytes at most.
QCache<ShadowKey, QImage>& shadowMasks()
{
    // The limit is in bytes, because blurredMask gives each mask's size in bytes as its cost.
    // Beyond it QCache drops the masks used least recently.
    static QCache<ShadowKey, QImage> cache(8 * 1024 * 1024);
    return cache;
}

// The mask of the shape (in device pixels, padded by the reach), blurred.
const QImage* blurredMask(const ShadowKey& key, double pad)
{
    if (const QImage* found = shadowMasks().object(key))
        return found;
    const double ratio = key.ratio / 100.0;
    const QSizeF shape(key.width / 100.0, key.height / 100.0);
    // A shape of 100 by 40 with a pad of 7 at ratio 1.5 needs 171 by 81 pixels.
    const QSize pixels(static_cast<int>(std::ceil((shape.width() + 2 * pad) * ratio)),
        static_cast<int>(std::ceil((shape.height() + 2 * pad) * ratio)));
    auto mask = std::make_unique<QImage>(pixels, QImage::Format_Alpha8);
    mask->fill(0);
    {
        QPainter painter(mask.get());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        QPainterPath path;
        const double corner = key.corner / 100.0;
        path.addRoundedRect(QRectF(QPointF(pad, pad), shape), corner, corner);
        painter.fillPath(path, Qt::black);
    }
    // The shadow's radius is twice the Gaussian's standard deviation.
    blurMask(*mask, key.radius / 100.0 / 2.0 * ratio);
    const qsizetype cost = mask->sizeInBytes();
    const QImage* kept = mask.get();
    shadowMasks().insert(key, mask.release(), cost);
    return kept;
}

} // namespace

// With the standard deviation at half the radius, 1.5 radii are three deviations, past which a
// Gaussian is almost nothing. Radius 5 gives 8 + 1 = 9.
double reach(const Shadow& shadow)
{
    return std::ceil(shadow.radius * 1.5) + 1;
}

void paint(QPainter& painter, const QRectF& shape, double corner, const Shadow& shadow)
{
    if (shadow.colour.alpha() == 0 || shape.isEmpty())
        return;
    const QPaintDevice* device = painter.device();
    const double ratio = device != nullptr ? device->devicePixelRatioF() : 1.0;
    const double pad = reach(shadow);
    const ShadowKey key {
        .width = static_cast<int>(std::lround(shape.width() * 100)),
        .height = static_cast<int>(std::lround(shape.height() * 100)),
        .corner = static_cast<int>(std::lround(corner * 100)),
        .radius = static_cast<int>(std::lround(shadow.radius * 100)),
        .ratio = static_cast<int>(std::lround(ratio * 100)),
    };
    const QImage* mask = blurredMask(key, pad);
    if (mask == nullptr)
        return;
    QImage tinted(mask->size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter tint(&tinted);
        tint.drawImage(0, 0, *mask);
        // SourceIn keeps the fill only where the mask has alpha and multiplies the two opacities,
        // so the mask shapes the colour.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), shadow.colour);
    }
    // Without the ratio the image would be drawn at its pixel count: 171 pixels at 1.5 must cover
    // 114 units.
    tinted.setDevicePixelRatio(ratio);
    // The pad is taken off because the shape starts that far inside the mask. For a shape at (10,
    // 10) with offset (0, 1) and pad 7, the image goes to (3, 4).
    painter.drawImage(shape.topLeft() + shadow.offset - QPointF(pad, pad), tinted);
}

} // namespace zorvi::app::ShadowPainter
