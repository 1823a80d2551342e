/*
 * Paints the dictionary's rows on one widget and turns the mouse into calls on the model, with no
 * child widget per row. Every row is rowHeight tall, so painting, hit testing and the widget's
 * height all come from the same multiplication or division. Rows, hover and search text are read
 * from the model each time; the view itself keeps the entered row's id, the pressed index and the
 * menu. After the model's rows change, rowsChanged() must run so that the height fits them.
 * Positions are worked out from the leading edge and mirrored by placed() for right to left.
 */
#include "MainPages/Dictionary/DictionaryListView.h"

#include "Interface/DictionaryCopy.h"
#include "Kit/Controls/MenuLook.h"
#include "Kit/Drawing/SystemSymbol.h"
#include "Kit/Fields/Highlighted.h"
#include "Kit/Text/TextBlock.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Kit/Theme/Themed.h"
#include "Models/DictionaryPageModel.h"
#include "QtSupport/LocalText.h"
#include "Text/BidiText.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr double padding = 10;
constexpr double gap = 10;
constexpr double starSide = 18;
constexpr double moreSide = 24;
constexpr double badgeHeight = 20;

// Follows the text itself and not the interface, so an English entry still reads left to right in
// an Arabic window.
Qt::LayoutDirection directionOf(const std::string& text)
{
    return BidiText::naturalDirection(text) == TextDirection::rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
}

TextBlock oneLine(const QString& text, const QFont& font, Qt::LayoutDirection direction,
    QList<QTextLayout::FormatRange> formats = {}, TextBlock::Line line = TextBlock::Line::none, QColor lineColour = {})
{
    return TextBlock(text, font,
        {.alignment = Qt::AlignLeading,
            .direction = direction,
            .overflow = TextBlock::Overflow::elideEnd,
            .line = line,
            .lineColour = lineColour},
        std::move(formats));
}

// Rounded up, so that a block given this width isn't elided for want of a fraction of a pixel.
double widthOf(const TextBlock& block)
{
    return std::ceil(block.naturalSize().width());
}

} // namespace

DictionaryListView::DictionaryListView(DictionaryPageModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    rowsChanged();
}

void DictionaryListView::rowsChanged()
{
    // The height is fixed because the list draws every row at full size and doesn't scroll by
    // itself.
    setFixedHeight(static_cast<int>(m_model.rows().size()) * rowHeight);
    update();
}

QSize DictionaryListView::sizeHint() const
{
    return {400, static_cast<int>(m_model.rows().size()) * rowHeight};
}

// Mirrors a rectangle given from the leading edge. In a width of 400, the star at 10 to 28 lands
// at 372 to 390 in a right-to-left window, since 400 - 28 = 372. Rectangles must pass through here
// exactly once; a second pass would mirror them back.
QRectF DictionaryListView::placed(const QRectF& leading) const
{
    if (ThemeContext::of(this).direction() != Qt::RightToLeft)
        return leading;
    return {width() - leading.right(), leading.top(), leading.width(), leading.height()};
}

// Used by both painting and clicks, so the targets stay where the symbols are drawn.
DictionaryListView::RowRects DictionaryListView::rowRects(int index) const
{
    const double top = static_cast<double>(index) * rowHeight;
    return {
        .star = placed({padding, top + (rowHeight - starSide) / 2, starSide, starSide}),
        .more = placed({width() - padding - moreSide, top + (rowHeight - moreSide) / 2, moreSide, moreSide}),
    };
}

std::optional<int> DictionaryListView::rowAt(double y) const
{
    // Tested before the division, because a negative number has no defined conversion to an
    // unsigned index.
    if (y < 0)
        return std::nullopt;
    const auto index = static_cast<std::size_t>(y / rowHeight);
    if (index >= m_model.rows().size())
        return std::nullopt;
    return static_cast<int>(index);
}

void DictionaryListView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& rows = m_model.rows();
    const QRect exposed = event->rect();
    // Just the rows that touch the exposed area are painted. With an empty list last is -1 and the
    // loop doesn't run.
    const int first = std::max(0, exposed.top() / rowHeight);
    const int last = std::min(static_cast<int>(rows.size()) - 1, exposed.bottom() / rowHeight);
    for (int index = first; index <= last; ++index)
        paintRow(painter, rows[static_cast<std::size_t>(index)], index);
}

void DictionaryListView::paintRow(QPainter& painter, const DictionaryRow& row, int index) const
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    const Lang lang = context.lang;
    const double top = static_cast<double>(index) * rowHeight;
    const double rowWidth = width();

    if (m_model.hovered() == row.id) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.sidebar);
        painter.drawRoundedRect(QRectF(0, top, rowWidth, rowHeight), 8, 8);
    }
    painter.fillRect(QRectF(0, top, rowWidth, 1), palette.divider);

    const RowRects rects = rowRects(index);
    // The symbol is drawn 14 wide in the middle of the 18 wide rectangle, so the clickable area
    // reaches 2 beyond it on each side.
    const QPointF starCentre = rects.star.center();
    SystemSymbol::paint(painter, QRectF(starCentre.x() - 7, starCentre.y() - 7, 14, 14),
        row.starred ? "star.fill" : "star", row.starred ? palette.warningDot : palette.placeholder);
    const QPointF moreCentre = rects.more.center();
    SystemSymbol::paint(
        painter, QRectF(moreCentre.x() - 6.5, moreCentre.y() - 6.5, 13, 13), "ellipsis", palette.textMuted);

    auto drawCentred = [&](const TextBlock& block, double leadingX, double blockWidth, const QColor& colour) {
        const double y = top + block.centredTop(rowHeight, blockWidth);
        block.draw(painter, placed({leadingX, y, blockWidth, block.sizeForWidth(blockWidth).height()}), colour);
    };

    // From here end moves in from the trailing side and x from the leading side, and the entry's
    // text gets what is left between them. In a width of 400, end starts at 400 - 10 - 24 - 10 =
    // 356 and x at 10 + 18 + 10 = 38.
    double end = rowWidth - padding - moreSide - gap;
    if (row.hits >= 1) {
        const TextBlock uses = oneLine(qtText(DictionaryCopy::uses(row.hits, lang)),
            Typography::readexPro(lang == Lang::ar ? 14 : 12.5, FontWeight::regular), context.direction());
        const double usesWidth = widthOf(uses);
        drawCentred(uses, end - usesWidth, usesWidth, palette.textMuted);
        // A use count 40 wide moves end from 356 to 306; with no uses the space goes to the text.
        end -= usesWidth + gap;
    }

    double x = padding + starSide + gap;
    if (row.wrong) {
        const TextBlock wrong = oneLine(qtText(*row.wrong), Typography::readexPro(15, FontWeight::regular),
            directionOf(*row.wrong), {}, TextBlock::Line::strikeThrough, palette.accent);
        const double wrongWidth = widthOf(wrong);
        drawCentred(wrong, x, wrongWidth, palette.textMuted);
        x += wrongWidth + 8;
        SystemSymbol::paint(painter, placed({x, top + (rowHeight - 11) / 2, 11, 11}),
            lang == Lang::ar ? "arrow.left" : "arrow.right", palette.placeholder);
        x += 11 + 8;
    }

    // Measured before the text is laid out, because the text has to leave room for it, but drawn
    // after, because its place depends on the text's width. The 14 is 7 of padding on either side.
    std::optional<TextBlock> badge;
    double badgeWidth = 0;
    if (row.imported) {
        badge.emplace(oneLine(
            localText(K::importedBadge, lang), Typography::readexPro(11.5, FontWeight::regular), context.direction()));
        badgeWidth = widthOf(*badge) + 14;
    }
    // Sets the font size and the reading order within the block; where the block stands still
    // depends on the window's direction.
    const Qt::LayoutDirection textDirection = directionOf(row.text);
    const HighlightedText text = highlighted(qtText(row.text), qtText(m_model.search()), palette.accentSoft);
    // Uses the text returned with the formats, since their ranges count positions in that string.
    const TextBlock textBlock
        = oneLine(text.text, Typography::readexPro(textDirection == Qt::RightToLeft ? 15.5 : 14, FontWeight::medium),
            textDirection, text.formats);
    // With x at 38, end at 306 and a badge 74 wide, the room is 306 - 38 - 82 = 186; a longer text
    // is elided there, and the badge then ends exactly at 306. The lower limit of 0 covers rows
    // whose other parts already fill the width.
    const double room = std::max(0.0, end - x - (badge ? badgeWidth + 8 : 0));
    const double textWidth = std::min(widthOf(textBlock), room);
    if (textWidth > 0)
        drawCentred(textBlock, x, textWidth, palette.text);
    x += textWidth + 8;
    // When the room was cut to 0 the badge may not fit either; it is left out if it would reach
    // past the gap before the menu symbol.
    if (badge && x + badgeWidth <= end + gap) {
        const QRectF shape = placed({x, top + (rowHeight - badgeHeight) / 2, badgeWidth, badgeHeight});
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.tagNeutral);
        painter.drawRoundedRect(shape, 5, 5);
        drawCentred(*badge, x + 7, badgeWidth - 14, palette.textSecondary);
    }
}

void DictionaryListView::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<int> index = rowAt(event->position().y());
    std::optional<std::string> id;
    if (index)
        id = m_model.rows()[static_cast<std::size_t>(*index)].id;
    // Compares ids and not indexes, so a different row that has come to stand under the pointer
    // counts as entered at the next move.
    if (id != m_entered) {
        const std::optional<std::string> left = m_entered;
        m_entered = id;
        // The new row is entered before the old one is left, so leaveRow() arrives with an id that
        // is no longer the latest one entered.
        if (id)
            m_model.enterRow(*id);
        if (left)
            m_model.leaveRow(*left);
    }
    QWidget::mouseMoveEvent(event);
}

void DictionaryListView::leaveEvent(QEvent* event)
{
    if (m_entered)
        m_model.leaveRow(*m_entered);
    m_entered.reset();
    QWidget::leaveEvent(event);
}

void DictionaryListView::mousePressEvent(QMouseEvent* event)
{
    // Any other button clears the remembered row, so its release can't complete an earlier left
    // press.
    m_pressed = event->button() == Qt::LeftButton ? rowAt(event->position().y()) : std::nullopt;
    event->accept();
}

void DictionaryListView::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken and cleared in one step, so every early return below also ends the press.
    const std::optional<int> pressed = std::exchange(m_pressed, std::nullopt);
    const std::optional<int> index = rowAt(event->position().y());
    if (event->button() != Qt::LeftButton || !pressed || pressed != index)
        return;
    // A copy, because the calls below may change the model's rows while the row is still in use.
    const DictionaryRow row = m_model.rows()[static_cast<std::size_t>(*index)];
    const RowRects rects = rowRects(*index);
    if (rects.star.contains(event->position()))
        m_model.toggleStar(row);
    else if (rects.more.contains(event->position()))
        showMenu(*index);
    else
        m_model.edit(row);
}

void DictionaryListView::showMenu(int index)
{
    const ThemeContext context = ThemeContext::of(this);
    const DictionaryRow row = m_model.rows()[static_cast<std::size_t>(index)];
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    m_menu->setAccessibleName(localText(K::moreActions, context.lang));
    MenuLook::apply(*m_menu, context.appearance, context.lang);
    // The actions keep their own copy of the row, not its index: the menu stays open after this
    // method returns, and the list may change meanwhile.
    m_menu->addAction(localText(K::editAction, context.lang), this, [this, row] { m_model.edit(row); });
    m_menu->addAction(localText(K::remove, context.lang), this, [this, row] { m_model.remove(row); });
    const QRectF more = rowRects(index).more;
    // popup() returns at once, unlike exec(). The menu opens at the lower left corner of the
    // already mirrored rectangle.
    m_menu->popup(mapToGlobal(QPoint(static_cast<int>(more.left()), static_cast<int>(more.bottom()))));
}

void DictionaryListView::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
