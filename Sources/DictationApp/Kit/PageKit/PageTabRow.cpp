/*
 * Lays titles in a row, draws them and reports the index of a chosen one. Painting, hit-testing
 * and the accessible tabs that lie over the titles all take their positions from tabRect, so they
 * agree. The pointer and a screen reader both end in select, which only calls the owner's
 * callback. The current index stays as constructed, so showing another tab as current takes a new
 * row.
 */
#include "Kit/PageKit/PageTabRow.h"

#include "Kit/PageKit/PageTab.h"

#include "Kit/Text/TextBlock.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr double tabRowHeight = 34;
constexpr double tabRowSpacing = 22;
constexpr double tabBarHeight = 2;

} // namespace

PageTabRow::PageTabRow(PageTabs tabs, QWidget* parent)
    : QWidget(parent)
    , m_tabs(std::move(tabs))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    for (int at = 0; at < m_tabs.titles.size(); ++at) {
        auto* tab = new PageTab(m_tabs.titles[at], at == m_tabs.selected, this);
        connect(tab, &QAbstractButton::clicked, this, [this, at] { select(at); });
        m_accessibleTabs.append(tab);
    }
    placeAccessibleTabs();
}

void PageTabRow::select(int index)
{
    if (m_tabs.onSelect)
        m_tabs.onSelect(index);
}

// Must run again whenever a tab can move: on a resize, since right-to-left frames are measured
// from the right edge, and on a context change, since the language sets the font size.
void PageTabRow::placeAccessibleTabs()
{
    for (int at = 0; at < m_accessibleTabs.size(); ++at)
        m_accessibleTabs[at]->setGeometry(tabRect(at).toAlignedRect());
}

void PageTabRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeAccessibleTabs();
}

QFont PageTabRow::tabFont(int index) const
{
    const Lang lang = ThemeContext::of(this).lang;
    return Typography::readexPro(
        lang == Lang::ar ? 15.5 : 14, index == m_tabs.selected ? FontWeight::semibold : FontWeight::medium);
}

// Walks the tabs from the first, measuring each in its own font, because the heavier current title
// pushes the later ones along. With widths 40 and 60 the second tab starts at 40 + 22 = 62 and
// ends at 122; right to left in a row 300 wide it starts at 300 - 122 = 178. An index outside the
// list gives an empty rectangle.
QRectF PageTabRow::tabRect(int index) const
{
    double x = 0;
    for (int at = 0; at < m_tabs.titles.size(); ++at) {
        const TextBlock block(m_tabs.titles[at], tabFont(at), {});
        const double tabWidth = std::ceil(block.naturalSize().width());
        if (at == index) {
            const QRectF logical(x, 0, tabWidth, tabRowHeight);
            if (layoutDirection() == Qt::RightToLeft)
                return {width() - logical.right(), 0, tabWidth, tabRowHeight};
            return logical;
        }
        x += tabWidth + tabRowSpacing;
    }
    return {};
}

QSize PageTabRow::sizeHint() const
{
    double width = 0;
    for (int at = 0; at < m_tabs.titles.size(); ++at)
        width += TextBlock(m_tabs.titles[at], tabFont(at), {}).naturalSize().width() + (at > 0 ? tabRowSpacing : 0);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(tabRowHeight)};
}

QSize PageTabRow::minimumSizeHint() const
{
    return {0, static_cast<int>(tabRowHeight)};
}

void PageTabRow::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn first, so that the accent bar, at 32 to 34 in a row 34 high, covers the divider's line
    // at 33.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), palette.divider);
    for (int at = 0; at < m_tabs.titles.size(); ++at) {
        const bool selected = at == m_tabs.selected;
        const QRectF frame = tabRect(at);
        const TextBlock block(m_tabs.titles[at], tabFont(at), {.direction = context.direction()});
        const double textHeight = block.naturalSize().height();
        block.draw(painter,
            QRectF(frame.x(), frame.y() + block.centredTop(frame.height(), frame.width()), frame.width(), textHeight),
            selected ? palette.text : palette.textMuted);
        if (selected)
            painter.fillRect(
                QRectF(frame.x(), frame.bottom() - tabBarHeight, frame.width(), tabBarHeight), palette.accent);
    }
}

void PageTabRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (int at = 0; at < m_tabs.titles.size(); ++at) {
        // The gaps between tabs belong to none, so a release there does nothing. After a hit the
        // loop ends at once, as the callback may replace the row.
        if (tabRect(at).contains(event->position())) {
            select(at);
            return;
        }
    }
}

void PageTabRow::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event)) {
        updateGeometry();
        placeAccessibleTabs();
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
