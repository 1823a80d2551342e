#include "ShortcutDisplay/ChordRecorder.h"

#include "Shortcuts/KeyCode.h"

namespace zorvi {

std::optional<ChordRecorder::Outcome> ChordRecorder::feed(const TapInput& input)
{
    if (input.change == KeyChange::repeat)
        return std::nullopt;
    if (input.kind == TapInput::Kind::button) {
        if (input.change != KeyChange::press || input.code < firstRecordedButton)
            return std::nullopt;
        return finish(KeyChord {.modifiers = m_held, .keyCode = std::nullopt, .mouseButton = input.code});
    }
    if (const std::optional<Modifier> modifier = Modifiers::fromKeyCode(input.code)) {
        if (input.change == KeyChange::press) {
            m_held.insert(*modifier);
            m_collected.insert(*modifier);
            return std::nullopt;
        }
        m_held.erase(*modifier);
        // A release the recording never saw pressed finishes nothing.
        if (!m_held.empty() || m_collected.empty())
            return std::nullopt;
        return finish(KeyChord {.modifiers = m_collected, .keyCode = std::nullopt, .mouseButton = std::nullopt});
    }
    if (input.change != KeyChange::press)
        return std::nullopt;
    if (input.code == KeyCode::escape && m_held.empty())
        return finish(Cancelled {});
    return finish(KeyChord {.modifiers = m_held, .keyCode = input.code, .mouseButton = std::nullopt});
}

void ChordRecorder::reset()
{
    m_held.clear();
    m_collected.clear();
}

std::optional<ChordRecorder::Outcome> ChordRecorder::finish(Outcome outcome)
{
    // Modifiers still down stay held for the next chord, but only what is
    // pressed from now on counts towards a modifier-only one.
    m_collected.clear();
    return outcome;
}

} // namespace zorvi
