/*
 * Turns a RichDoc into a QTextDocument and paints that document. The text is rebuilt when the
 * snippet or the theme context changes, since its colours are written into the character formats.
 * Measuring and painting share the one document and each sets its text width first, so neither may
 * rely on the width that the other left behind.
 */
#include "MainPages/Snippets/RichPreview.h"

#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Kit/Theme/Themed.h"
#include "MainPages/Snippets/RichFonts.h"
#include "QtSupport/LocalText.h"
#include "Text/BidiText.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace zorvi::app {

namespace {

// The colour of a link in a formatted paste, the same in light and dark.
const QColor linkBlue = QColor::fromRgb(43, 108, 176);

// The text put before a paragraph: a number with value 3 gives "3. ", and a paragraph outside any
// list gives an empty string.
QString markOf(const RichList& list)
{
    if (list.isBullet())
        return QStringLiteral("\u2022 ");
    if (const RichList::Number* number = list.numbered())
        return QString::number(number->value) + QStringLiteral(". ");
    return {};
}

} // namespace

RichPreview::RichPreview(RichDoc doc, QWidget* parent)
    : QWidget(parent)
    , m_doc(std::move(doc))
    , m_shown(new QTextDocument(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    build();
}

RichPreview::~RichPreview() = default;

void RichPreview::setDoc(RichDoc doc)
{
    // An equal document keeps the present layout and spares a rebuild.
    if (doc == m_doc)
        return;
    m_doc = std::move(doc);
    build();
}

// Writes the paragraphs afresh through one cursor, then reports a possibly new size and asks for a
// repaint.
void RichPreview::build()
{
    const Palette& palette = ThemeContext::of(this).palette();
    m_shown->clear();
    m_shown->setDocumentMargin(0);
    m_shown->setDefaultFont(Typography::readexPro(14, FontWeight::regular));
    QTextCursor cursor(m_shown);
    QTextCharFormat plain;
    plain.setFont(Typography::readexPro(14, FontWeight::regular), QTextCharFormat::FontPropertiesAll);
    plain.setForeground(palette.text);
    bool first = true;
    for (const RichParagraph& paragraph : m_doc.paragraphs) {
        QTextBlockFormat block;
        const bool rightToLeft = BidiText::naturalDirection(paragraph.text()) == TextDirection::rightToLeft;
        block.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        // Leading follows the block's layout direction, so right-to-left paragraphs line up on the
        // right.
        block.setAlignment(Qt::AlignLeading);
        block.setBottomMargin(2);
        // A cleared document still holds one empty block. The first paragraph takes it over;
        // inserting a block here as well would leave a blank line on top.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block, plain);
        first = false;
        const QString mark = markOf(paragraph.list);
        // A paragraph without runs gets its mark, if it has one, and a space.
        if (paragraph.runs.empty()) {
            cursor.insertText(mark + QLatin1Char(' '), plain);
            continue;
        }
        if (!mark.isEmpty())
            cursor.insertText(mark, plain);
        for (const RichRun& run : paragraph.runs) {
            // Starting from the plain format for each run keeps a link's blue and underline from
            // spreading to the next run.
            QTextCharFormat format = plain;
            format.setFont(RichFonts::font(14, run.bold, run.italic), QTextCharFormat::FontPropertiesAll);
            if (run.link) {
                format.setForeground(linkBlue);
                format.setFontUnderline(true);
                format.setUnderlineColor(linkBlue);
            }
            cursor.insertText(qtText(run.text), format);
        }
    }
    updateGeometry();
    update();
}

int RichPreview::heightForWidth(int width) const
{
    // Wraps the shared document at the asked width even though the method is const; painting sets
    // the real width again.
    m_shown->setTextWidth(width);
    return static_cast<int>(std::ceil(m_shown->size().height()));
}

QSize RichPreview::sizeHint() const
{
    // A widget narrower than 200 is measured as if it were 200 wide, which avoids a very tall
    // hint: at 120 the text wraps at 200.
    m_shown->setTextWidth(std::max(width(), 200));
    return {200, static_cast<int>(std::ceil(m_shown->size().height()))};
}

void RichPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_shown->setTextWidth(width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, ThemeContext::of(this).palette().text);
    m_shown->documentLayout()->draw(&painter, context);
}

void RichPreview::changeEvent(QEvent* event)
{
    // A repaint alone would keep the old text colour, which build() stored in the formats.
    if (Themed::isContextChange(event))
        build();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
