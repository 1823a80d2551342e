/*
 * Gives scroll bars a style that works out the thumb's place itself and leaves what it does not
 * handle to a Fusion base. subControlRect holds the geometry: drawComplexControl asks it for the
 * thumb, and Qt asks it which part lies under the pointer. Both read the range, page and position
 * from the style option, so the style keeps no state of its own.
 */
#include "Kit/Controls/ScrollBarStyle.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace zorvi::app {

namespace {

// The thumb keeps this much room to the bar's long edges.
constexpr double thumbInset = 2;

// QWidget::setStyle does not take ownership, so the style is made a child of the bar and dies with
// it. A bar that already has this style is skipped, which lets apply run again on the same area
// without piling up styles.
void giveLook(QScrollBar* bar)
{
    if (bar == nullptr || qobject_cast<ScrollBarStyle*>(bar->style()) != nullptr)
        return;
    auto* style = new ScrollBarStyle;
    style->setParent(bar);
    bar->setStyle(style);
}

} // namespace

ScrollBarStyle::ScrollBarStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{ }

void ScrollBarStyle::apply(QAbstractScrollArea& area)
{
    giveLook(area.verticalScrollBar());
    giveLook(area.horizontalScrollBar());
}

int ScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return thickness;
    case PM_ScrollBarSliderMin:
        return shortestThumb;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect ScrollBarStyle::subControlRect(
    ComplexControl control, const QStyleOptionComplex* option, SubControl part, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr)
        return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect groove = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? groove.width() : groove.height();
    // Widened before subtracting, as the span between two int limits may not fit an int; the
    // product below is widened for the same reason.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    // The thumb is to the groove what the page is to the whole.
    int thumb = length;
    // With a 400 px groove, a range of 0 to 600 and a page of 200, the thumb is 400 * 200 / 800 =
    // 100 px. Without a range it fills the groove.
    if (range > 0)
        thumb = static_cast<int>(qint64(length) * bar->pageStep / (range + std::max(1, bar->pageStep)));
    // A long range would leave a thumb too small to grab, so it gets at least 28 px. In a groove
    // shorter than that the lower bound drops to the groove's length, since std::clamp needs its
    // low bound not to exceed the high one.
    thumb = std::clamp(thumb, std::min(shortestThumb, length), length);
    // The thumb's start travels over what it leaves free: 300 px in the example above, so position
    // 300 of 600 starts it at 150. sliderPosition follows a drag even when the bar's value is only
    // updated on release.
    const int start
        = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - thumb, bar->upsideDown);
    const auto along = [&](int from, int size) {
        return horizontal ? QRect(from, 0, size, groove.height()) : QRect(0, from, groove.width(), size);
    };
    QRect found;
    switch (part) {
    case SC_ScrollBarGroove:
        found = along(0, length);
        break;
    case SC_ScrollBarSlider:
        found = along(start, thumb);
        break;
    case SC_ScrollBarSubPage:
        // The two page parts fill the groove on either side of the thumb without gap or overlap: 0
        // to 150 and 250 to 400 in the example.
        found = along(0, start);
        break;
    case SC_ScrollBarAddPage:
        found = along(start + thumb, length - start - thumb);
        break;
    default:
        // No arrow buttons and no jump to either end.
        return {};
    }
    // The parts are laid out from zero, moved to the groove's origin and only then mirrored for a
    // right-to-left bar, where a thumb at 0 to 100 of 400 lands at 300 to 400.
    return visualRect(bar->direction, groove, found.translated(groove.topLeft()));
}

void ScrollBarStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // With nothing to scroll the thumb would fill the whole groove, so none is drawn.
    if (bar->maximum <= bar->minimum)
        return;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    QRectF thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
    thumb = horizontal ? thumb.adjusted(0, thumbInset, 0, -thumbInset) : thumb.adjusted(thumbInset, 0, -thumbInset, 0);
    // The active part must be the thumb too: a press or hover on the groove leaves it at its
    // resting 0.5.
    const bool held = (bar->state & State_Sunken) != 0 && (bar->activeSubControls & SC_ScrollBarSlider) != 0;
    const bool hovered = (bar->state & State_MouseOver) != 0 && (bar->activeSubControls & SC_ScrollBarSlider) != 0;
    QColor colour = bar->palette.color(QPalette::PlaceholderText);
    colour.setAlphaF(held ? 0.85F : hovered ? 0.7F : 0.5F);
    const double radius = (horizontal ? thumb.height() : thumb.width()) / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawRoundedRect(thumb, radius, radius);
    painter->restore();
}

} // namespace zorvi::app
