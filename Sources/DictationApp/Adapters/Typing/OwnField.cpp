/*
 * Finds, reads and types into the focused line or text editor of this process through Qt alone. A
 * caller takes a field from `focused`, then types or replaces; both send one input method commit
 * to the widget and judge success by the editor's state or by reading the text back. The text
 * methods branch on `QLineEdit`, which has its own cursor calls, and on the two document editors,
 * which share `QTextCursor`. The widget is held weakly, since it may be destroyed between calls or
 * by its own change handlers during one.
 */
#include "Adapters/Typing/OwnField.h"

#include "Platform/X11/ActiveWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace zorvi {

namespace {

// As many as a field of another application is read for.
constexpr int charactersBefore = 3;

// Null for a widget that is neither document editor, a null pointer included, since `qobject_cast`
// passes null through. The cursor is a copy: moving it does not move the editor's own.
QTextCursor cursorOf(QWidget* widget)
{
    if (auto* rich = qobject_cast<QTextEdit*>(widget))
        return rich->textCursor();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return plain->textCursor();
    return {};
}

// What typing changes in an editor: its text and where its cursor and
// selection stand.
struct State {
    QString text;
    // Stands in for the text of a document editor, whose content is not copied to detect a change;
    // 0 for a line edit, which compares `text`.
    int revision {0};
    int cursor {0};
    // Tells a replacement by equal text from no change: typing `abc` over a selected `abc` in a
    // line edit keeps the text but moves the anchor from 0 to 3.
    int anchor {0};

    bool operator==(const State&) const = default;
};

State stateOf(QWidget* widget)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        const int cursor = line->cursorPosition();
        return {line->text(), 0, cursor, line->hasSelectedText() ? line->selectionStart() : cursor};
    }
    const QTextCursor cursor = cursorOf(widget);
    return {QString(), cursor.document() ? cursor.document()->revision() : 0, cursor.position(), cursor.anchor()};
}

} // namespace

OwnField::OwnField(QWidget* widget)
    : m_widget(widget)
{ }

bool OwnField::keyboardIsOurs()
{
    const auto window = ActiveWindow::current();
    return keyboardIsOurs(window.has_value(), window ? window->pid : std::nullopt);
}

bool OwnField::keyboardIsOurs(bool windowNamed, std::optional<pid_t> pid)
{
    // An empty `pid` equals no process id, so a named window without a process falls through and
    // counts as not ours.
    if (pid == static_cast<pid_t>(QCoreApplication::applicationPid()))
        return true;
    // The toolkit's focus lags behind the display's, which names the window
    // the keys go to: it is asked only where the display names none.
    return !windowNamed && QGuiApplication::focusWindow() != nullptr;
}

std::optional<OwnField> OwnField::focused()
{
    QWidget* widget = QApplication::focusWidget();
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget))
        return OwnField(widget);
    return std::nullopt;
}

bool OwnField::hasKeyboard() const
{
    // The focus widget alone is not enough: Qt may still name it after another application's
    // window became active, so the display is asked too.
    return m_widget && QApplication::focusWidget() == m_widget && keyboardIsOurs();
}

OwnField::Access OwnField::access() const
{
    // Tested first, so that a disabled or read-only password field still answers `secure`.
    if (auto* line = qobject_cast<QLineEdit*>(m_widget); line && line->echoMode() != QLineEdit::Normal)
        return Access::secure;
    if (!m_widget || !m_widget->isEnabled())
        return Access::readOnly;
    if (auto* line = qobject_cast<QLineEdit*>(m_widget))
        return line->isReadOnly() ? Access::readOnly : Access::takesText;
    if (auto* rich = qobject_cast<QTextEdit*>(m_widget))
        return rich->isReadOnly() ? Access::readOnly : Access::takesText;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_widget))
        return plain->isReadOnly() ? Access::readOnly : Access::takesText;
    return Access::readOnly;
}

std::string OwnField::textBeforeCursor() const
{
    QString before;
    if (auto* line = qobject_cast<QLineEdit*>(m_widget)) {
        // What is typed replaces the selection, so the text it will follow ends where the
        // selection starts. In `hello` with a bare cursor at 5, `from` is 2 and `llo` is read; at
        // 2, all of `he`.
        const int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        const int from = std::max(0, at - charactersBefore);
        before = line->text().mid(from, at - from);
    } else if (QTextCursor cursor = cursorOf(m_widget); !cursor.isNull()) {
        const int at = cursor.selectionStart();
        cursor.setPosition(at);
        cursor.setPosition(std::max(0, at - charactersBefore), QTextCursor::KeepAnchor);
        // A paragraph's end reads as the line break another application's field gives.
        before = cursor.selectedText();
        before.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        before.replace(QChar::LineSeparator, QLatin1Char('\n'));
    }
    // Half of a character cut at the start says nothing of it.
    if (!before.isEmpty() && before.front().isLowSurrogate())
        before.remove(0, 1);
    return before.toStdString();
}

bool OwnField::type(const std::string& text)
{
    if (access() != Access::takesText)
        return false;
    const State before = stateOf(m_widget);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromStdString(text));
    // Delivered before the call returns, so the state can be compared right after. The field's
    // change handlers run inside it and may destroy the widget, hence the null test that follows.
    QCoreApplication::sendEvent(m_widget, &commit);
    // A field that refuses the text (its validator, its length) stays as it was.
    return m_widget && stateOf(m_widget) != before;
}

bool OwnField::endsAtCursor(const std::string& text) const
{
    const QString wanted = QString::fromStdString(text);
    // Lengths count UTF-16 units, as Qt's cursor positions do. An empty text never matches, and
    // neither does the missing answer given for a selection or too short a text.
    return !wanted.isEmpty() && beforeBareCursor(static_cast<int>(wanted.size())) == wanted;
}

bool OwnField::replaceBeforeCursor(const std::string& text, const std::string& with)
{
    // An empty `with` is refused because its arrival could not be confirmed by `endsAtCursor`.
    if (with.empty() || !endsAtCursor(text) || access() != Access::takesText)
        return false;
    const auto length = static_cast<int>(QString::fromStdString(text).size());
    // `endsAtCursor` has shown that this many units stand before a bare caret, so the selection
    // cannot start below 0.
    selectBeforeCursor(length);
    // As typed over a selection: one change for the field's signals and its undo.
    if (type(with) && endsAtCursor(with))
        return true;
    // Drops a selection that still stands, so that the user's next key does not overwrite it.
    if (m_widget)
        selectBeforeCursor(0);
    return false;
}

std::optional<QString> OwnField::beforeBareCursor(int length) const
{
    if (auto* line = qobject_cast<QLineEdit*>(m_widget)) {
        const int at = line->cursorPosition();
        // Too short a text gives nothing instead of a shorter piece. With the cursor at 5 and
        // `length` 3, the piece runs from 2 to 5.
        if (line->hasSelectedText() || at < length)
            return std::nullopt;
        return line->text().mid(at - length, length);
    }
    QTextCursor cursor = cursorOf(m_widget);
    if (cursor.isNull() || cursor.hasSelection() || cursor.position() < length)
        return std::nullopt;
    const int at = cursor.position();
    cursor.setPosition(at - length);
    cursor.setPosition(at, QTextCursor::KeepAnchor);
    // A paragraph's end is the line break that was typed there.
    QString before = cursor.selectedText();
    // One unit replaces one unit, so the result keeps `length` and compares directly with the
    // wanted text.
    before.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    before.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return before;
}

void OwnField::selectBeforeCursor(int length)
{
    if (auto* line = qobject_cast<QLineEdit*>(m_widget)) {
        // Counting back from the selection's end lets a call with 0 collapse a selection to the
        // place after its text.
        const int at = line->hasSelectedText() ? line->selectionEnd() : line->cursorPosition();
        if (length > 0)
            line->setSelection(at - length, length);
        else
            line->setCursorPosition(at);
        return;
    }
    QTextCursor cursor = cursorOf(m_widget);
    if (cursor.isNull())
        return;
    // As for the line edit; with `length` 0 both positions below are equal, which leaves no
    // selection.
    const int at = cursor.selectionEnd();
    cursor.setPosition(at - length);
    cursor.setPosition(at, QTextCursor::KeepAnchor);
    if (auto* rich = qobject_cast<QTextEdit*>(m_widget))
        rich->setTextCursor(cursor);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_widget))
        plain->setTextCursor(cursor);
}

} // namespace zorvi
