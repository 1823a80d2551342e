#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace zorvi::app {

// Tells when the window manager marks another window active: the root
// window's `_NET_ACTIVE_WINDOW` property notices, on an XCB connection of its
// own, so nothing is read or polled while the desktop rests. Inert without an
// X display. Main thread.
class ActiveWindowWatch final : public QObject {
public:
    explicit ActiveWindowWatch(std::function<void()> changed, QObject* parent = nullptr);
    ~ActiveWindowWatch() override;
    ActiveWindowWatch(const ActiveWindowWatch&) = delete;
    ActiveWindowWatch& operator=(const ActiveWindowWatch&) = delete;

    // Whether it listens to an X display.
    bool watching() const { return m_notifier != nullptr; }

private:
    void drain();

    struct Connection;
    std::unique_ptr<Connection> m_connection;
    QSocketNotifier* m_notifier {nullptr};
    std::function<void()> m_changed;
};

} // namespace zorvi::app
