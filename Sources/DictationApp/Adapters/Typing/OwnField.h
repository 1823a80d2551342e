#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>
#include <sys/types.h>

namespace zorvi {

// The focused line or text editor of one of our own windows, typed into in
// this process: our windows answer the accessibility bus on the thread that
// would ask them, and a paste there would fetch our own clipboard. The text
// goes in as an input method commits it, so that the field's change signals,
// the models behind it and its undo follow it as they follow typing.
// Main thread only.
class OwnField {
public:
    // What the focused editor lets us do.
    enum class Access {
        takesText,
        readOnly,
        // A password's echo: nothing is typed.
        secure,
    };

    // A window of ours has the keyboard: the display names one of ours the
    // active window or, where it names none (a native Wayland display), the
    // toolkit says one of ours has it. Asks nothing over the accessibility
    // bus, which our windows answer on the very thread that would wait.
    static bool keyboardIsOurs();
    // The same where the display's word was read already: whether it names an
    // active window, and that window's process.
    static bool keyboardIsOurs(bool windowNamed, std::optional<pid_t> pid);
    // The widget that has the keyboard in our windows, when it is a line or
    // text editor (one of our own fields or editors included).
    static std::optional<OwnField> focused();

    // The field still has the keyboard in our windows.
    bool hasKeyboard() const;

    Access access() const;
    // Up to three characters before the cursor, or before the selection:
    // what the text typed there follows.
    std::string textBeforeCursor() const;
    // Puts `text` in place of the selection; whether the field changed.
    bool type(const std::string& text);
    // `text` stands right before a bare caret, as typing left it.
    bool endsAtCursor(const std::string& text) const;
    // Selects `text` right before the caret and types `with` in its place, as
    // `type` does; whether `with` stands there now. Where the field refuses
    // it, the caret goes back after the text it keeps.
    bool replaceBeforeCursor(const std::string& text, const std::string& with);

private:
    explicit OwnField(QWidget* widget);
    // The `length` UTF-16 units right before a bare caret; nothing where a
    // selection stands or the text before the caret is shorter.
    std::optional<QString> beforeBareCursor(int length) const;
    // Selects `length` units before the caret (`length` 0: none, the caret where it is).
    void selectBeforeCursor(int length);

    QPointer<QWidget> m_widget;
};

} // namespace zorvi
