#pragma once

#include "KeyTap/KeyTapPort.h"
#include "KeyTap/TapSink.h"

#include <atomic>
#include <optional>

namespace zorvi {

// A key tap whose events a test feeds by hand, on the test's thread, and whose
// permissions, openability and held keys it sets.
class ScriptedKeyTap final : public KeyTapPort {
public:
    explicit ScriptedKeyTap(std::string_view name = "scripted")
        : m_name(name)
    { }

    bool start(TapMode mode, TapSink& sink) override;
    void stop() override { m_sink = nullptr; }
    bool permitted(TapMode mode) const override;
    std::optional<HeldInput> held() const override { return m_held; }
    bool behind() const override { return m_behind; }
    std::string_view name() const override { return m_name; }
    std::optional<DesktopKeys> desktopKeys() const override { return m_desktopKeys; }
    bool waiting() const override { return m_sink != nullptr && m_waits; }

    // What the sink answered; nothing while no run delivers.
    std::optional<Swallow> feed(const TapInput& input);
    void loseSource();
    void activate(ShortcutAction action, ShortcutPhase phase);
    // As a desktop's shortcut service: the keys it holds when a run starts.
    void setDesktopKeys(std::optional<DesktopKeys> keys) { m_desktopKeys = std::move(keys); }
    // The user gave our actions other keys in the desktop's settings while a run delivers.
    void changeDesktopKeys(const DesktopKeys& keys);
    // As the desktop's shortcut service while its back end starts: a run
    // that starts waits for its answer, until `answer` or a refusal.
    void setWaits(bool waits) { m_waits = waits; }
    // The wait passed its bound.
    void beSlow();
    void answer();
    // The service refused the session: the source may no longer run.
    void refuse();

    bool running() const { return m_sink != nullptr; }
    std::optional<TapMode> mode() const { return m_mode; }
    void setOpenable(bool openable) { m_openable = openable; }
    void setPermitted(TapMode mode, bool permitted);
    void setHeld(std::optional<HeldInput> held) { m_held = std::move(held); }
    // As a source whose thread has input it has not handed on yet.
    void setBehind(bool behind) { m_behind = behind; }

private:
    std::string_view m_name;
    TapSink* m_sink {nullptr};
    std::optional<TapMode> m_mode {};
    bool m_openable {true};
    std::atomic<bool> m_listenPermitted {true};
    std::atomic<bool> m_activePermitted {true};
    std::optional<HeldInput> m_held {HeldInput {}};
    bool m_behind {false};
    bool m_waits {false};
    std::optional<DesktopKeys> m_desktopKeys {};
};

} // namespace zorvi
