/*
 * Lists the model's chips as a fixed-size column of clickable rows and marks the applied one. The
 * rows are built once from chipRow().menu(), so the applied mark is fixed for the menu's life and
 * a different one needs a new menu. Highlighting works through shared state: entering a row writes
 * its key to the model's hover, and painting compares the two. A click goes straight to applyChip.
 * The rows keep a reference to the model, so it must outlive them.
 */
#include "IndicatorPanel/Pills/StyleMenu.h"

#include "IndicatorPanel/Look/GlyphView.h"
#include "IndicatorPanel/Look/IndicatorGlyphs.h"
#include "IndicatorPanel/Look/Ink.h"
#include "Kit/Controls/PointerLink.h"
#include "Kit/Drawing/Pill.h"
#include "Kit/Text/TextBlock.h"
#include "Kit/Text/Typography.h"
#include "Models/IndicatorModelObject.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// One chip of the menu: 32 high, the title at the leading side and the check
// mark (kept in place on every row) at the trailing side.
class StyleMenuRow final : public QAbstractButton {
public:
    StyleMenuRow(IndicatorModelObject& model, ResultChip chip, bool applied, QWidget* parent)
        : QAbstractButton(parent)
        , m_model(model)
        , m_chip(std::move(chip))
        , m_applied(applied)
    {
        setFixedHeight(32);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QString::fromStdString(m_model.model().chipName(m_chip)));
        // Checkable comes first, as setChecked does nothing on a button that is not checkable.
        // Painting goes by m_applied, not by this state.
        setCheckable(true);
        setChecked(applied);
        pointerLink(this);
        connect(this, &QAbstractButton::clicked, this, [this] { m_model.model().applyChip(m_chip); });
    }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        m_model.model().setHover(PillHover::menuRow(m_chip), true);
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        m_model.model().setHover(PillHover::menuRow(m_chip), false);
        QAbstractButton::leaveEvent(event);
    }
    // Left empty so that a click does not flip the checked state: clicked is still emitted, and
    // the row keeps reporting whether its chip was applied at construction.
    void nextCheckState() override { }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_model.model().hover() == PillHover::menuRow(m_chip)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Ink::white(0.09));
            painter.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        const Lang lang = m_model.model().lang();
        const QFont font = Typography::readexPro(
            lang == Lang::ar ? 15.5 : 14, m_applied ? FontWeight::semibold : FontWeight::regular);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        constexpr int inset = 10;
        constexpr int check = 13;
        // In a row 200 wide the title gets 200 - 20 - 13 - 10 = 157. Left to right it spans 10 to
        // 167 and the check mark 177 to 190; right to left the mark spans 10 to 23 and the title
        // 33 to 190.
        const QRect title = rtl ? QRect(inset + check + 10, 0, width() - 2 * inset - check - 10, height())
                                : QRect(inset, 0, width() - 2 * inset - check - 10, height());
        // Through the kit's text block, which places the leading side by the row's direction.
        const TextBlock name(QString::fromStdString(m_model.model().chipName(m_chip)), font,
            {.alignment = Qt::AlignLeading, .direction = layoutDirection(), .overflow = TextBlock::Overflow::elideEnd});
        name.draw(painter,
            QRectF(title.x(), name.centredTop(height(), title.width()), title.width(),
                name.sizeForWidth(title.width()).height()),
            Pill::text());
        const double checkX = rtl ? inset : width() - inset - check;
        GlyphView::stroke(painter, IndicatorGlyphs::check, QRectF(checkX, (height() - check) / 2.0, check, check),
            {.frame = check, .lineWidth = 91.0 / 60, .colour = Ink::accentText(), .opacity = m_applied ? 1.0 : 0.0});
    }

private:
    IndicatorModelObject& m_model;
    ResultChip m_chip;
    bool m_applied;
};

} // namespace

StyleMenu::StyleMenu(IndicatorModelObject& model, ResultChip applied, QWidget* parent)
    : PillWidget(PillOutline {14}, parent)
{
    const Lang lang = model.model().lang();
    setLayoutDirection(lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(0);
    for (const ResultChip& chip : model.model().chipRow().menu()) {
        auto* row = new StyleMenuRow(model, chip, chip == applied, this);
        column->addWidget(row);
        m_rows.push_back(row);
    }
    setFixedWidth(200 + 12);
    // Rows are 32 high without spacing, and the margins add 6 above and below: three rows give 12
    // + 96 = 108. A new row height has to be entered here too.
    setFixedHeight(12 + 32 * static_cast<int>(m_rows.size()));
}

} // namespace zorvi::app
