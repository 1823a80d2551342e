#pragma once

#include <QFont>
#include <QLineEdit>
#include <optional>

namespace zorvi::app {

// The single-line text field of the application. Its layout direction follows
// what it holds (an Arabic word right-aligned, a Latin word left-aligned; the
// placeholder decides while it is empty) unless a direction is fixed. The owner
// holds the text: typed text arrives through `textTyped`, and `setBoundText`
// replaces the shown text only when it differs, so typing is never disturbed.
//
// Editing ends when the user presses Return or Tab or moves the focus
// elsewhere: each ends it exactly once, as `focusChanged(false)` followed by
// `editingEnded()`.
class NaturalTextField final : public QLineEdit {
    Q_OBJECT

public:
    explicit NaturalTextField(QWidget* parent = nullptr);

    void setBoundText(const QString& text);
    void setPlaceholder(const QString& placeholder);
    void setTextFont(const QFont& font);
    void setTextColour(const QColor& colour);
    void setPlaceholderColour(const QColor& colour);
    void setFixedDirection(std::optional<Qt::LayoutDirection> direction);
    // Take the keyboard focus, with the insertion point after the last
    // character, once: the first time the field is shown in a window.
    void setFocusOnAppear(bool focus);

    // The direction the field lays its text out in now.
    Qt::LayoutDirection contentDirection() const;
    bool isEditing() const { return m_editing; }

Q_SIGNALS:
    void textTyped(const QString& text);
    void focusChanged(bool focused);
    void editingEnded();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void configure();
    void beginEditing();
    void endEditing();

    std::optional<Qt::LayoutDirection> m_fixedDirection;
    bool m_focusOnAppear {false};
    bool m_editing {false};
};

} // namespace zorvi::app
