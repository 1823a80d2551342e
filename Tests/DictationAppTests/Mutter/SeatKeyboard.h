#pragma once

#include <QString>

#include <initializer_list>

namespace zorvi::test {

// The user's keyboard on a headless mutter, which has none: a remote desktop
// session of mutter's own that pressed Shift once, so that the seat has a
// keyboard and windows get the keyboard focus. Ended with the value.
class SeatKeyboard {
public:
    SeatKeyboard();
    ~SeatKeyboard();
    SeatKeyboard(const SeatKeyboard&) = delete;
    SeatKeyboard& operator=(const SeatKeyboard&) = delete;

    bool ready() const { return m_ready; }
    // Presses the keys (evdev codes) in order and releases them in reverse,
    // as the user presses a chord; true when mutter took every one.
    bool press(std::initializer_list<unsigned> chord);
    // Why not, when not.
    const QString& problem() const { return m_problem; }

private:
    QString m_session;
    QString m_problem;
    bool m_ready {false};
};

} // namespace zorvi::test
