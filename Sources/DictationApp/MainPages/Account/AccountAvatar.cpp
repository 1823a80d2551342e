/*
 * Paints a disc in the soft accent colour with the initials or a person symbol on it. The palette
 * is looked up at each paint, so a context change needs just a repaint.
 */
#include "MainPages/Account/AccountAvatar.h"

#include "Kit/Drawing/SystemSymbol.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QPainter>

namespace zorvi::app {

AccountAvatar::AccountAvatar(std::optional<QString> initials, QWidget* parent)
    : QWidget(parent)
    , m_initials(std::move(initials))
{
    setFixedSize(side, side);
    setLayoutDirection(Qt::LeftToRight);
}

void AccountAvatar::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.accentSoft);
    painter.drawEllipse(QRectF(rect()));
    // Absent initials count here, not empty ones: an empty string leaves a bare disc.
    if (!m_initials) {
        // The symbol is centred by its numbers, 12 + 20 + 12 = 44, which have to change along with
        // `side`.
        SystemSymbol::paint(painter, QRectF(12, 12, 20, 20), "person", palette.accentInk);
        return;
    }
    painter.setFont(Typography::readexPro(16, FontWeight::semibold));
    painter.setPen(palette.accentInk);
    painter.drawText(rect(), Qt::AlignCenter, *m_initials);
}

void AccountAvatar::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
