#pragma once

#include "KeyTap/TapInput.h"

#include <QPointer>
#include <QWidget>

namespace zorvi::app {

// The invisible key recorder of a shortcut being recorded. The chord itself
// comes from the application's key tap (the store turns its keys into the
// chord, in the codes the tap matches); this view holds the window's keyboard
// focus meanwhile, so that the keys type nowhere, passes the window's own keys
// on (`windowInput`, for a desktop where the tap cannot run), and reports a
// cancellation when its window stops being the active one.
class ShortcutRecorder final : public QWidget {
    Q_OBJECT

public:
    explicit ShortcutRecorder(QWidget* parent = nullptr);
    ~ShortcutRecorder() override;

    bool isActive() const { return m_active; }
    // Active: takes the focus on the next turn of the event loop. Inactive: gives it up.
    void setActive(bool active);

Q_SIGNALS:
    // A key of the window, in evdev codes (only where the window system tells them).
    void windowInput(const TapInput& input);
    void cancelled();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();
    void forward(QKeyEvent* event, KeyChange change);

    bool m_active {false};
    QPointer<QWidget> m_window;
};

} // namespace zorvi::app
