#pragma once

#include "Shortcuts/ModifierChange.h"
#include "Shortcuts/ShortcutHit.h"
#include "Shortcuts/ShortcutSet.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zorvi {

// Turns the stream of modifier changes, key presses and mouse-button presses
// into shortcut hits for one set, and tells the tap which presses to swallow.
// A plain value without clock or threads; the tap owns it under its lock.
//
// Per key press the tap asks shouldSwallowKey (on the state before the press),
// then feeds keyDown, then calls markSwallowed when the answer was yes; per
// release it asks shouldSwallowKeyUp, then feeds keyUp. Buttons likewise.
class ShortcutMatcher {
public:
    explicit ShortcutMatcher(ShortcutSet set = {});

    // A new set forgets everything held: a chord held across the change never goes up.
    void configure(ShortcutSet set);
    void reset();

    const ShortcutSet& set() const { return m_set; }
    bool isDown(ShortcutAction action) const;

    const std::set<Modifier>& heldModifiers() const { return m_held; }
    const std::set<int>& pressedKeys() const { return m_keys; }
    const std::set<int>& pressedButtons() const { return m_buttons; }
    const std::set<int>& consumedKeys() const { return m_consumedKeys; }
    const std::set<int>& consumedButtons() const { return m_consumedButtons; }

    std::vector<ShortcutHit> flagsChanged(int keyCode, ModifierChange::Direction direction);
    std::vector<ShortcutHit> keyDown(int keyCode);
    std::vector<ShortcutHit> keyUp(int keyCode);
    std::vector<ShortcutHit> mouseDown(int button);
    std::vector<ShortcutHit> mouseUp(int button);

    // Whether a dictation or command is being recorded: a lone Escape bound to
    // cancel reaches the focused application otherwise.
    enum class Recording { inactive, active };
    bool shouldSwallowKey(int keyCode, Recording recording) const;
    bool shouldSwallowMouse(int button, Recording recording) const;
    bool shouldSwallowKeyUp(int keyCode) const { return m_consumedKeys.contains(keyCode); }
    bool shouldSwallowMouseUp(int button) const { return m_consumedButtons.contains(button); }
    void markSwallowedKey(int keyCode);
    void markSwallowedButton(int button);
    // Releases every consumed key (ascending), then every consumed button.
    std::vector<ShortcutHit> releaseConsumed();

private:
    struct Active {
        ShortcutAction action {ShortcutAction::pushToTalk};
        KeyChord chord {};
        std::optional<std::string> customId {};
        bool operator==(const Active&) const = default;
    };

    std::vector<Active> entries() const;
    bool matches(const KeyChord& chord, ShortcutAction action) const;
    std::vector<Active> candidates(std::optional<int> keyCode, std::optional<int> button) const;
    std::vector<ShortcutHit> start(const std::vector<Active>& candidates);
    std::vector<ShortcutHit> press(std::optional<int> keyCode, std::optional<int> button);
    static bool isClaim(const Active& entry);
    // Removes the records the predicate picks and reports each going up, in the order they went down.
    template <typename Predicate> std::vector<ShortcutHit> release(Predicate picks);
    bool shouldSwallow(std::optional<int> keyCode, std::optional<int> button, Recording recording) const;

    ShortcutSet m_set;
    std::vector<Active> m_entries;
    std::set<Modifier> m_held {};
    std::set<int> m_keys {};
    std::set<int> m_buttons {};
    std::vector<Active> m_active {};
    std::set<int> m_consumedKeys {};
    std::set<int> m_consumedButtons {};
};

} // namespace zorvi
