/*
 * Turns the stored talk-key string into a choice, and a choice into a chord of one modifier; right
 * Alt is the result wherever nothing else matches.
 */
#include "Shortcuts/HotkeyChoice.h"

namespace zorvi::HotkeyChoices {

KeyChord chord(HotkeyChoice choice)
{
    switch (choice) {
    case HotkeyChoice::rightSuper:
        return {{Modifier::rightSuper}};
    case HotkeyChoice::rightControl:
        return {{Modifier::rightControl}};
    case HotkeyChoice::rightAlt:
        break;
    }
    return {{Modifier::rightAlt}};
}

HotkeyChoice fromProfileValue(std::string_view value)
{
    const std::optional<HotkeyChoice> choice = fromRaw<HotkeyChoice>(value);
    return choice.value_or(HotkeyChoice::rightAlt);
}

} // namespace zorvi::HotkeyChoices
