#pragma once

#include <string>
#include <vector>

namespace zorvi::test {

// The display's keyboard layout as a user would set it: one or more layouts
// with their variants (setxkbmap), and the group that is active. Puts a plain
// US layout back when it goes.
class KeyboardLayout {
public:
    struct Choice {
        // As setxkbmap takes them: "us,ru" and ",".
        std::string layouts;
        std::string variants {};
        // The active group, counted from 0.
        int group {0};
        // For test names: "us_dvorak".
        std::string name {};
    };

    KeyboardLayout() = default;
    ~KeyboardLayout();
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

    // Loads the layouts and locks the group; whether the display reports it.
    bool use(const Choice& choice);

    // The layouts users type on: QWERTY, Dvorak, AZERTY, QWERTZ, Cyrillic
    // alone, and Cyrillic as the active second group.
    static const std::vector<Choice>& everyday();
};

} // namespace zorvi::test
