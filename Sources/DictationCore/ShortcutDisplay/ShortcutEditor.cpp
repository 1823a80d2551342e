/*
 * Runs one recording at a time, with m_editing as its whole state: set while recording, empty
 * while idle. A row action enters through edit or add, then pressed tests each captured chord with
 * ShortcutPanel::apply and either keeps recording with the error or stores the set and finishes.
 * The set itself is read through m_current each time and never kept here.
 */
#include "ShortcutDisplay/ShortcutEditor.h"

#include "ShortcutDisplay/ShortcutPanel.h"

#include <utility>

namespace zorvi {

ShortcutEditor::ShortcutEditor(std::function<ShortcutSet()> current, std::function<void(const ShortcutSet&)> apply)
    : m_current(std::move(current))
    , m_apply(std::move(apply))
{ }

void ShortcutEditor::setEditing(std::optional<ShortcutEditing> editing)
{
    // An equal state returns early, so pressing the same refused chord twice does not call
    // onChange again.
    if (editing == m_editing)
        return;
    m_editing = std::move(editing);
    onChange();
}

void ShortcutEditor::begin(ShortcutEditing editing)
{
    // Moving to another row while recording replaces the state without a second started, so
    // started and stopped stay paired.
    const bool wasIdle = !m_editing;
    setEditing(std::move(editing));
    if (wasIdle)
        onRecordingChanged(Recording::started);
}

void ShortcutEditor::finish()
{
    setEditing(std::nullopt);
    onRecordingChanged(Recording::stopped);
}

void ShortcutEditor::edit(const ShortcutRowTarget& target)
{
    const ShortcutSet set = m_current();
    std::optional<KeyChord> replacing;
    if (const auto* action = std::get_if<ShortcutAction>(&target.value)) {
        const std::vector<KeyChord>& chords = set.chords(*action);
        if (!chords.empty())
            replacing = chords.front();
    } else if (const auto* custom = std::get_if<ShortcutRowTarget::Custom>(&target.value)) {
        replacing = set.customChord(custom->id);
    }
    begin({target, replacing});
}

void ShortcutEditor::add(const ShortcutRowTarget& target)
{
    begin({target});
}

void ShortcutEditor::pressed(const KeyChord& chord)
{
    if (!m_editing)
        return;
    const ShortcutSet set = m_current();
    const ShortcutPanel::Applied applied = ShortcutPanel::apply(chord, m_editing->target, m_editing->replacing, set);
    if (applied.error) {
        setEditing(ShortcutEditing {m_editing->target, m_editing->replacing, applied.error, chord});
        return;
    }
    // A chord that leaves the set as it was ends the recording without a store. Otherwise the set
    // is stored before finish, so whoever hears stopped can already read the new one.
    if (applied.set != set)
        m_apply(applied.set);
    finish();
}

void ShortcutEditor::cancel()
{
    if (m_editing)
        finish();
}

void ShortcutEditor::remove(const KeyChord& chord, const ShortcutRowTarget& target)
{
    const ShortcutSet set = m_current();
    const ShortcutSet changed = ShortcutPanel::remove(chord, target, set);
    if (changed != set)
        m_apply(changed);
}

} // namespace zorvi
