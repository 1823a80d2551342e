#pragma once

#include <memory>

namespace zorvi {

// The desktop's accessibility bus, through which we read other applications'
// fields: the text around the cursor, password fields and whether a paste
// arrived. Typing never needs it: keys go through the display.
namespace AccessibilityBus {

// The session's switch (org.a11y.Status IsEnabled) is on. While it is off,
// nothing of ours reads another application's field.
bool switchedOn();

// The same question asked ahead, so that the answer travels while other work
// goes on; `on` waits for it.
class SwitchQuestion {
public:
    SwitchQuestion();
    explicit SwitchQuestion(int timeoutMs);
    ~SwitchQuestion();
    SwitchQuestion(const SwitchQuestion&) = delete;
    SwitchQuestion& operator=(const SwitchQuestion&) = delete;

    bool on();

private:
    struct Pending;
    std::unique_ptr<Pending> m_pending;
};
// The switch is on and libatspi could join the bus.
bool isEnabled();
// Turns the switch on for this session, as the user agreed to; whether it is
// on now. Toolkits that watch the switch join the bus at once; applications
// started with it off may need a restart.
bool switchOn();

} // namespace AccessibilityBus

} // namespace zorvi
