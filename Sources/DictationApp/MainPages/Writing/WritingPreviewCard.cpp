/*
 * Draws a narrow card with a sentence as a flow of words and a caption below that explains the
 * marked ones. The caller passes the sentence already split into groups of tokens, and each group
 * becomes a single flow item, so a line can break between groups but not inside one. Marked words
 * and the caption's swatch are painted in the same accent colour, which ties the two together. All
 * content is made in the constructor, so a changed sentence needs a new card.
 */
#include "MainPages/Writing/WritingPreviewCard.h"

#include "Interface/L10n.h"
#include "Kit/PageKit/RTLFlow.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "QtSupport/LocalText.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// One word of the sentence; a marked one on the soft accent.
class TokenView final : public QWidget {
public:
    explicit TokenView(const PreviewToken& token)
        : m_marked(token.marked)
    {
        // The same spec serves as both the English and the Arabic face, so a word keeps its size
        // and weight in either interface language.
        const TextSpec spec {23, token.marked ? FontWeight::semibold : FontWeight::regular, 39};
        auto* label = new TextLabel(qtText(token.text), TextFace {spec, spec},
            ColourRole::of(token.marked ? &Palette::accentInk : &Palette::text));
        label->setDirectionRule(TextLabel::Direction::content);
        auto* row = new QHBoxLayout(this);
        // Only a marked word gets side padding, which lets its tint reach 5 pixels past the
        // letters.
        row->setContentsMargins(token.marked ? 5 : 0, 0, token.marked ? 5 : 0, 0);
        row->addWidget(label);
        // Holds the widget at the size of its text, so the tint hugs the word instead of
        // stretching with the row.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_marked)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(shape, ThemeContext::of(this).palette().accentSoft);
    }

private:
    bool m_marked;
};

// The caption's colour key, a small sample of the tint that TokenView paints behind marked words.
class Swatch final : public QWidget {
public:
    Swatch() { setFixedSize(14, 10); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 3, 3);
        painter.fillPath(shape, ThemeContext::of(this).palette().accentSoft);
    }
};

} // namespace

WritingPreviewCard::WritingPreviewCard(const std::vector<std::vector<PreviewToken>>& groups, Lang lang, QWidget* parent)
    : QWidget(parent)
    , m_flow(new QWidget)
{
    setFixedWidth(cardWidth);
    setObjectName(QStringLiteral("writing-preview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    column->addWidget(new TextLabel(
        localText(K::preview, lang), TextFace::style(TextStyle::label), ColourRole::of(&Palette::textSecondary)));

    // The sentence is Arabic: it runs from the right in either interface language.
    m_flow->setLayoutDirection(Qt::RightToLeft);
    auto* flow = new RTLFlow(7, 6, m_flow);
    for (const std::vector<PreviewToken>& group : groups) {
        auto* item = new QWidget;
        // The row takes its direction from m_flow, so the first token of a group stands rightmost.
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(7);
        for (const PreviewToken& token : group)
            row->addWidget(new TokenView(token), 0, Qt::AlignVCenter);
        flow->addWidget(item);
    }
    column->addWidget(m_flow);

    auto* caption = new QHBoxLayout;
    caption->setSpacing(6);
    caption->addWidget(new Swatch, 0, Qt::AlignVCenter);
    // One line: the caption shrinks to as little as 85 % of its size before it is cut.
    const QString captionWords = localText(K::previewCaption, lang);
    // The width left for the text: 250 less two margins of 18, the swatch's 14 and the spacing of
    // 6 is 194. It must change together with any of those.
    const double room = cardWidth - 2 * 18 - 14 - 6;
    TextFace captionFace = TextFace::style(TextStyle::caption);
    // Each face is measured and scaled by itself. A text 210 wide shrinks by 194 / 210, about
    // 0.92; one 250 wide would need 0.78, stops at 0.85 and is cut at the end.
    for (TextSpec* spec : {&captionFace.english, &captionFace.arabic}) {
        const double natural = QFontMetricsF(TextFace {*spec, *spec}.font(Lang::en)).horizontalAdvance(captionWords);
        if (natural > room)
            spec->size *= std::max(0.85, room / natural);
    }
    auto* captionText = new TextLabel(captionWords, captionFace, ColourRole::of(&Palette::textMuted));
    captionText->setOverflow(TextBlock::Overflow::elideEnd);
    // Lets the label become narrower than its text, without which the ending would never be
    // elided.
    captionText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    caption->addWidget(captionText, 1);
    column->addLayout(caption);
    column->addStretch(1);
}

void WritingPreviewCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel of inset keeps the 1 pixel outline within the widget's edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.setPen(QPen(ThemeContext::of(this).palette().divider, 1));
    painter.drawPath(shape);
}

} // namespace zorvi::app
