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

// The content's own hint says what its layout would like; a size fixed on
// the content (a chip of a set height) holds over it, or the row holding the
// button gives it less room than the content takes and cuts it.
QSize UndimmedPlainButton::sizeHint() const
{
    return m_content->sizeHint().expandedTo(m_content->minimumSize()).boundedTo(m_content->maximumSize());
}

QSize UndimmedPlainButton::minimumSizeHint() const
{
    return m_content->minimumSizeHint().expandedTo(m_content->minimumSize()).boundedTo(m_content->maximumSize());
}

void UndimmedPlainButton::paintEvent(QPaintEvent*)
{
    // The content draws itself; the button adds nothing.
}

} // namespace zorvi::app
