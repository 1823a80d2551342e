#pragma once

#include <memory>

namespace zorvi::test {

// Presses keys and buttons as if on the display's own devices ("Xvfb keyboard",
// "Xvfb mouse"), not as a synthetic sender: what a user's hands do.
class PhysicalKeyboard {
public:
    PhysicalKeyboard();
    ~PhysicalKeyboard();
    PhysicalKeyboard(const PhysicalKeyboard&) = delete;
    PhysicalKeyboard& operator=(const PhysicalKeyboard&) = delete;

    bool ready() const;
    // Evdev key codes.
    void press(int keyCode);
    void release(int keyCode);
    void tap(int keyCode);
    // X button numbers (2 middle, 8 back).
    void pressButton(int button);
    void releaseButton(int button);

private:
    struct Devices;
    void key(int keyCode, bool down);
    void button(int button, bool down);

    std::unique_ptr<Devices> m_devices;
};

} // namespace zorvi::test
