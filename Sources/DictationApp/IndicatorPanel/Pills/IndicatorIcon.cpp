/*
 * Draws the character's current frame over a soft shadow, and turns a left-button press on the
 * ellipse, with the moves and release after it, into reports to the model. Painting goes through
 * paintCharacter with the caller's painter, since the widget has no paint event of its own. Each
 * frame passes through two caches, one for its blurred shadow and one for images scaled to device
 * pixels. The mouse handlers share m_pressed, which is set only by an accepted press.
 */
#include "IndicatorPanel/Pills/IndicatorIcon.h"

#include "IndicatorPanel/Look/CharacterFrames.h"
#include "Models/IndicatorModelObject.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace zorvi::app {

namespace {

// The character's drop shadow: black at 0.28, blur radius 2.5, 1 point down.
constexpr double iconShadowOpacity = 0.28;
constexpr double iconShadowBlur = 2.5;
constexpr double iconShadowDrop = 1;
// Room around the silhouette for the blur to spread.
constexpr int iconShadowPad = 6;

// Softens the mask in place by averaging along rows and then columns, three times over, which
// comes close to a Gaussian blur. The mask must hold one byte per pixel. Anything beyond its edge
// counts as 0, so the silhouette needs empty room around it to fade into.
void boxBlurAlpha(QImage& mask, int radius)
{
    const int width = mask.width();
    const int height = mask.height();
    std::vector<int> line;
    const auto pass = [&](int count, auto read, auto write) {
        // The pass reads from this copy because write overwrites the pixels that later windows
        // still need.
        line.assign(static_cast<std::size_t>(count), 0);
        for (int index = 0; index < count; ++index)
            line[static_cast<std::size_t>(index)] = read(index);
        int sum = 0;
        const int window = 2 * radius + 1;
        for (int index = -radius; index <= radius; ++index)
            sum += index >= 0 && index < count ? line[static_cast<std::size_t>(index)] : 0;
        for (int index = 0; index < count; ++index) {
            write(index, sum / window);
            if (index - radius >= 0)
                sum -= line[static_cast<std::size_t>(index - radius)];
            if (index + radius + 1 < count)
                sum += line[static_cast<std::size_t>(index + radius + 1)];
        }
    };
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < height; ++y) {
            uchar* row = mask.scanLine(y);
            pass(
                width, [row](int x) { return int(row[x]); }, [row](int x, int value) { row[x] = uchar(value); });
        }
        for (int x = 0; x < width; ++x) {
            pass(
                height, [&mask, x](int y) { return int(mask.scanLine(y)[x]); },
                [&mask, x](int y, int value) { mask.scanLine(y)[x] = uchar(value); });
        }
    }
}

} // namespace

IndicatorIcon::IndicatorIcon(IndicatorModelObject& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setFixedSize(viewSize);
    setAccessibleName(QStringLiteral("Zorvi"));
}

const QImage& IndicatorIcon::shadowOf(const QImage& image)
{
    // The cache key stays the same for copies that share their pixels, so a frame is blurred once
    // as long as the same image data comes back.
    const auto found = m_shadows.constFind(image.cacheKey());
    if (found != m_shadows.constEnd())
        return *found;
    QImage mask(image.width() + 2 * iconShadowPad, image.height() + 2 * iconShadowPad, QImage::Format_Alpha8);
    // A new QImage has uninitialised pixels, and the padding is not painted over.
    mask.fill(0);
    {
        // The inner scope ends this painter before the blur touches the mask's bytes directly.
        QPainter painter(&mask);
        painter.drawImage(iconShadowPad, iconShadowPad, image);
    }
    // The blur in image pixels: the frame is drawn at about a third of its
    // pixel size at standard density and two thirds at high density.
    const double pixelsPerPoint = image.height() / 35.0;
    // An image 105 pixels high has 3 pixels per point: 1.25 × 3 = 3.75 rounds to a radius of 4.
    // Very small images still get a radius of 1.
    boxBlurAlpha(mask, std::max(1, static_cast<int>(std::lround(iconShadowBlur / 2 * pixelsPerPoint))));
    QImage shadow(mask.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter painter(&shadow);
        painter.drawImage(0, 0, mask);
        // SourceIn keeps the mask's alpha and takes the colour from the fill: full coverage ends
        // at 0.28 and half coverage at 0.14.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        QColor black(Qt::black);
        black.setAlphaF(static_cast<float>(iconShadowOpacity));
        painter.fillRect(shadow.rect(), black);
    }
    return *m_shadows.insert(image.cacheKey(), shadow);
}

const QImage& IndicatorIcon::fitted(const QImage& image, QSizeF size, qreal ratio)
{
    // At a ratio of 1.5, a size of 20.4 × 10 gives 31 × 15 pixels. The lower limit of 1 keeps a
    // tiny size from producing an empty image.
    const QSize pixels(std::max(1, static_cast<int>(std::lround(size.width() * ratio))),
        std::max(1, static_cast<int>(std::lround(size.height() * ratio))));
    // Both the source and the target size are in the key, so a move to a screen of another density
    // gets its own entry.
    const QString key = QString::number(image.cacheKey()) + QLatin1Char('@') + QString::number(pixels.width())
        + QLatin1Char('x') + QString::number(pixels.height());
    const auto found = m_fitted.constFind(key);
    if (found != m_fitted.constEnd())
        return *found;
    return *m_fitted.insert(key, image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void IndicatorIcon::paintCharacter(QPainter& painter, QPointF origin, double restHighlight)
{
    const IndicatorModel& model = m_model.model();
    const IndicatorFrame& frame = model.frame();
    const QImage image = m_model.frames().image(frame.image, model.hiDPI());
    // Returns before save(), so the painter's state stack stays balanced.
    if (image.isNull())
        return;
    const QRectF rect(frame.imageRect.x, frame.imageRect.y, frame.imageRect.width, frame.imageRect.height);
    // The frame's own box is centred in the 60 × 35 area.
    const QPointF box((area.width() - frame.size.width) / 2, (area.height() - frame.size.height) / 2);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin + box);
    // Stretched about the bottom centre of its rectangle, then lifted.
    const QPointF anchor(rect.center().x(), rect.bottom());
    // The last transform acts on a point first: anchor to zero, scale, then back with the lift.
    // For a rectangle from 0 to 35 with scaleY 1.2 and lift 2, the bottom lands at 33 and the top
    // at -9.
    painter.translate(anchor.x(), anchor.y() - frame.lift);
    painter.scale(frame.scaleX, frame.scaleY);
    painter.translate(-anchor.x(), -anchor.y());
    // A resting frame at opacity 0.6 with a highlight of 0.5 is drawn at 0.6 + 0.4 × 0.5 = 0.8.
    painter.setOpacity(frame.atRest ? frame.opacity + (1 - frame.opacity) * restHighlight : frame.opacity);
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    // This reference points into m_shadows. It holds through the calls below because fitted
    // inserts only into m_fitted.
    const QImage& shadow = shadowOf(image);
    // Points per image pixel, needed because the shadow's padding is in image pixels: 180 pixels
    // drawn 60 wide make the padding of 6 come out as 2 points. The width's scale serves both
    // axes, so the rectangle must keep the image's proportions.
    const double unit = rect.width() / image.width();
    const QRectF shadowRect(rect.x() - iconShadowPad * unit, rect.y() - iconShadowPad * unit + iconShadowDrop,
        shadow.width() * unit, shadow.height() * unit);
    painter.drawImage(shadowRect, fitted(shadow, shadowRect.size(), ratio));
    painter.drawImage(rect, fitted(image, rect.size(), ratio));
    painter.restore();
}

bool IndicatorIcon::onClickShape(QPointF point) const
{
    const double a = area.width() / 2.0;
    const double b = area.height() / 2.0;
    // Measured from the ellipse's centre, (30, 22) in the view. The point (5, 10) gives 625 / 900
    // + 144 / 306.25, about 1.16, and is outside.
    const double x = point.x() - areaOrigin.x() - a;
    const double y = point.y() - areaOrigin.y() - b;
    return (x * x) / (a * a) + (y * y) / (b * b) <= 1;
}

QRect IndicatorIcon::reach() const
{
    // 16 more on each side makes 92 × 76. A frame that lifts or stretches beyond this would leave
    // traces when only this rectangle is repainted.
    return rect().adjusted(-16, -16, 16, 16);
}

void IndicatorIcon::report(bool released)
{
    if (const auto& press = m_model.model().onIconPress)
        press(released);
}

void IndicatorIcon::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !onClickShape(event->position())) {
        // Passes the press on to the parent. m_pressed stays false, so the moves and release that
        // belong to it are declined as well.
        event->ignore();
        return;
    }
    m_pressed = true;
    report(false);
}

void IndicatorIcon::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        event->ignore();
        return;
    }
    // The shape is not tested again: once begun, a drag keeps reporting outside the ellipse. The
    // callback gets the same false as for a press and no position.
    report(false);
}

void IndicatorIcon::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button during a drag is passed on and leaves the drag running.
    if (!m_pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Cleared before the callback runs, so events handled during it no longer count as part of
    // this drag.
    m_pressed = false;
    report(true);
}

} // namespace zorvi::app
