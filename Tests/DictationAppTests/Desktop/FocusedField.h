#pragma once

#include <QLineEdit>
#include <memory>

namespace zorvi::test {

// A text field in a window of its own that holds the keyboard focus, as the
// application a user types into.
class FocusedField {
public:
    FocusedField();
    ~FocusedField();

    // Waits until the window is active and the field has the focus.
    bool focused();
    QLineEdit& field() { return *m_field; }

private:
    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_field {nullptr};
};

} // namespace zorvi::test
