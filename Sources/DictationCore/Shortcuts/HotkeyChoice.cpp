#include "Shortcuts/HotkeyChoice.h"

namespace zorvi::HotkeyChoices {

KeyChord chord(HotkeyChoice choice)
{
    switch (choice) {
    case HotkeyChoice::rightCommand:
        return {{Modifier::rightCommand}};
    case HotkeyChoice::rightControl:
        return {{Modifier::rightControl}};
    case HotkeyChoice::rightOption:
        break;
    }
    return {{Modifier::rightOption}};
}

HotkeyChoice fromProfileValue(std::string_view value)
{
    const std::optional<HotkeyChoice> choice = fromRaw<HotkeyChoice>(value);
    return choice.value_or(HotkeyChoice::rightOption);
}

} // namespace zorvi::HotkeyChoices
