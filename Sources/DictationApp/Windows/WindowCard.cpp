/*
 * Paints the card's background and turns a button click or a closing key into the one signal
 * `closeRequested`, whose receiver does the closing.
 */
#include "Windows/WindowCard.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Theme/ThemeContext.h"

#include <QKeyEvent>
#include <QPainter>

namespace zorvi::app {

WindowCard::WindowCard(int width, QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(width);
    setFocusPolicy(Qt::StrongFocus);
}

void WindowCard::setCloseButton(AppButton* button)
{
    m_close = button;
    connect(button, &QAbstractButton::clicked, this, &WindowCard::closeRequested);
}

void WindowCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The palette is looked up at each paint, so a repaint picks up a changed theme.
    painter.fillRect(rect(), ThemeContext::of(this).palette().window);
}

void WindowCard::keyPressEvent(QKeyEvent* event)
{
    // Return is the default action and Escape the cancel action: both close.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        Q_EMIT closeRequested();
        return;
    default:
        // Other keys keep QWidget's default handling.
        QWidget::keyPressEvent(event);
    }
}

} // namespace zorvi::app
