/*
 * Wraps one content widget in a checkable button that leaves its selection to the owner. A click
 * passes through the empty nextCheckState and only emits clicked; the owner answers with
 * setSelected. A toggle from elsewhere is undone in toggledBySomeoneElse and reported as a click,
 * with m_settingSelection telling the two sources apart. Size questions go to the column layout,
 * so the content decides how high the card wants to be.
 */
#include "Kit/Controls/ChoiceCard.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace zorvi::app {

ChoiceCard::ChoiceCard(bool selected, double radius, double padding, QString label, QWidget* parent)
    : QAbstractButton(parent)
    , m_radius(radius)
    , m_column(new QVBoxLayout(this))
{
    // setChecked is ignored until the button is checkable, so this comes before setSelected.
    setCheckable(true);
    setSelected(selected);
    connect(this, &QAbstractButton::toggled, this, &ChoiceCard::toggledBySomeoneElse);
    setText(label);
    setAccessibleName(label);
    // Tab reaches a card and Space chooses it; a click does not leave a focus ring behind.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    const int inset = static_cast<int>(std::lround(padding));
    m_column->setContentsMargins(inset, inset, inset, inset);
    m_column->setSpacing(0);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ChoiceCard::setSelected(bool selected)
{
    // setChecked emits toggled before it returns, so the flag has to be up around it; without it
    // the owner's change would be taken for a choice and undone.
    m_settingSelection = true;
    setChecked(selected);
    m_settingSelection = false;
}

void ChoiceCard::toggledBySomeoneElse()
{
    if (m_settingSelection)
        return;
    // An assistive tool's Toggle flips the checked state directly: that is a
    // choice like a click, and the selection stays the owner's to change.
    setSelected(!isChecked());
    // Sent after the state is put back: toggling an unselected card emits clicked(false), just as
    // a click on it does.
    Q_EMIT clicked(isChecked());
}

// The content must not be null. Adding it to the layout makes the card its parent and so its
// owner; a replaced content is deleted once control is back in the event loop.
void ChoiceCard::setContent(QWidget* content)
{
    if (m_content != nullptr) {
        m_column->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_column->addWidget(content, 0, Qt::AlignTop);
    m_column->addStretch(1);
    updateGeometry();
}

QSize ChoiceCard::sizeHint() const
{
    return m_column->sizeHint();
}

QSize ChoiceCard::minimumSizeHint() const
{
    return m_column->minimumSize();
}

bool ChoiceCard::hasHeightForWidth() const
{
    return m_column->hasHeightForWidth();
}

int ChoiceCard::heightForWidth(int width) const
{
    return m_column->hasHeightForWidth() ? m_column->totalHeightForWidth(width) : sizeHint().height();
}

void ChoiceCard::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool chosen = isChecked();
    const double border = chosen ? 2.0 : 1.0;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(shape, chosen ? palette.cardSelected : palette.window);
    // The border lies inside the edge.
    const QRectF inner = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath edge;
    edge.addRoundedRect(inner, m_radius - border / 2, m_radius - border / 2);
    painter.strokePath(edge, QPen(chosen ? palette.accent : palette.divider, border));
    if (hasFocus()) {
        // Where the keyboard is, for those who move between cards with Tab.
        QPainterPath ring;
        // Drawn last, 2 wide and inset by 1, the ring covers the outer 2 of the card and so lies
        // over the border.
        ring.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), m_radius - 1, m_radius - 1);
        painter.strokePath(ring, QPen(palette.focusRing, 2));
    }
}

void ChoiceCard::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event)) {
        updateGeometry();
        update();
    }
    QAbstractButton::changeEvent(event);
}

} // namespace zorvi::app
