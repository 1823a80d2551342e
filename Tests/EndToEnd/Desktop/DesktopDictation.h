#pragma once

#include "Desktop/WatchedServer.h"
#include "Dictation/DictationController.h"
#include "Support/Diagnostics.h"
#include "EndToEndSupport/SupervisedStandIn.h"

#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {
class HotkeyMonitor;
struct ShortcutHit;
class InMemoryIndicator;
class InjectedKeys;
class InjectorKeys;
class SystemClipboard;
class TextInserter;
class X11KeyTap;
class XTestKeyInjector;
namespace app {
class AudioCapture;
}
} // namespace zorvi

namespace zorvi::test {

// The dictation engine wired by hand to the real parts of a Linux desktop, as
// the application will wire it: the X11 key tap and the default shortcuts
// routed into the controller; capture of the sound server's default
// microphone; the socket to the stand-in that the supervisor runs; typing
// through the clipboard, our own key strokes and the accessibility bus; the
// frontmost application and the text around its cursor. Only the indicator,
// the notices and the metrics stay in memory. Main thread only.
class DesktopDictation {
public:
    struct Received {
        ServerMessage::Result result;
        std::chrono::steady_clock::time_point at;
    };

    explicit DesktopDictation(Diagnostics diagnostics = Diagnostics::standardError());
    ~DesktopDictation();
    DesktopDictation(const DesktopDictation&) = delete;
    DesktopDictation& operator=(const DesktopDictation&) = delete;

    // Waits until the key tap runs and the socket to the service is ready.
    bool ready(int timeoutMs = 20000);

    DictationController& controller() { return *m_controller; }
    SupervisedStandIn& standIn() { return m_standIn; }
    const WatchedServer& server() const { return *m_server; }
    const std::vector<Received>& results() const { return m_results; }
    // The notices the indicator showed, in order.
    std::vector<NoticeKind> shownNotices() const;
    // The loudest sample the microphone delivered in the current or last dictation.
    int loudestSample() const { return m_loudest; }
    // Moves the controller's clock on by `span`, as if that much time had
    // passed, and delivers the tick the application would deliver then.
    void passTime(Seconds span);

private:
    void perform(const ShortcutHit& hit);

    SupervisedStandIn m_standIn;
    std::shared_ptr<WatchedServer> m_server;
    std::unique_ptr<SystemClipboard> m_clipboard;
    std::shared_ptr<InjectedKeys> m_injected;
    std::unique_ptr<XTestKeyInjector> m_injector;
    std::unique_ptr<InjectorKeys> m_keys;
    std::shared_ptr<TextInserter> m_inserter;
    std::shared_ptr<app::AudioCapture> m_capture;
    std::shared_ptr<InMemoryIndicator> m_indicator;
    std::unique_ptr<X11KeyTap> m_tap;
    Seconds m_skew {0};
    int m_ids {0};
    int m_loudest {0};
    std::vector<Received> m_results {};
    std::unique_ptr<DictationController> m_controller;
    // After the controller: stopped and gone before anything it reports to.
    std::unique_ptr<HotkeyMonitor> m_monitor;
    QTimer m_tick;
};

} // namespace zorvi::test
