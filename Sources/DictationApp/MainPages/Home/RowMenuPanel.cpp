/*
 * Paints a menu as a plain widget: a rounded card with a shadow and one row per item. sizeHint and
 * paintEvent walk the same items with the same metrics, so a change to a row's height or inset
 * must reach both, or the rows no longer fit the card.
 */
#include "MainPages/Home/RowMenuPanel.h"

#include "Kit/Drawing/ShadowPainter.h"
#include "Kit/Text/TextBlock.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

namespace {

// Room kept around the card on each side, since the shadow falls outside the card's shape.
constexpr double menuReach = 12;
constexpr double menuItemHeight = 26;
constexpr double menuSeparatorHeight = 9;
constexpr double menuPadding = 5;
constexpr double menuTextInset = 14;

TextBlock menuItemBlock(const QString& title, const ThemeContext& context)
{
    return TextBlock(title, Typography::readexPro(context.lang == Lang::ar ? 14 : 13, FontWeight::regular),
        {.alignment = Qt::AlignLeading, .direction = context.direction()});
}

} // namespace

RowMenuPanel::RowMenuPanel(std::vector<Item> items, QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The size is taken once, from the items and the theme context found at construction.
    resize(sizeHint());
}

QSize RowMenuPanel::sizeHint() const
{
    const ThemeContext context = ThemeContext::of(this);
    // The card is at least 180 wide and grows to the widest title plus two insets. Two entries and
    // a separator make it 10 + 26 + 9 + 26 = 71 high, and the widget 95 with the reach above and
    // below.
    double width = 180;
    double height = 2 * menuPadding;
    for (const Item& item : m_items) {
        if (item.title.isEmpty()) {
            height += menuSeparatorHeight;
            continue;
        }
        height += menuItemHeight;
        width = std::max(width, menuItemBlock(item.title, context).naturalSize().width() + 2 * menuTextInset);
    }
    return QSize(
        static_cast<int>(std::ceil(width + 2 * menuReach)), static_cast<int>(std::ceil(height + 2 * menuReach)));
}

void RowMenuPanel::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(menuReach, menuReach, -menuReach, -menuReach);
    ShadowPainter::paint(painter, shape, 8, Shadow {QColor(0, 0, 0, context.isDark() ? 120 : 45), 10, {0, 3}});
    QPainterPath card;
    card.addRoundedRect(shape, 8, 8);
    painter.fillPath(card, palette.surface);
    painter.setPen(QPen(palette.divider, 1));
    painter.drawPath(card);
    double y = shape.top() + menuPadding;
    for (const Item& item : m_items) {
        if (item.title.isEmpty()) {
            painter.fillRect(
                QRectF(shape.left() + 8, y + menuSeparatorHeight / 2, shape.width() - 16, 1), palette.divider);
            y += menuSeparatorHeight;
            continue;
        }
        const TextBlock text = menuItemBlock(item.title, context);
        // Centres the title by its own height: a text 16 high starts 5 below the row's top.
        const double height = text.naturalSize().height();
        text.draw(painter,
            QRectF(shape.left() + menuTextInset, y + (menuItemHeight - height) / 2, shape.width() - 2 * menuTextInset,
                height),
            item.destructive ? palette.dangerInk : palette.text);
        y += menuItemHeight;
    }
}

} // namespace zorvi::app
