/*
 * Combines a button's click handling with two wrapped labels and a radio mark painted by hand. The
 * constructor leaves room for the mark and paintEvent draws into it, so both rely on the same
 * margins and mark size. Size questions go to the layout, which knows the texts.
 */
#include "SettingsPanels/PanelKit/RadioRow.h"

#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// The texts start 14 + 16 + 12 = 42 px from the leading edge: margin, mark and gap.
constexpr int radioMark = 16;

} // namespace

// The selection also sets the title's weight and is fixed here; showing another choice takes a new
// row.
RadioRow::RadioRow(QString title, QString sub, bool selected, bool last, QWidget* parent)
    : QAbstractButton(parent)
    , m_title(new TextLabel(std::move(title),
          TextFace::fixed(13.5, 14.5, selected ? FontWeight::semibold : FontWeight::regular),
          ColourRole::of(&Palette::text)))
    , m_sub(new TextLabel(
          std::move(sub), TextFace::fixed(12, 13, FontWeight::regular), ColourRole::of(&Palette::textMuted)))
    , m_selected(selected)
    , m_last(last)
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_title->text());
    // The mark is only painted, so the state is also given as text for assistive technology.
    if (selected)
        setAccessibleDescription(QStringLiteral("selected"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 11, 14, 11);
    row->setSpacing(12);
    // The mark is painted in this room.
    row->addSpacing(radioMark + 12);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    m_title->setWrap(TextBlock::Wrap::words);
    m_sub->setWrap(TextBlock::Wrap::words);
    column->addWidget(m_title);
    column->addWidget(m_sub);
    row->addLayout(column, 1);
    // Clicks anywhere in the row reach the button, not the labels.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_sub->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize RadioRow::sizeHint() const
{
    return layout()->sizeHint();
}

QSize RadioRow::minimumSizeHint() const
{
    return layout()->minimumSize();
}

// Both labels wrap, so a narrower row needs more height; the layout works it out with the margins
// included.
int RadioRow::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

void RadioRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Palette& palette = ThemeContext::of(this).palette();
    // Painting is not mirrored for right to left, so the side is worked out here: a row 300 wide
    // puts the mark at 300 - 14 - 16 = 270.
    const double left = layoutDirection() == Qt::RightToLeft ? width() - 14 - radioMark : 14;
    // The top margin of 11 plus 2 more: the mark spans y from 13 to 29, beside the start of the
    // title.
    const QRectF mark(left, 11 + 2, radioMark, radioMark);
    const double stroke = m_selected ? 2 : 1.5;
    painter.setPen(QPen(m_selected ? palette.accent : palette.control, stroke));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so the path moves in by half the stroke. A selected ring with
    // stroke 2 has a path 14 wide and an outer edge of exactly 16.
    painter.drawEllipse(mark.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2));
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.accent);
        painter.drawEllipse(QRectF(mark.center().x() - 4, mark.center().y() - 4, 8, 8));
    }
    if (!m_last)
        painter.fillRect(QRectF(0, height() - 1, width(), 1), palette.divider);
}

} // namespace zorvi::app
