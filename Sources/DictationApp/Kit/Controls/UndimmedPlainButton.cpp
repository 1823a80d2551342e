#include "Kit/Controls/UndimmedPlainButton.h"

#include <QVBoxLayout>

namespace zorvi::app {

UndimmedPlainButton::UndimmedPlainButton(QWidget* content, QWidget* parent)
    : QAbstractButton(parent)
    , m_content(content)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // The button, not its content, receives the pointer.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
}

QSize UndimmedPlainButton::sizeHint() const
{
    return m_content->sizeHint();
}

QSize UndimmedPlainButton::minimumSizeHint() const
{
    return m_content->minimumSizeHint();
}

void UndimmedPlainButton::paintEvent(QPaintEvent*)
{
    // The content draws itself; the button adds nothing.
}

} // namespace zorvi::app
