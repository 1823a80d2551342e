#pragma once

#include "ShortcutDisplay/ShortcutEditing.h"
#include "Shortcuts/ShortcutSet.h"

#include <functional>
#include <optional>

namespace zorvi {

// Recording a chord in the shortcuts panel. While it records, the application
// matches against an empty set so the keys pressed to record trigger nothing.
// Main thread only.
class ShortcutEditor {
public:
    enum class Recording { stopped, started };

    ShortcutEditor(std::function<ShortcutSet()> current, std::function<void(const ShortcutSet&)> apply);

    const std::optional<ShortcutEditing>& editing() const { return m_editing; }

    // Told after `editing` changed.
    std::function<void()> onChange = [] {};
    std::function<void(Recording)> onRecordingChanged = [](Recording) {};

    // Starts recording a replacement for the row's first chord.
    void edit(const ShortcutRowTarget& target);
    // Starts recording one more chord for the row.
    void add(const ShortcutRowTarget& target);
    // The key recorder captured a chord: stored and recording ends, or refused and recording goes on.
    void pressed(const KeyChord& chord);
    void cancel();
    // Removes a chord at once, recording or not.
    void remove(const KeyChord& chord, const ShortcutRowTarget& target);

private:
    void begin(ShortcutEditing editing);
    void setEditing(std::optional<ShortcutEditing> editing);
    void finish();

    std::function<ShortcutSet()> m_current;
    std::function<void(const ShortcutSet&)> m_apply;
    std::optional<ShortcutEditing> m_editing {};
};

} // namespace zorvi
