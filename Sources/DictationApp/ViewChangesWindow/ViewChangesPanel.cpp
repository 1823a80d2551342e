#include "ViewChangesWindow/ViewChangesPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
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
    // The application quits only when every window it asks to close closes.
    qApp->installEventFilter(this);
}

bool ViewChangesPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::Quit) {
        m_quitting = true;
        // A quit refused elsewhere leaves the panel as it was for the next close.
        QTimer::singleShot(0, this, [this] { m_quitting = false; });
    }
    return QWidget::eventFilter(watched, event);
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
    if (m_quitting) {
        event->accept();
        return;
    }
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
