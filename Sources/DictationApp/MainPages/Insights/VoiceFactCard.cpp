/*
 * Lays a heading label over a wrapped value label and paints the rounded card behind them. The
 * constructor picks fonts and colours once from the flag for the first fact, which is kept because
 * painting needs it again. The labels receive palette roles, while the background colour is looked
 * up in the theme at paint time, so a theme change needs just a repaint here.
 */
#include "MainPages/Insights/VoiceFactCard.h"

#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

constexpr double voiceFactCorner = 16;

} // namespace

VoiceFactCard::VoiceFactCard(QString title, QString value, bool first, QWidget* parent)
    : QWidget(parent)
    , m_first(first)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(10);
    auto* heading = new TextLabel(std::move(title), TextFace::fixed(12.5, 14, FontWeight::semibold),
        ColourRole::of(first ? &Palette::accentInk : &Palette::textMuted));
    TextFace valueFace
        = first ? TextFace::fixed(20, 22, FontWeight::semibold) : TextFace::fixed(19, 20, FontWeight::semibold);
    // A line spacing of 5 between the value's lines.
    valueFace.english.line = 1.25 * valueFace.english.size + 5;
    // A size of 20, for example, gives a line of 1.25 * 20 + 5 = 30.
    valueFace.arabic.line = 1.25 * valueFace.arabic.size + 5;
    auto* shown = new TextLabel(std::move(value), valueFace, ColourRole::of(&Palette::text));
    shown->setWrap(TextBlock::Wrap::words);
    shown->setDirectionRule(TextLabel::Direction::content);
    column->addWidget(heading);
    column->addWidget(shown);
    column->addStretch(1);
    setMinimumHeight(minimumHeight);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void VoiceFactCard::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The inset of half a pixel keeps the border, 1 wide and centred on this path, inside the
    // widget's edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), voiceFactCorner, voiceFactCorner);
    painter.fillPath(shape, m_first ? palette.accentSoft : palette.sidebar);
    if (m_first)
        painter.strokePath(shape, QPen(palette.accentBorder, 1));
}

void VoiceFactCard::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
