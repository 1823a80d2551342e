#include "Kit/Controls/ToggleSwitch.h"

#include "Kit/Drawing/Shadow.h"
#include "Kit/Drawing/ShadowPainter.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

namespace zorvi::app {

namespace {

constexpr double switchTrackWidth = 38;
constexpr double switchTrackHeight = 22;
constexpr double switchKnobInset = 2;

} // namespace

ToggleSwitch::ToggleSwitch(bool isOn, QWidget* parent)
    : QAbstractButton(parent)
{
    // Checkable, so that assistive technologies read the state as on or off;
    // the state itself changes only through setOn.
    setCheckable(true);
    setChecked(isOn);
    setLayoutDirection(Qt::LeftToRight);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT changeRequested(!this->isOn()); });
    // A screen reader flips a checkable button through its toggle action,
    // which sets the state directly and clicks nothing: that is a request
    // like a click, and the shown state stays the owner's.
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (m_settingOn)
            return;
        {
            const QSignalBlocker quiet(this);
            setChecked(!checked);
        }
        Q_EMIT changeRequested(checked);
    });
}

void ToggleSwitch::setOn(bool isOn)
{
    m_settingOn = true;
    setChecked(isOn);
    m_settingOn = false;
    update();
}

void ToggleSwitch::setTint(std::optional<QColor> tint)
{
    m_tint = tint;
    update();
}

QSize ToggleSwitch::sizeHint() const
{
    return {static_cast<int>(switchTrackWidth), static_cast<int>(switchTrackHeight)};
}

void ToggleSwitch::nextCheckState()
{
    // The owner decides: a click leaves the shown value as it is.
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(
        (width() - switchTrackWidth) / 2, (height() - switchTrackHeight) / 2, switchTrackWidth, switchTrackHeight);
    QPainterPath capsule;
    capsule.addRoundedRect(track, switchTrackHeight / 2, switchTrackHeight / 2);
    painter.fillPath(capsule, isOn() ? m_tint.value_or(palette.accent) : palette.control);

    const double knob = switchTrackHeight - 2 * switchKnobInset;
    const double knobX = isOn() ? track.right() - switchKnobInset - knob : track.left() + switchKnobInset;
    const QRectF knobRect(knobX, track.top() + switchKnobInset, knob, knob);
    ShadowPainter::paint(painter, knobRect, knob / 2, Shadow {QColor(0, 0, 0, 38), 1, QPointF(0, 1)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect);
}

void ToggleSwitch::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        update();
    QAbstractButton::changeEvent(event);
}

} // namespace zorvi::app
