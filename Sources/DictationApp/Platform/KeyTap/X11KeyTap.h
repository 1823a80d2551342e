#pragma once

#include "KeyTap/KeyTapPort.h"
#include "Platform/KeyTap/TapThread.h"

#include <string>

struct _XDisplay;

namespace zorvi {

// Listens to every key and button of an X session (natively or under
// Xwayland) through the input extension's raw events on the root window: no
// grab, so every application still gets every key, even while another client
// grabs the keyboard. It cannot swallow: active mode needs the input devices.
class X11KeyTap final : public KeyTapPort {
public:
    // `display` empty: $DISPLAY.
    explicit X11KeyTap(std::string display = {});
    ~X11KeyTap() override;
    X11KeyTap(const X11KeyTap&) = delete;
    X11KeyTap& operator=(const X11KeyTap&) = delete;

    bool start(TapMode mode, TapSink& sink) override;
    void stop() override;
    bool permitted(TapMode mode) const override;
    std::optional<HeldInput> held() const override;
    bool behind() const override { return m_thread.behind(); }
    std::string_view name() const override { return "x11"; }

private:
    void run(_XDisplay* display, int inputOpcode, TapSink& sink, int wake);

    std::string m_displayName;
    // Main thread only: hardware queries.
    _XDisplay* m_queryDisplay {nullptr};
    int m_inputOpcode {-1};
    // Owned by the tap thread while it runs.
    _XDisplay* m_tapDisplay {nullptr};
    TapThread m_thread;
};

} // namespace zorvi
