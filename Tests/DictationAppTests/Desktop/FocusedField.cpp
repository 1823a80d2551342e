#include "Desktop/FocusedField.h"

#include "Support/EventLoop.h"

#include <QVBoxLayout>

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
    return waitUntil([&] {
        if (!m_window->isActiveWindow())
            m_window->activateWindow();
        return m_window->isActiveWindow() && m_field->hasFocus();
    });
}

} // namespace zorvi::test
