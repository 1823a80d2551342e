/*
 * Turns the key events of a focused one-pixel widget into `TapInput` values while recording is
 * active. `setActive` arms it and takes the focus, the key handlers pass codes through `forward`,
 * and an event filter on the enclosing window ends the recording when that window is deactivated.
 */
#include "SettingsPanels/PanelKit/ShortcutRecorder.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>

namespace zorvi::app {

namespace {

// X11 key codes are the evdev codes plus 8.
constexpr quint32 x11KeycodeOffset = 8;

} // namespace

ShortcutRecorder::ShortcutRecorder(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ShortcutRecorder::~ShortcutRecorder()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void ShortcutRecorder::setActive(bool active)
{
    m_active = active;
    if (active) {
        watchWindow();
        // The flag is checked again when the timer fires, since recording may have been switched
        // off within the same turn.
        QTimer::singleShot(0, this, [recorder = QPointer<ShortcutRecorder>(this)] {
            if (recorder && recorder->m_active)
                recorder->setFocus(Qt::OtherFocusReason);
        });
    } else if (hasFocus()) {
        clearFocus();
    }
}

bool ShortcutRecorder::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        watchWindow();
    // Tab and Backtab would move the focus away instead of being recorded.
    if (m_active && event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::event(event);
}

void ShortcutRecorder::keyPressEvent(QKeyEvent* event)
{
    if (!m_active) {
        QWidget::keyPressEvent(event);
        return;
    }
    forward(event, event->isAutoRepeat() ? KeyChange::repeat : KeyChange::press);
    event->accept();
}

void ShortcutRecorder::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_active) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // Auto-repeat can arrive as release and press pairs; dropping those releases keeps a held key
    // down until it is really let go.
    if (!event->isAutoRepeat())
        forward(event, KeyChange::release);
    event->accept();
}

void ShortcutRecorder::forward(QKeyEvent* event, KeyChange change)
{
    // The subtraction is unsigned, so codes up to 8, including 0 for no code, must stop here. Code
    // 38 becomes 30.
    if (event->nativeScanCode() <= x11KeycodeOffset)
        return;
    Q_EMIT windowInput(
        TapInput {TapInput::Kind::key, static_cast<int>(event->nativeScanCode() - x11KeycodeOffset), change});
}

bool ShortcutRecorder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && m_active && event->type() == QEvent::WindowDeactivate) {
        // Cleared before the signal, so a second deactivation cannot report another cancellation.
        m_active = false;
        Q_EMIT cancelled();
    }
    return QWidget::eventFilter(watched, event);
}

void ShortcutRecorder::watchWindow()
{
    QWidget* current = window();
    if (current == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = current;
    if (m_window)
        m_window->installEventFilter(this);
}

} // namespace zorvi::app
