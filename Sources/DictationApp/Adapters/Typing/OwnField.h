#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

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

    // The widget that has the keyboard in our windows, when it is a line or
    // text editor (one of our own fields or editors included).
    static std::optional<OwnField> focused();

    Access access() const;
    // Up to three characters before the cursor, or before the selection:
    // what the text typed there follows.
    std::string textBeforeCursor() const;
    // Puts `text` in place of the selection; whether the field changed.
    bool type(const std::string& text);

private:
    explicit OwnField(QWidget* widget);

    QPointer<QWidget> m_widget;
};

} // namespace zorvi
