/*
 * Draws one square share card, either as a widget or straight into a painter that the caller
 * supplies. Both ways end in the static paint, which takes all it needs from its card and look, so
 * a picture made without a widget matches the one on screen. Text goes through CardParagraph,
 * which lays out and measures before anything is drawn. The measured heights then let paint stack
 * the footer, label and figure upwards from the bottom edge. The widget adds only its fixed size,
 * its opacity and the accessible name.
 */
#include "Share/ShareCardView.h"

#include "Kit/Drawing/Illustration.h"
#include "Kit/Text/ElidedText.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "QtSupport/LocalText.h"
#include "ShareCards/ShareDeck.h"
#include "Support/Url.h"
#include "Text/Unicode.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

namespace {

// A paragraph of the card laid out in a width, cut to a number of lines.
class CardParagraph {
public:
    // Lays the whole text out at once, so the line count and height are known before drawing.
    // Text, font and options must be set before beginLayout, since the line breaks depend on them.
    CardParagraph(
        const QString& text, const QFont& font, double width, Qt::LayoutDirection direction, QTextOption::WrapMode wrap)
        : m_width(width)
    {
        m_layout.setText(text);
        m_layout.setFont(font);
        QTextOption option;
        option.setTextDirection(direction);
        option.setAlignment(direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        option.setWrapMode(wrap);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        double y = 0;
        // createLine returns an invalid line once the text is used up. Each line needs its width
        // before its height is asked for; the heights add up, so two lines of 18 stand at y 0 and
        // 18.
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        m_layout.endLayout();
    }

    int lines() const { return m_layout.lineCount(); }
    // Whether every line fits the width (no word had to be broken).
    bool fitsWidth() const
    {
        for (int index = 0; index < m_layout.lineCount(); ++index) {
            // Under WordWrap a word wider than the line overruns it, and this is how the overrun
            // is found. Half a unit is allowed for rounding: in a width of 232, a line of 232.4
            // passes and one of 232.6 fails.
            if (m_layout.lineAt(index).naturalTextWidth() > m_width + 0.5)
                return false;
        }
        return true;
    }
    double height() const
    {
        if (m_layout.lineCount() == 0)
            return 0;
        // Lines are stacked from y 0 without gaps, so the bottom of the last one is the height of
        // the paragraph.
        const QTextLine last = m_layout.lineAt(m_layout.lineCount() - 1);
        return last.y() + last.height();
    }
    // The text of the first `count` lines, the last of them ending in an
    // ellipsis when more text follows.
    QString cut(int count, const QFont& font) const
    {
        const QString text = m_layout.text();
        if (m_layout.lineCount() <= count)
            return text;
        // `count` must be at least 1. With 2 of 4 lines allowed, the first line is kept as it
        // stands, and the text of lines two to four is joined into one run, which is then elided
        // to the width.
        const QTextLine last = m_layout.lineAt(count - 1);
        const QString kept = text.left(last.textStart());
        const QString rest = text.mid(last.textStart()).simplified();
        return kept + ElidedText::cut(rest, QFontMetricsF(font), m_width);
    }
    // `at` is the top left corner of the paragraph, not a baseline; the colour reaches the text
    // through the painter's pen.
    void draw(QPainter& painter, QPointF at, const QColor& colour)
    {
        painter.setPen(colour);
        m_layout.draw(&painter, at);
    }

private:
    // QTextLayout cannot be copied, which is why paragraphs are handed around in a unique_ptr.
    QTextLayout m_layout;
    double m_width;
};

// A paragraph of at most `maxLines` lines: words wrap, a word wider than
// the card breaks, and lines beyond the last are cut with an ellipsis.
std::unique_ptr<CardParagraph> limitedParagraph(
    const QString& text, const QFont& font, double width, Qt::LayoutDirection direction, int maxLines)
{
    // The first layout serves to count the lines. Only when there are too many is the text cut and
    // laid out a second time.
    auto paragraph
        = std::make_unique<CardParagraph>(text, font, width, direction, QTextOption::WrapAtWordBoundaryOrAnywhere);
    if (paragraph->lines() <= maxLines)
        return paragraph;
    return std::make_unique<CardParagraph>(
        paragraph->cut(maxLines, font), font, width, direction, QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// The figure at its size, shrunk (down to 0.6 of it) until it fits three
// lines without breaking a word.
std::unique_ptr<CardParagraph> valueParagraph(
    const QString& text, double size, double width, Qt::LayoutDirection direction)
{
    constexpr int valueLines = 3;
    constexpr double smallestScale = 0.6;
    // The scale falls by 0.02 from 1.0 to 0.6, so a figure of 38 may shrink to 22.8. Repeated
    // subtraction gathers rounding error, and the 1e-9 makes sure that the step at 0.6 is still
    // tried.
    for (double scale = 1.0; scale >= smallestScale - 1e-9; scale -= 0.02) {
        const QFont font = Typography::readexPro(size * scale, FontWeight::semibold);
        // Plain WordWrap is needed here: a mode that breaks words would make every line fit, and
        // fitsWidth could no longer call for a smaller size.
        auto paragraph = std::make_unique<CardParagraph>(text, font, width, direction, QTextOption::WordWrap);
        if (paragraph->lines() <= valueLines && paragraph->fitsWidth())
            return paragraph;
    }
    // Even the smallest size did not fit, so words may now break and the text past the third line
    // gives way to an ellipsis.
    return limitedParagraph(
        text, Typography::readexPro(size * smallestScale, FontWeight::semibold), width, direction, valueLines);
}

QPainterPath cardSquare(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

// The card and look must be in place before the body runs: the fixed size comes from the look, the
// accessible name from the card.
ShareCardView::ShareCardView(ShareCard card, Look look, QWidget* parent)
    : QWidget(parent)
    , m_card(std::move(card))
    , m_look(look)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
    describe();
}

// The side may have changed, so the fixed size is set again. The accessible name depends on the
// card alone and stays.
void ShareCardView::setLook(Look look)
{
    m_look = look;
    setFixedSize(sizeHint());
    update();
}

// Applies to the widget only; paint takes no opacity, so a picture drawn through it directly is
// not faded by this.
void ShareCardView::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

// Counts user-perceived characters, not bytes, so an accented or Arabic letter does not count
// double. The result is just the starting size: valueParagraph may shrink 25 further, down to 15.
double ShareCardView::valueSize(const std::string& value)
{
    return Unicode::graphemeCount(value) <= 16 ? 38 : 25;
}

// Gives an empty string when the link cannot be split; the footer then shows the name alone.
QString ShareCardView::domain()
{
    const std::optional<Url::Parts> parts = Url::split(ShareDeck::shareLink);
    return parts ? qtText(parts->host) : QString();
}

QString ShareCardView::productName(Lang lang)
{
    return lang == Lang::ar ? QStringLiteral("زورفي") : QStringLiteral("Zorvi");
}

QSize ShareCardView::sizeHint() const
{
    // Rounded up so that a fractional side is not cropped: 260.5 gives a widget of 261.
    const int side = static_cast<int>(std::ceil(m_look.side));
    return {side, side};
}

void ShareCardView::describe()
{
    // One element for assistive technologies: the figure and its label.
    setAccessibleName(qtText(m_card.value) + QStringLiteral(", ") + qtText(m_card.label));
}

void ShareCardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Set before paint, which leaves the opacity alone, so it holds for everything the card draws.
    painter.setOpacity(m_opacity);
    paint(painter, m_card, m_look);
}

void ShareCardView::paint(QPainter& painter, const ShareCard& card, const Look& look)
{
    const Palette& palette = look.dark ? Palette::dark() : Palette::light();
    const double side = look.side;
    // Scales the design lengths: at side 540 it is about 2.08, which turns the padding of 14 into
    // about 29.
    const double f = side / designSide;
    const bool rightToLeft = look.lang == Lang::ar;
    const Qt::LayoutDirection direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    const QRectF square(0, 0, side, side);
    const double corner = 14 * f;

    // Paired with the restore at the end, so the caller gets its painter back with its own clip,
    // pen and font.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (look.rounded)
        painter.setClipPath(cardSquare(square, corner), Qt::IntersectClip);

    // The window colour under a soft glow of the accent, highest a little above the middle.
    painter.fillRect(square, palette.window);
    QRadialGradient glow(QPointF(0.5 * side, 0.3 * side), 0.5 * side);
    QColor centre = palette.accent;
    centre.setAlphaF(look.dark ? 0.2F : 0.12F);
    // The accent with no alpha, so the glow fades out without shifting in hue.
    QColor edge = palette.accent;
    edge.setAlphaF(0);
    glow.setColorAt(0, centre);
    glow.setColorAt(1, edge);
    painter.fillRect(square, glow);

    const double padding = 14 * f;
    const double width = side - 2 * padding;

    // The face in the top leading corner.
    const double face = 60 * f;
    // At side 260 the face starts at x 14 in English and at 260 - 14 - 60 = 186 in Arabic.
    const QRectF faceFrame(rightToLeft ? side - padding - face : padding, padding, face, face);
    // The inner save limits the face's clip to the face; after the restore the card's own clip
    // holds again.
    painter.save();
    painter.setClipPath(cardSquare(faceFrame, 12 * f), Qt::IntersectClip);
    Illustration::paintFace(painter, faceFrame, look.dark);
    painter.restore();

    // From the bottom up: the footer, the label 10 above it, the figure 4 above that.
    const QFont domainFont = Typography::readexPro(12 * f, FontWeight::regular);
    const QFont nameFont = Typography::readexPro(12 * f, FontWeight::semibold);
    const QFontMetricsF domainMetrics(domainFont);
    const QFontMetricsF nameMetrics(nameFont);
    const double footerHeight = std::max(domainMetrics.height(), nameMetrics.height());
    const double footerTop = side - padding - footerHeight;

    auto label
        = limitedParagraph(qtText(card.label), Typography::readexPro(15 * f, FontWeight::regular), width, direction, 2);
    // The label and figure must be laid out before they can be placed. At side 260 with a footer
    // 15 high, the footer starts at 231; a label 19 high then starts at 202, and a figure 48 high
    // at 150.
    const double labelTop = footerTop - 10 * f - label->height();
    auto value = valueParagraph(qtText(card.value), valueSize(card.value) * f, width, direction);
    const double valueTop = labelTop - 4 * f - value->height();

    value->draw(painter, QPointF(padding, valueTop), palette.text);
    label->draw(painter, QPointF(padding, labelTop), palette.textSecondary);

    // The footer reads left to right in both languages.
    const QString host = domain();
    const QString name = productName(look.lang);
    // drawText places text by its baseline, hence the added ascent. Host and name are each centred
    // in the taller of the two heights, so different font metrics do not push either out of the
    // footer.
    painter.setFont(domainFont);
    painter.setPen(palette.textMuted);
    painter.drawText(
        QPointF(padding, footerTop + (footerHeight - domainMetrics.height()) / 2 + domainMetrics.ascent()), host);
    painter.setFont(nameFont);
    painter.setPen(palette.accentInk);
    const double nameWidth = nameMetrics.horizontalAdvance(name);
    painter.drawText(QPointF(side - padding - nameWidth,
                         footerTop + (footerHeight - nameMetrics.height()) / 2 + nameMetrics.ascent()),
        name);

    // The border lies inside the edge, along the same rounded square.
    if (look.rounded) {
        // Stays 0 for a dark card that is not selected, which gets no border.
        double border = 0;
        QColor colour;
        if (look.selected) {
            border = 2;
            colour = palette.accent;
        } else if (!look.dark) {
            border = 1;
            colour = palette.divider;
        }
        if (border > 0) {
            // The clip runs along the same curve and would trim the smooth outer edge of the
            // stroke. The final restore brings back the caller's clip.
            painter.setClipping(false);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(colour, border));
            // A pen paints half its width to each side of the path. For the ring of 2 the path
            // moves in by 1, and at side 260 its radius drops from 14 to 13, so the stroke ends
            // exactly at the edge. The border width is not scaled with the side.
            const double inset = border / 2;
            painter.drawPath(cardSquare(square.adjusted(inset, inset, -inset, -inset), corner - inset));
        }
    }
    painter.restore();
}

} // namespace zorvi::app
