/*
 * Shows the current choice in a closed box and offers the titles in a popup menu when clicked.
 * Titles and icons are parallel lists, and the selection is an index into them; one out of range
 * means nothing is chosen and brings up the placeholder. Picking an item only emits chosen, and
 * the box changes when the owner calls setSelected. nameShown keeps the button's text in step and
 * must run after a change of selection or placeholder.
 */
#include "Kit/Controls/ChoiceDropdown.h"

#include "Kit/Drawing/SystemSymbol.h"
#include "Kit/Text/TextBlock.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr double dropdownHeight = 32;
constexpr double dropdownPadding = 10;
constexpr double dropdownCorner = 8;
constexpr double dropdownChevron = 10;
constexpr double dropdownGap = 8;
constexpr double dropdownIcon = 18;

// Shared by sizeHint and paintEvent; measuring with another font would give a width that does not
// fit the painted titles.
QFont dropdownFont(Lang lang)
{
    return Typography::readexPro(lang == Lang::ar ? 14.5 : 13, FontWeight::regular);
}

} // namespace

ChoiceDropdown::ChoiceDropdown(QStringList titles, int selected, QWidget* parent)
    : QAbstractButton(parent)
    , m_titles(std::move(titles))
    , m_selected(selected)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // One null image per title, so that openMenu can use title indexes on m_icons before an icon
    // is set.
    m_icons.resize(m_titles.size());
    connect(this, &QAbstractButton::clicked, this, &ChoiceDropdown::openMenu);
    nameShown();
}

void ChoiceDropdown::setSelected(int index)
{
    if (index == m_selected)
        return;
    m_selected = index;
    nameShown();
    update();
}

void ChoiceDropdown::setIcon(int index, const QImage& icon)
{
    // An index without a title is ignored. An icon for another item needs no repaint, because the
    // menu is built afresh when it opens.
    if (index < 0 || index >= m_icons.size())
        return;
    m_icons[index] = icon;
    if (index == m_selected)
        update();
}

void ChoiceDropdown::setPlaceholder(const QString& placeholder)
{
    m_placeholder = placeholder;
    nameShown();
    update();
}

void ChoiceDropdown::nameShown()
{
    // Painting does not use this text; it is the name that Qt's accessibility support reads for a
    // button.
    setText(m_selected >= 0 && m_selected < m_titles.size() ? m_titles[m_selected] : m_placeholder);
}

bool ChoiceDropdown::showsIcon() const
{
    return m_selected >= 0 && m_selected < m_icons.size() && !m_icons[m_selected].isNull();
}

QSize ChoiceDropdown::sizeHint() const
{
    const Lang lang = ThemeContext::of(this).lang;
    double widest = 0;
    for (const QString& title : m_titles)
        widest = std::max(widest, TextBlock(title, dropdownFont(lang), {}).naturalSize().width());
    // Room for the widest title, so the hint does not change with the selection: 90.3 + 20 + 8 +
    // 10 = 128.3 becomes 129. Icon and placeholder are left out, and text that does not fit is cut
    // at its end.
    return {static_cast<int>(std::ceil(widest + 2 * dropdownPadding + dropdownGap + dropdownChevron)),
        static_cast<int>(dropdownHeight)};
}

QSize ChoiceDropdown::minimumSizeHint() const
{
    return {static_cast<int>(2 * dropdownPadding + dropdownChevron), static_cast<int>(dropdownHeight)};
}

void ChoiceDropdown::openMenu()
{
    QMenu menu(this);
    menu.setLayoutDirection(layoutDirection());
    for (int index = 0; index < m_titles.size(); ++index) {
        QAction* action = menu.addAction(m_titles[index]);
        if (!m_icons[index].isNull())
            action->setIcon(QIcon(QPixmap::fromImage(m_icons[index])));
        action->setCheckable(true);
        action->setChecked(index == m_selected);
        // The index is captured by value, as the loop is over when an item is triggered.
        // m_selected is not touched here.
        connect(action, &QAction::triggered, this, [this, index] { Q_EMIT chosen(index); });
    }
    // An item chosen through an assistive tool triggers its action without
    // closing the menu: the menu closes itself then too.
    connect(&menu, &QMenu::triggered, &menu, &QWidget::close);
    // exec blocks until the menu closes, which is why the menu can live on the stack. It is asked
    // to open at the box's lower left corner.
    menu.exec(mapToGlobal(QPoint(0, height())));
}

void ChoiceDropdown::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, dropdownCorner, dropdownCorner);
    painter.fillPath(shape, isDown() ? palette.secondaryFill : palette.surface);
    painter.strokePath(shape, QPen(palette.control, 1));

    const bool rightToLeft = context.direction() == Qt::RightToLeft;
    const double chevronX = rightToLeft ? dropdownPadding : width() - dropdownPadding - dropdownChevron;
    SystemSymbol::paint(painter, QRectF(chevronX, (height() - dropdownChevron) / 2, dropdownChevron, dropdownChevron),
        "chevron.down", palette.textSecondary);
    const bool chosen = m_selected >= 0 && m_selected < m_titles.size();
    if (!chosen && m_placeholder.isEmpty())
        return;
    const TextBlock text(chosen ? m_titles[m_selected] : m_placeholder, dropdownFont(context.lang),
        {.direction = context.direction(), .overflow = TextBlock::Overflow::elideEnd});
    const double iconRoom = showsIcon() ? dropdownIcon + dropdownGap : 0;
    // At 200 wide the text gets 200 - 20 - 8 - 10 = 162, or 136 beside an icon. Left to right with
    // an icon: icon 10 to 28, text 36 to 172, chevron 180 to 190. Right to left: chevron 10 to 20,
    // text 28 to 164, icon 172 to 190.
    const double textWidth = width() - 2 * dropdownPadding - dropdownGap - dropdownChevron - iconRoom;
    const double start = rightToLeft ? width() - dropdownPadding : dropdownPadding;
    if (showsIcon()) {
        const double iconX = rightToLeft ? start - dropdownIcon : start;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(
            QRectF(iconX, (height() - dropdownIcon) / 2, dropdownIcon, dropdownIcon), m_icons[m_selected]);
    }
    const double textX = rightToLeft ? dropdownPadding + dropdownChevron + dropdownGap : dropdownPadding + iconRoom;
    const double textHeight = text.naturalSize().height();
    text.draw(painter, QRectF(textX, text.centredTop(height(), textWidth), textWidth, textHeight),
        chosen ? palette.text : palette.placeholder);
}

void ChoiceDropdown::changeEvent(QEvent* event)
{
    // The hint is measured in the language's font, so the layout has to ask for it again.
    if (Themed::isContextChange(event)) {
        updateGeometry();
        update();
    }
    QAbstractButton::changeEvent(event);
}

} // namespace zorvi::app
