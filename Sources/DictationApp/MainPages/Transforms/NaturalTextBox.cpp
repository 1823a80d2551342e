/*
 * Wraps a frameless QTextEdit in a widget that paints its own outline and sets its own height. A
 * text change runs through one handler, which spaces new paragraphs, picks the writing direction,
 * fits the height and then reports the text if it really changed. Two flags keep that handler from
 * answering changes the box makes itself, and m_shown holds the last text it saw. Font and colours
 * come from applyContext, when the widget is shown or its parent or theme context changes.
 */
#include "MainPages/Transforms/NaturalTextBox.h"

#include "Kit/Text/TextFace.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Kit/Theme/Themed.h"
#include "QtSupport/LocalText.h"
#include "Text/BidiText.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

namespace {

// Room kept around the box for the halo, half of which lies outside its edge.
constexpr int haloRoom = 3;
constexpr double corner = 8;

} // namespace

NaturalTextBox::NaturalTextBox(QString text, QString placeholder, int minHeight, Lines lines, QWidget* parent)
    : QWidget(parent)
    , m_edit(new QTextEdit)
    , m_placeholder(std::move(placeholder))
    , m_minHeight(minHeight)
    , m_lines(lines)
{
    auto* column = new QVBoxLayout(this);
    // The 4 taken off each side is the margin QTextDocument keeps around its text by default.
    // Sideways that gives 3 + 10 - 4 = 9 here, and the words start 10 inside the outline.
    column->setContentsMargins(haloRoom + 10 - 4, haloRoom + 8 - 4, haloRoom + 10 - 4, haloRoom + 8 - 4);
    column->setSpacing(0);
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->viewport()->setAutoFillBackground(false);
    m_edit->setAutoFillBackground(false);
    m_edit->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    // Pasted text comes in plain: the box holds words, never formatting.
    m_edit->setAcceptRichText(false);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Past its most lines the box scrolls by wheel and keys, without a bar beside the text.
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setPlaceholderText(m_placeholder);
    m_edit->setTabChangesFocus(true);
    m_edit->setPlainText(text);
    // Taken before the connection below, so the starting text is not reported as an edit. It is
    // read back because the editor may store line ends differently from the argument.
    m_shown = m_edit->toPlainText();
    applyLineGap();
    m_edit->installEventFilter(this);
    column->addWidget(m_edit);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_edit, &QTextEdit::textChanged, this, [this] {
        // applyLineGap changes block formats, which fires textChanged again; without this return
        // the handler would run inside itself.
        if (m_spacingLines)
            return;
        applyLineGap();
        applyDirection();
        fitHeight();
        QString now = m_edit->toPlainText();
        // A format change also lands here with the same words, so only a different text counts as
        // an edit.
        if (now == m_shown)
            return;
        m_shown = std::move(now);
        if (!m_settingText)
            Q_EMIT edited(m_shown);
    });
    applyDirection();
    fitHeight();
}

QString NaturalTextBox::text() const
{
    return m_edit->toPlainText();
}

void NaturalTextBox::setText(const QString& text)
{
    // An equal text leaves the cursor and the undo history alone; setPlainText would reset both.
    if (text == m_edit->toPlainText())
        return;
    // setPlainText fires textChanged before it returns, so the flag covers the whole handler:
    // height, direction and m_shown follow the new text, but the owner gets no echo through
    // edited.
    m_settingText = true;
    m_edit->setPlainText(text);
    m_settingText = false;
}

void NaturalTextBox::setHasError(bool hasError)
{
    m_hasError = hasError;
    update();
}

void NaturalTextBox::setFocusedRing(bool ring)
{
    m_focusedRing = ring;
    update();
}

void NaturalTextBox::focusAt(int position)
{
    m_edit->setFocus(Qt::OtherFocusReason);
    QTextCursor cursor = m_edit->textCursor();
    // QTextCursor refuses a position outside the document, so 50 in a text of 12 becomes 12, its
    // end, and a negative one becomes 0.
    cursor.setPosition(std::clamp(position, 0, static_cast<int>(m_edit->toPlainText().size())));
    m_edit->setTextCursor(cursor);
}

int NaturalTextBox::cursorPosition() const
{
    return m_edit->textCursor().position();
}

bool NaturalTextBox::hasTextFocus() const
{
    return m_edit->hasFocus();
}

Qt::LayoutDirection NaturalTextBox::textDirection() const
{
    // The choice yields a temporary QString, which this reference keeps alive to the end of the
    // method.
    const QString& decides = m_edit->toPlainText().isEmpty() ? m_placeholder : m_edit->toPlainText();
    return BidiText::naturalDirection(decides.toStdString()) == TextDirection::rightToLeft ? Qt::RightToLeft
                                                                                           : Qt::LeftToRight;
}

bool NaturalTextBox::showsFocusLook() const
{
    return !m_hasError && (hasTextFocus() || m_focusedRing);
}

bool NaturalTextBox::showsHalo() const
{
    return showsFocusLook();
}

void NaturalTextBox::applyDirection()
{
    const Qt::LayoutDirection direction = textDirection();
    // A new default option lays the document out again, so nothing is set while editor and
    // document both have the direction.
    if (m_edit->layoutDirection() != direction
        || m_edit->document()->defaultTextOption().textDirection() != direction) {
        m_edit->setLayoutDirection(direction);
        QTextOption option = m_edit->document()->defaultTextOption();
        option.setTextDirection(direction);
        // Absolute: the text starts at the edge its own direction reads from.
        option.setAlignment((direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
        m_edit->document()->setDefaultTextOption(option);
    }
}

void NaturalTextBox::applyLineGap()
{
    // Every paragraph, also one that a return or a paste just made, keeps the gap.
    QTextDocument* document = m_edit->document();
    QTextCursor cursor(document);
    bool editing = false;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.lineHeightType() == QTextBlockFormat::LineDistanceHeight && format.lineHeight() == lineGap)
            continue;
        if (!editing) {
            m_spacingLines = true;
            // One undo step with the typing that made the paragraph.
            cursor.joinPreviousEditBlock();
            editing = true;
        }
        format.setLineHeight(lineGap, QTextBlockFormat::LineDistanceHeight);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    if (editing) {
        // The block closes before the flag drops, because closing it is what makes the document
        // announce the change.
        cursor.endEditBlock();
        m_spacingLines = false;
    }
}

// Counts wrapped lines, not paragraphs, and keeps the count in the line range. With {2, 6} an
// empty text counts 1 and gets room for 2, and 9 lines get room for 6. std::clamp needs least to
// be no more than most.
void NaturalTextBox::fitHeight()
{
    const QFontMetricsF metrics(m_edit->font());
    // Asking for the size lays the text out, which gives every paragraph its lines.
    m_edit->document()->documentLayout()->documentSize();
    int lineCount = 0;
    for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next())
        lineCount += std::max(1, block.layout() != nullptr ? block.layout()->lineCount() : 1);
    const int shown = std::clamp(lineCount, m_lines.least, m_lines.most);
    const int textHeight = static_cast<int>(std::ceil(shown * (metrics.lineSpacing() + lineGap))) + 2 * 4 + 2;
    // For one line at a line spacing of 17, the text takes 21 + 8 + 2 = 31, with padding 39, which
    // beats a minimum of 36; the halo room makes it 45.
    const int height = std::max(m_minHeight, textHeight + 2 * (8 - 4)) + 2 * haloRoom;
    // setFixedHeight brings a resizeEvent, which calls this method again; the test ends that round
    // once the height is right.
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

void NaturalTextBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Palette& palette = ThemeContext::of(this).palette();
    const QRectF box = QRectF(rect()).adjusted(haloRoom, haloRoom, -haloRoom, -haloRoom);
    QPainterPath shape;
    shape.addRoundedRect(box, corner, corner);
    painter.fillPath(shape, palette.window);
    const QColor outline = m_hasError ? palette.danger : (showsFocusLook() ? palette.accent : palette.control);
    QPainterPath edge;
    // Half a pixel further in, the 1-wide pen fills whole pixels instead of blurring over two.
    edge.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), corner, corner);
    painter.setPen(QPen(outline, 1));
    painter.drawPath(edge);
    if (showsHalo()) {
        // The 6-wide pen is centred on the edge, so 3 fall outside it, exactly haloRoom.
        painter.setPen(QPen(palette.focusRing, 6));
        painter.drawPath(shape);
    }
}

void NaturalTextBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitHeight();
}

bool NaturalTextBox::eventFilter(QObject* watched, QEvent* event)
{
    // The outline belongs to this widget, so a focus change of the editor must ask for the
    // repaint. The event itself goes on to the editor.
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
        Q_EMIT focusChanged(event->type() == QEvent::FocusIn);
    }
    return QWidget::eventFilter(watched, event);
}

void NaturalTextBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange || Themed::isContextChange(event))
        applyContext();
}

void NaturalTextBox::showEvent(QShowEvent* event)
{
    applyContext();
    QWidget::showEvent(event);
}

void NaturalTextBox::applyContext()
{
    const ThemeContext context = ThemeContext::of(this);
    m_edit->setFont(TextFace::fixed(14, 15.5, FontWeight::regular).font(context.lang));
    QPalette colours = m_edit->palette();
    colours.setColor(QPalette::Text, context.palette().text);
    colours.setColor(QPalette::PlaceholderText, context.palette().placeholder);
    m_edit->setPalette(colours);
    // A new font changes the line spacing, so the height must be worked out again.
    fitHeight();
}

} // namespace zorvi::app
