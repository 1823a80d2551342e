#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace zorvi::app {

// Reports whether the window that holds a view is the active window: at every
// activation and deactivation, once (asynchronously) whenever the view comes
// into a window, and false when the view leaves its window or is hidden.
class WindowKeyObserver final : public QObject {
public:
    WindowKeyObserver(QWidget* view, std::function<void(bool)> onChange);
    ~WindowKeyObserver() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QPointer<QWidget> m_view;
    QPointer<QWidget> m_window {};
    std::function<void(bool)> m_onChange;
};

} // namespace zorvi::app
