#include "Kit/Fields/NaturalTextField.h"

#include "Text/BidiText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <QTimer>

namespace zorvi::app {

NaturalTextField::NaturalTextField(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    setPalette(colours);
    connect(this, &QLineEdit::textChanged, this, [this] { configure(); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Typing again after Return starts a new edit, which must end once too.
        if (!m_editing && hasFocus())
            beginEditing();
        Q_EMIT textTyped(text);
    });
    configure();
}

void NaturalTextField::setBoundText(const QString& text)
{
    if (text != QLineEdit::text())
        setText(text);
}

void NaturalTextField::setPlaceholder(const QString& placeholder)
{
    if (placeholder == placeholderText())
        return;
    setPlaceholderText(placeholder);
    configure();
}

void NaturalTextField::setTextFont(const QFont& font)
{
    if (font != this->font())
        setFont(font);
}

void NaturalTextField::setTextColour(const QColor& colour)
{
    if (palette().color(QPalette::Text) == colour)
        return;
    QPalette colours = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Text, colour);
    setPalette(colours);
}

void NaturalTextField::setPlaceholderColour(const QColor& colour)
{
    if (palette().color(QPalette::PlaceholderText) == colour)
        return;
    QPalette colours = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::PlaceholderText, colour);
    setPalette(colours);
}

void NaturalTextField::setFixedDirection(std::optional<Qt::LayoutDirection> direction)
{
    if (direction == m_fixedDirection)
        return;
    m_fixedDirection = direction;
    configure();
}

void NaturalTextField::setFocusOnAppear(bool focus)
{
    m_focusOnAppear = focus;
}

Qt::LayoutDirection NaturalTextField::contentDirection() const
{
    if (m_fixedDirection)
        return *m_fixedDirection;
    const QString& shown = text().isEmpty() ? placeholderText() : text();
    return BidiText::naturalDirection(shown.toStdString()) == TextDirection::rightToLeft ? Qt::RightToLeft
                                                                                         : Qt::LeftToRight;
}

void NaturalTextField::configure()
{
    const Qt::LayoutDirection direction = contentDirection();
    // Each is written only when it changes, so the insertion point and the
    // selection stay where they are while the user types.
    if (layoutDirection() != direction || !testAttribute(Qt::WA_SetLayoutDirection))
        setLayoutDirection(direction);
    const Qt::Alignment alignment
        = Qt::AlignAbsolute | Qt::AlignVCenter | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    if (this->alignment() != alignment)
        setAlignment(alignment);
}

void NaturalTextField::beginEditing()
{
    m_editing = true;
    Q_EMIT focusChanged(true);
}

void NaturalTextField::endEditing()
{
    if (!m_editing)
        return;
    m_editing = false;
    Q_EMIT focusChanged(false);
    Q_EMIT editingEnded();
}

void NaturalTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Coming back to the window gives the focus back to a field still being edited.
    if (!m_editing)
        beginEditing();
}

void NaturalTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Another window or a popup taking the focus for a moment does not end the edit.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    endEditing();
}

void NaturalTextField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        endEditing();
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void NaturalTextField::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    if (!m_focusOnAppear || window() == nullptr)
        return;
    m_focusOnAppear = false;
    // One turn of the event loop later, once the field sits in its window;
    // nothing happens when the field is gone by then.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        setFocus(Qt::OtherFocusReason);
        deselect();
        end(false);
    });
}

} // namespace zorvi::app
