/*
 * Paints a still character image, the first of the shared listening frames, at a given height and
 * opacity, and a plain capsule when that image is null.
 */
#include "OnboardingWindow/Steps/CharacterRest.h"

#include "IndicatorPanel/Look/CharacterFrames.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr double widthPerHeight = 1.738;

} // namespace

CharacterRest::CharacterRest(double height, double opacity, QWidget* parent)
    : QWidget(parent)
    , m_height(height)
    , m_opacity(opacity)
{
    // sizeHint() reads m_height, which the initialiser list has already set.
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize CharacterRest::sizeHint() const
{
    // Rounded up so the drawing is not cut off: a height of 50 gives 86.9 across, hence 87 by 50.
    return {static_cast<int>(std::ceil(m_height * widthPerHeight)), static_cast<int>(std::ceil(m_height))};
}

QImage CharacterRest::frame() const
{
    CharacterFrames& frames = CharacterFrames::shared();
    const std::vector<std::string>& listening = frames.manifest().listening;
    // front() on an empty list is undefined, so emptiness is checked first.
    return frames.image(listening.empty() ? std::string() : listening.front(), true);
}

bool CharacterRest::hasFrame() const
{
    return !frame().isNull();
}

void CharacterRest::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_opacity);
    const QRectF box(0, 0, m_height * widthPerHeight, m_height);
    const QImage image = frame();
    if (image.isNull()) {
        // At height 50 the capsule is 69.52 by 40 with a corner radius of 20, centred.
        const QSizeF size = box.size() * 0.8;
        const QRectF capsule(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
        QPainterPath path;
        path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.fillPath(path, QColor(199, 62, 29));
        return;
    }
    // Keeps the image's proportions: 200 by 100 in a box of 86.9 by 50 becomes 86.9 by 43.45,
    // centred vertically.
    QSizeF fitted = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    painter.drawImage(target, image);
}

} // namespace zorvi::app
