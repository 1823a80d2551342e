/*
 * Shows one wrapping sentence with two links in it. The constructor joins the localized pieces and
 * notes where each link lies in the text. Measuring, painting and hit testing all go through
 * `layOut`, so a click is tested against the same lines that were painted. A hit on a link is
 * reported by a signal.
 */
#include "SignInWindow/TermsLine.h"

#include "Kit/Text/TextFace.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "QtSupport/LocalText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr double termsLineSpacing = 2.6;

QFont termsFont(Lang lang)
{
    return TextFace::fixed(12, 13, FontWeight::regular).font(lang);
}

} // namespace

TermsLine::TermsLine(Lang lang, QWidget* parent)
    : QWidget(parent)
    , m_lang(lang)
{
    const QString terms = localText(K::termsLink, lang);
    const QString privacy = localText(K::privacyPolicyLink, lang);
    m_text = localText(K::termsLead, lang);
    // The start is the length of the text so far, so each link is noted before its words are
    // added: after a lead of 30 characters, a 5-character link covers 30 to 34.
    m_links.push_back({static_cast<int>(m_text.size()), static_cast<int>(terms.size()), termsAddress});
    m_text += terms + localText(K::termsAnd, lang);
    m_links.push_back({static_cast<int>(m_text.size()), static_cast<int>(privacy.size()), privacyAddress});
    m_text += privacy;
    // Without tracking, moves arrive only while a button is held and the cursor would not change
    // over a link.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

double TermsLine::layOut(QTextLayout& layout, double width) const
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    layout.setText(m_text);
    layout.setFont(termsFont(m_lang));
    QTextOption option(Qt::AlignHCenter);
    // The direction comes from the theme context, not from the letters of the text.
    option.setTextDirection(context.direction());
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    for (const Link& link : m_links) {
        QTextCharFormat format;
        format.setForeground(palette.accentInk);
        format.setFontUnderline(true);
        formats.append({link.start, link.length, format});
    }
    layout.setFormats(formats);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        // Two lines of 15 end at 35.2 with the spacing after each.
        y += line.height() + termsLineSpacing;
    }
    layout.endLayout();
    // The spacing after the last line is taken off, giving 32.6 for those two lines; with no line
    // at all the result is 0, not negative.
    return std::max(0.0, y - termsLineSpacing);
}

int TermsLine::heightForWidth(int width) const
{
    QTextLayout layout;
    // Rounded up, so that the last line is not cut by a fraction of a pixel.
    return static_cast<int>(std::ceil(layOut(layout, width)));
}

QSize TermsLine::sizeHint() const
{
    QTextLayout layout;
    // So wide that the text stays on one line: the hint is the size without wrapping.
    const double height = layOut(layout, 1e6);
    return {static_cast<int>(std::ceil(layout.maximumWidth())), static_cast<int>(std::ceil(height))};
}

std::optional<QUrl> TermsLine::linkAt(QPointF point) const
{
    QTextLayout layout;
    layOut(layout, width());
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        // The spacing between two lines belongs to neither, so a point there finds no link.
        if (point.y() < line.y() || point.y() > line.y() + line.height())
            continue;
        // Gives the character under the point, not the nearest gap between two, so both halves of
        // a link's last letter count.
        const int position = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
        for (const Link& link : m_links) {
            if (position >= link.start && position < link.start + link.length)
                return link.address;
        }
    }
    return std::nullopt;
}

void TermsLine::paintEvent(QPaintEvent*)
{
    QTextLayout layout;
    layOut(layout, width());
    QPainter painter(this);
    // Colours the plain words; the links keep the foreground from their own format.
    painter.setPen(ThemeContext::of(this).palette().textMuted);
    layout.draw(&painter, QPointF(0, 0));
}

void TermsLine::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(linkAt(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void TermsLine::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (const auto address = linkAt(event->position())) {
            Q_EMIT linkActivated(*address);
            // A click on a link is used up here; others go on to the base class.
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace zorvi::app
