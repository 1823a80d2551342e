#include "ViewChangesWindow/ViewChangesPanel.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace zorvi::app {

ViewChangesPanel::ViewChangesPanel(QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("View changes"));
    // The panel itself takes the keys: none of its controls holds the focus.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
}

bool ViewChangesPanel::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && onKey && onKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (type == QEvent::WindowActivate && onActivated)
        onActivated();
    return QWidget::event(event);
}

void ViewChangesPanel::closeEvent(QCloseEvent* event)
{
    // Hidden only when the owner shows the hidden state.
    event->ignore();
    if (onClose)
        onClose();
}

void ViewChangesPanel::mousePressEvent(QMouseEvent* event)
{
    // Dragging the background moves the window, as its title bar would.
    if (event->button() == Qt::LeftButton && windowHandle() != nullptr && windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace zorvi::app
