#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>

namespace zorvi {

// Tells when the window manager marks another window active: the root
// window's `_NET_ACTIVE_WINDOW` changes, as a property event on the
// application's own X connection, so that nothing is read while nothing
// changes. Without an X connection (Wayland alone) it never tells.
// Main thread; the callback runs there, from the event loop.
class ActiveWindowWatch final : private QAbstractNativeEventFilter {
public:
    explicit ActiveWindowWatch(std::function<void()> changed);
    ~ActiveWindowWatch() override;
    ActiveWindowWatch(const ActiveWindowWatch&) = delete;
    ActiveWindowWatch& operator=(const ActiveWindowWatch&) = delete;

    // Whether the X connection is watched.
    bool watching() const { return m_root != 0; }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    std::function<void()> m_changed;
    std::uint32_t m_root {0};
    std::uint32_t m_activeAtom {0};
};

} // namespace zorvi
