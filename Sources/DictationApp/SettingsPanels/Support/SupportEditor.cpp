/*
 * Wraps a plain text editor in a hand-painted rounded frame, with a placeholder label laid over
 * it. Typed changes go out through `textTyped`, while text set by the owner comes in through
 * `setBoundText` without being echoed back. Fonts and colours come from the theme context and are
 * applied again when it changes or the widget is shown.
 */
#include "SettingsPanels/Support/SupportEditor.h"

#include "Kit/Controls/ScrollBarStyle.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

namespace zorvi::app {

namespace {

constexpr double editorCorner = 8;
constexpr int editorInset = 6;
constexpr int placeholderTop = 14;
constexpr int placeholderSides = 11;

} // namespace

SupportEditor::SupportEditor(QString placeholder, QWidget* parent)
    : QWidget(parent)
    , m_editor(new QPlainTextEdit(this))
    , m_placeholder(new TextLabel(
          std::move(placeholder), TextFace::style(TextStyle::body), ColourRole::of(&Palette::textMuted), this))
{
    setFixedHeight(editorHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The frame's fill shows through the editor.
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setAutoFillBackground(false);
    // Tab moves on to the next control instead of putting a tab character into the message.
    m_editor->setTabChangesFocus(true);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBarStyle::apply(*m_editor);
    m_placeholder->setWrap(TextBlock::Wrap::words);
    // A click on the placeholder reaches the editor under it.
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        m_placeholder->setVisible(m_editor->document()->isEmpty());
        Q_EMIT textTyped(m_editor->toPlainText());
    });
    applyLook();
}

void SupportEditor::setBoundText(const QString& text)
{
    // Replacing the text resets the cursor and the undo history, so equal text must leave the
    // editor alone.
    if (m_editor->toPlainText() == text)
        return;
    // Blocking `textChanged` keeps the owner's own text from returning as typed text. It also
    // silences the handler that toggles the placeholder, hence the explicit call below.
    const QSignalBlocker quiet(m_editor);
    m_editor->setPlainText(text);
    m_placeholder->setVisible(text.isEmpty());
}

void SupportEditor::setContentDirection(Qt::LayoutDirection direction)
{
    m_editor->setLayoutDirection(direction);
    // Each line still reads in its own direction; they all line up on the message's side.
    QTextOption option = m_editor->document()->defaultTextOption();
    // Without the absolute flag, Qt mirrors left and right for right-to-left text, and lines of
    // different scripts would end up on different sides.
    const Qt::Alignment side = Qt::AlignAbsolute | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    if (option.textDirection() == Qt::LayoutDirectionAuto && option.alignment() == side)
        return;
    option.setTextDirection(Qt::LayoutDirectionAuto);
    option.setAlignment(side);
    m_editor->document()->setDefaultTextOption(option);
}

void SupportEditor::setOverLimit(bool over)
{
    if (m_overLimit == over)
        return;
    m_overLimit = over;
    update();
}

void SupportEditor::applyLook()
{
    const ThemeContext& context = ThemeContext::of(this);
    m_editor->setFont(Typography::font(TextStyle::body, context.lang));
    QPalette colours = m_editor->palette();
    colours.setColor(QPalette::Text, context.palette().text);
    // A transparent base lets the rounded fill painted by `paintEvent` show behind the text.
    colours.setColor(QPalette::Base, Qt::transparent);
    m_editor->setPalette(colours);
    m_editor->document()->setDocumentMargin(0);
    place();
}

void SupportEditor::place()
{
    // With the fixed height of 150, the editor gets 150 - 2 * 6 = 138 and the placeholder 150 - 2
    // * 14 = 122. Neither is in a layout, so this must run on each resize.
    m_editor->setGeometry(rect().adjusted(editorInset, editorInset, -editorInset, -editorInset));
    m_placeholder->setGeometry(rect().adjusted(placeholderSides, placeholderTop, -placeholderSides, -placeholderTop));
}

void SupportEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void SupportEditor::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The half-pixel inset keeps the 1-wide border sharp and inside the widget.
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), editorCorner, editorCorner);
    painter.fillPath(frame, palette.surface);
    painter.setPen(QPen(m_overLimit ? palette.danger : palette.control, 1));
    painter.drawPath(frame);
}

void SupportEditor::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        applyLook();
    QWidget::changeEvent(event);
}

void SupportEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyLook();
    // The user can type at once: one turn of the event loop later, once the
    // sheet that holds the editor has taken the focus it is given.
    if (!m_focusedOnce) {
        // Set before the timer runs, so later shows leave the focus where the user put it. The
        // editor is the timer's context, so the call is dropped if the editor is gone.
        m_focusedOnce = true;
        QTimer::singleShot(0, m_editor, [editor = m_editor] {
            if (editor->isVisible())
                editor->setFocus(Qt::OtherFocusReason);
        });
    }
}

} // namespace zorvi::app
