#pragma once

#include <QProcess>

#include <string>

namespace zorvi::test {

// The user's keyboard with an XKB layout of the test's choice, on a
// compositor that has none: the seat's clients are given its layout.
class KeeperKeyboard {
public:
    explicit KeeperKeyboard(const std::string& layout, const std::string& variant = {});
    ~KeeperKeyboard();

    bool ready() const { return m_ready; }
    // The user's hands on the key of that evdev code; true once the compositor has it.
    bool press(int code) { return act("press", code); }
    bool release(int code) { return act("release", code); }
    // Closes its input, as the test's end does, and waits for it: true when
    // it ended by itself with nothing to report (a leak checker's report
    // ends it with a failing status).
    bool finish();

private:
    bool act(const char* verb, int code);

    QProcess m_process {};
    bool m_ready {false};
};

} // namespace zorvi::test
