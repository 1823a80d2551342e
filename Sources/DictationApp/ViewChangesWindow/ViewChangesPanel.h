#pragma once

#include <QWidget>
#include <functional>

class QKeyEvent;

namespace zorvi::app {

// The View Changes window itself: a small titled window that floats above
// the others, can be moved by its background, and never closes or takes a
// key on its own. Its title bar's close button and every key press go to
// its owner first; only the application's quit closes it.
class ViewChangesPanel final : public QWidget {
    Q_OBJECT

public:
    explicit ViewChangesPanel(QWidget* parent = nullptr);

    // Whether the key was handled; a handled key goes no further.
    std::function<bool(const QKeyEvent&)> onKey {};
    // The title bar's close button (or the window manager's close).
    std::function<void()> onClose {};
    // The panel became the active window.
    std::function<void()> onActivated {};

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Set while the application's quit closes its windows.
    bool m_quitting {false};
};

} // namespace zorvi::app
