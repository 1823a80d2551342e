#include "Kit/Controls/MenuStyle.h"

#include "Kit/Drawing/SystemSymbol.h"
#include "Kit/Text/ElidedText.h"
#include "Kit/Theme/Palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace zorvi::app {

namespace {

// The leading column for a check mark or icon, the padding at both ends, and
// the room between the name and the keys.
constexpr int menuLeadColumn = 22;
constexpr int menuMarkInset = 4;
constexpr int menuSidePadding = 10;
constexpr int menuKeysGap = 28;
constexpr int menuFramePadding = 5;
constexpr double menuRowCorner = 6;

} // namespace

MenuStyle::MenuStyle(Appearance appearance)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    , m_appearance(appearance)
{ }

void MenuStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == PE_PanelMenu || element == PE_FrameMenu) {
        const Palette& colours = Palette::of(m_appearance);
        if (element == PE_PanelMenu)
            painter->fillRect(option->rect, colours.window);
        painter->setPen(QPen(colours.divider, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void MenuStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuEmptyArea) {
        painter->fillRect(option->rect, Palette::of(m_appearance).window);
        return;
    }
    if (element != CE_MenuItem || item == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const Palette& colours = Palette::of(m_appearance);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(option->rect, colours.window);
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        const double y = option->rect.center().y() + 0.5;
        painter->setPen(QPen(colours.control, 1));
        painter->drawLine(QPointF(option->rect.left() + 8, y), QPointF(option->rect.right() - 8, y));
        painter->restore();
        return;
    }
    const bool enabled = (option->state & State_Enabled) != 0;
    const bool hovered = enabled && (option->state & State_Selected) != 0;
    if (hovered) {
        QPainterPath row;
        row.addRoundedRect(QRectF(option->rect).adjusted(1, 0, -1, 0), menuRowCorner, menuRowCorner);
        painter->fillPath(row, colours.accentSoft);
    }
    const QColor ink = !enabled ? colours.textSecondary : hovered ? colours.accentInk : colours.text;
    const bool rightToLeft = option->direction == Qt::RightToLeft;
    // A menu held narrower than its rows (by the screen's width) lays them
    // out wider than itself, past its frame at the leading side in a right-to-left
    // menu: the row is drawn within the menu, where its name is elided whole.
    QRect row = option->rect;
    if (widget != nullptr) {
        const int edge = pixelMetric(PM_MenuPanelWidth, option, widget) + pixelMetric(PM_MenuHMargin, option, widget);
        row = row.intersected(widget->rect().adjusted(edge, 0, -edge, 0));
    }
    const QRect inner = row.adjusted(menuSidePadding, 0, -menuSidePadding, 0);
    // Everything is placed as in a left-to-right row, then mirrored within the row.
    const auto placed = [&](const QRect& leftToRight) {
        return rightToLeft ? QRect(inner.left() + inner.right() - leftToRight.right(), leftToRight.top(),
                   leftToRight.width(), leftToRight.height())
                           : leftToRight;
    };
    const QRect lead(inner.left(), inner.top(), menuLeadColumn, inner.height());
    // The check mark and an icon share one box inside the column, which keeps
    // them apart from the name (an icon is scaled to fill the box it is given).
    const QRect mark = lead.adjusted(menuMarkInset, 0, -menuMarkInset, 0);
    if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked)
        SystemSymbol::paint(*painter, QRectF(placed(mark)), "checkmark", ink);
    else if (!item->icon.isNull())
        item->icon.paint(painter, placed(mark), Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);

    const QString text = item->text.section(QLatin1Char('\t'), 0, 0);
    const QString keys = item->text.section(QLatin1Char('\t'), 1);
    const int arrow = item->menuItemType == QStyleOptionMenuItem::SubMenu ? 12 : 0;
    const QFontMetrics metrics(item->font);
    const int keysWidth = keys.isEmpty() ? 0 : metrics.horizontalAdvance(keys);
    const QRect name(lead.right() + 1, inner.top(),
        inner.right() - lead.right() - arrow - (keysWidth > 0 ? keysWidth + menuKeysGap : 0), inner.height());
    painter->setFont(item->font);
    painter->setPen(ink);
    // The name reads in the menu's direction from its leading side.
    painter->setLayoutDirection(option->direction);
    painter->drawText(placed(name),
        Qt::AlignVCenter | Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft),
        ElidedText::cut(text, QFontMetricsF(item->font), name.width()));
    if (keysWidth > 0) {
        // Key names read left to right in both languages, at the trailing side.
        painter->setLayoutDirection(Qt::LeftToRight);
        painter->setPen(!enabled ? colours.textMuted : hovered ? colours.accentInk : colours.textSecondary);
        const QRect keysBox(inner.right() - arrow - keysWidth + 1, inner.top(), keysWidth, inner.height());
        painter->drawText(placed(keysBox), Qt::AlignVCenter | Qt::AlignAbsolute | Qt::AlignLeft, keys);
    }
    if (arrow > 0) {
        // A chevron toward the submenu: to the trailing side, the right in English and the left in Arabic.
        const QRectF box = QRectF(placed(QRect(inner.right() - arrow + 1, inner.top(), arrow, inner.height())));
        const double reach = rightToLeft ? -2.5 : 2.5;
        const QPointF centre = box.center();
        QPainterPath chevron;
        chevron.moveTo(centre + QPointF(-reach, -5));
        chevron.lineTo(centre + QPointF(reach, 0));
        chevron.lineTo(centre + QPointF(-reach, 5));
        painter->setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(chevron);
    }
    painter->restore();
}

QSize MenuStyle::sizeFromContents(
    ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == CT_MenuItem && item != nullptr && item->menuItemType != QStyleOptionMenuItem::Separator) {
        const QFontMetrics metrics(item->font);
        const QString text = item->text.section(QLatin1Char('\t'), 0, 0);
        const QString keys = item->text.section(QLatin1Char('\t'), 1);
        const int width = 2 * menuSidePadding + menuLeadColumn + metrics.horizontalAdvance(text)
            + (keys.isEmpty() ? 0 : menuKeysGap + metrics.horizontalAdvance(keys)) + 16;
        result.setWidth(std::max(result.width(), width));
        result.setHeight(std::max(result.height(), metrics.height() + 12));
    }
    return result;
}

int MenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_MenuPanelWidth)
        return 1;
    if (metric == PM_MenuHMargin || metric == PM_MenuVMargin)
        return menuFramePadding;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

} // namespace zorvi::app
