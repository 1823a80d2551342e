#pragma once

#include "Interface/Lang.h"
#include "Shortcuts/DesktopKeys.h"
#include "Shortcuts/KeyChord.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

struct ShortcutSet;

// What the user holds to talk, as the running key source matches it: the
// first push-to-talk chord of their shortcut set, or, where the desktop's
// shortcut service matches the talk key, the key the desktop holds for it.
// Hands-free's key the same way, for the lists that name every key.
class TalkKey {
public:
    // `desktop` is what a key source that matches shortcuts itself reports;
    // nothing for a source that matches the user's own chords.
    static TalkKey of(const ShortcutSet& set, const std::optional<DesktopKeys>& desktop,
        ShortcutAction action = ShortcutAction::pushToTalk);

    // "Right Alt", "F9"; where the desktop matches the key but told none, a
    // plain wording that says it is the desktop's; empty without a talk key.
    std::string spoken(Lang lang) const;
    // The caps to draw, left to right and without their side: {"Alt"} for
    // right Alt, {"Ctrl", "Alt", "D"} for the desktop's "Ctrl+Alt+D"; none
    // where there is no key to draw.
    std::vector<std::string> caps() const;
    // The word under a lone drawn modifier that says its side ("right").
    std::string capName(Lang lang) const;
    // Whether there is anything to hold at all.
    bool empty() const;

    bool operator==(const TalkKey&) const = default;

private:
    // One of our chords, or nothing when the desktop matches the key.
    std::optional<KeyChord> m_chord {};
    ShortcutAction m_action {ShortcutAction::pushToTalk};
    bool m_desktop {false};
    // The desktop's own words for its key; empty when it told none.
    std::string m_described {};
};

} // namespace zorvi
