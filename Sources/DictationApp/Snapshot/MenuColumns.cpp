/*
 * Draws menus as static columns by reading the actions of each menu and painting them with plain
 * painter calls. The constructor fixes the widget's size from sizeHint(), and both sizeHint() and
 * paintEvent() take their numbers from measure(), so the painted columns fill the space reserved
 * for them. Actions added to a menu after construction would be painted into the old size.
 */
#include "Snapshot/MenuColumns.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace zorvi::app {

namespace {

constexpr int outerInset = 16;
constexpr int columnSpacing = 16;
constexpr int titleHeight = 13 + 12;
constexpr int cardInset = 5;
constexpr int cardMinimumWidth = 220;
constexpr int lineHeight = 22;
constexpr int lineInset = 14;
constexpr int keyGap = 24;
// One pixel of rule with the card's inset above and below it: 1 + 2 × 5 = 11. The painting puts
// the rule at y + cardInset to match.
constexpr int separatorHeight = 1 + 2 * cardInset;

QFont menuFont(bool bold)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // A pixel size, unlike a point size, does not change with the screen's resolution setting.
    font.setPixelSize(13);
    font.setBold(bold);
    return font;
}

} // namespace

MenuColumns::MenuColumns(std::vector<Column> columns, bool rtl, QWidget* parent)
    : QWidget(parent)
    , m_columns(std::move(columns))
    , m_rtl(rtl)
{
    // This reads m_columns through measure(), so it has to wait until the members are filled.
    setFixedSize(sizeHint());
}

QString MenuColumns::keyText(const QAction& action)
{
    const QKeySequence sequence = action.shortcut();
    if (sequence.isEmpty())
        return {};
    // Always in the portable form: the same text in both languages.
    return sequence.toString(QKeySequence::PortableText);
}

// The height covers title and card: a menu of two items and one separator is 25 + 10 + 2 × 22 + 11
// = 90 high. The width is that of the widest line or title, but at least cardMinimumWidth.
MenuColumns::Measured MenuColumns::measure(const Column& column) const
{
    const QFontMetrics regular(menuFont(false));
    const QFontMetrics bold(menuFont(true));
    // The 24 matches the 12 pixels that paintEvent() leaves on each side of the title.
    int width = bold.horizontalAdvance(column.title) + 24;
    int lines = 2 * cardInset;
    for (const QAction* action : column.menu->actions()) {
        if (action->isSeparator()) {
            lines += separatorHeight;
            continue;
        }
        lines += lineHeight;
        const QString key = keyText(*action);
        // text() returns a copy, so dropping the mnemonic mark does not change the action. A line
        // without a shortcut reserves no gap for one.
        const int line = 2 * lineInset + regular.horizontalAdvance(action->text().remove(QLatin1Char('&')))
            + (key.isEmpty() ? 0 : keyGap + regular.horizontalAdvance(key));
        width = std::max(width, line);
    }
    return {std::max(width, cardMinimumWidth), titleHeight + lines};
}

QSize MenuColumns::sizeHint() const
{
    int width = 2 * outerInset;
    int height = 0;
    for (std::size_t index = 0; index < m_columns.size(); ++index) {
        const Measured measured = measure(m_columns[index]);
        // Spacing goes between columns only: two of 220 give 32 + 220 + 16 + 220 = 488.
        width += measured.width + (index > 0 ? columnSpacing : 0);
        height = std::max(height, measured.height);
    }
    return {width, height + 2 * outerInset};
}

void MenuColumns::paintEvent(QPaintEvent*)
{
    const Palette& palette = Palette::of(ThemeContext::of(this).appearance);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette.sidebar);
    // x is the edge where the next column starts: its left edge, or its right edge when right to
    // left.
    int x = m_rtl ? width() - outerInset : outerInset;
    for (const Column& column : m_columns) {
        const Measured measured = measure(column);
        const int left = m_rtl ? x - measured.width : x;
        const Qt::Alignment leading = m_rtl ? Qt::AlignRight : Qt::AlignLeft;
        painter.setFont(menuFont(true));
        painter.setPen(palette.text);
        painter.drawText(
            QRect(left + 12, outerInset, measured.width - 24, titleHeight), leading | Qt::AlignVCenter, column.title);

        // Shifting by half a pixel puts the one-pixel border on whole pixels, so antialiasing does
        // not blur it; the size less one keeps it inside the measured box.
        const QRectF card(
            left + 0.5, outerInset + titleHeight + 0.5, measured.width - 1, measured.height - titleHeight - 1);
        QPainterPath path;
        path.addRoundedRect(card, 8, 8);
        painter.fillPath(path, palette.window);
        painter.setPen(QPen(palette.divider, 1));
        painter.drawPath(path);

        // From here y advances by the same heights that measure() added up; a change to one must
        // be made in the other, or lines run out of the card.
        int y = outerInset + titleHeight + cardInset;
        painter.setFont(menuFont(false));
        for (const QAction* action : column.menu->actions()) {
            if (action->isSeparator()) {
                painter.fillRect(QRect(left + 10, y + cardInset, measured.width - 20, 1), palette.divider);
                y += separatorHeight;
                continue;
            }
            // Title and key text share this rectangle and are aligned to opposite ends; keyGap in
            // measure() keeps them from touching.
            const QRect line(left + lineInset, y, measured.width - 2 * lineInset, lineHeight);
            painter.setPen(palette.text);
            painter.drawText(line, leading | Qt::AlignVCenter, action->text().remove(QLatin1Char('&')));
            painter.setPen(palette.textSecondary);
            painter.drawText(line, (m_rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, keyText(*action));
            y += lineHeight;
        }
        // With a width of 488 and two columns of 220, right to left starts at x = 472 and draws
        // the first at 252; x then drops by 236 and the second lands at 16.
        x += m_rtl ? -(measured.width + columnSpacing) : measured.width + columnSpacing;
    }
}

} // namespace zorvi::app
