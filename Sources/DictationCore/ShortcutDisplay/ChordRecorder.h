#pragma once

#include "KeyTap/TapInput.h"
#include "Shortcuts/KeyChord.h"
#include "Shortcuts/Modifier.h"

#include <optional>
#include <set>
#include <variant>

namespace zorvi {

// Turns the key tap's raw keys and buttons into the chord the user means while
// a shortcut is recorded: a key or an extra mouse button with the modifiers
// held, or the modifiers alone once the last of them is released. A plain
// Escape cancels. It reads evdev codes, the same the tap matches, so what is
// recorded is what will fire.
class ChordRecorder {
public:
    struct Cancelled {
        bool operator==(const Cancelled&) const = default;
    };
    using Outcome = std::variant<KeyChord, Cancelled>;

    // Buttons from this one on (middle, back, forward, …) can be recorded; the
    // primary and secondary buttons click the panel.
    static constexpr int firstRecordedButton = 2;

    // None while the chord is not complete yet. Every outcome starts afresh.
    std::optional<Outcome> feed(const TapInput& input);
    // Forgets what is held, for a recording that starts.
    void reset();

private:
    std::optional<Outcome> finish(Outcome outcome);

    std::set<Modifier> m_held {};
    // Every modifier pressed since none was down.
    std::set<Modifier> m_collected {};
};

} // namespace zorvi
