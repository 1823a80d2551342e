#include "Desktop/FocusedField.h"

#include "AppTestSupport/EventLoop.h"

#include <QVBoxLayout>

// Last: its macros clash with Qt's headers.
#include <X11/Xlib.h>

namespace zorvi::test {

FocusedField::FocusedField()
    : m_window(std::make_unique<QWidget>())
    , m_field(new QLineEdit(m_window.get()))
{
    auto* layout = new QVBoxLayout(m_window.get());
    layout->addWidget(m_field);
    m_window->resize(300, 80);
    m_window->show();
    m_window->activateWindow();
    m_field->setFocus();
}

FocusedField::~FocusedField() = default;

bool FocusedField::focused()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // Qt may call the window active before the server moves the input focus;
    // keys sent in between would go to the window that had it.
    const bool done = waitUntil([&] {
        if (!m_window->isActiveWindow())
            m_window->activateWindow();
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        return m_window->isActiveWindow() && m_field->hasFocus() && focus == m_window->winId();
    });
    XCloseDisplay(display);
    return done;
}

} // namespace zorvi::test
