/*
 * Compares the modifiers the matcher holds with the flags word of an event and returns the changes
 * that bring the two into line. Releases of other stale modifiers come first, then the change of
 * the event's own key. Nothing is stored here: the caller passes the held set in and has to apply
 * the returned changes to it.
 */
#include "Shortcuts/KeyEvents.h"

#include "Support/RawEnum.h"

namespace zorvi::KeyEvents {

bool isOwnEvent(std::int64_t userData, std::int64_t sourcePid, std::int64_t ownPid)
{
    // A source pid of 0 does not count as a match, even if the own pid were 0 as well.
    return userData == syntheticMarker || (sourcePid != 0 && sourcePid == ownPid);
}

std::optional<std::uint64_t> deviceBit(Modifier modifier)
{
    switch (modifier) {
    case Modifier::leftControl:
        return 0x00000001;
    case Modifier::rightControl:
        return 0x00002000;
    case Modifier::leftAlt:
        return 0x00000020;
    case Modifier::rightAlt:
        return 0x00000040;
    case Modifier::leftSuper:
        return 0x00000008;
    case Modifier::rightSuper:
        return 0x00000010;
    case Modifier::leftShift:
        return 0x00000002;
    case Modifier::rightShift:
        return 0x00000004;
    case Modifier::fn:
        return 0x00800000;
    case Modifier::capsLock:
        break;
    }
    return std::nullopt;
}

std::vector<Modifier> staleModifiers(std::uint64_t flags, const std::set<Modifier>& held)
{
    std::vector<Modifier> stale;
    for (Modifier modifier : rawCases<Modifier>()) {
        const std::optional<std::uint64_t> bit = deviceBit(modifier);
        // A modifier without a bit can't be judged from the flags, so it is left out.
        if (held.contains(modifier) && bit && (flags & *bit) == 0)
            stale.push_back(modifier);
    }
    return stale;
}

std::vector<ModifierChange> modifierChanges(int keyCode, std::uint64_t flags, const std::set<Modifier>& held)
{
    using Direction = ModifierChange::Direction;
    const std::optional<Modifier> own = Modifiers::fromKeyCode(keyCode);
    if (!own)
        return {};
    std::vector<ModifierChange> changes;
    // The event's own modifier is skipped because it is compared separately below; otherwise its
    // release would be listed twice.
    for (Modifier modifier : staleModifiers(flags, held)) {
        if (modifier != *own)
            changes.push_back({modifier, Direction::up});
    }
    // Caps lock toggles: every event of its key is one whole press.
    if (*own == Modifier::capsLock) {
        changes.push_back({Modifier::capsLock, Direction::down});
        changes.push_back({Modifier::capsLock, Direction::up});
        return changes;
    }
    // The dereference relies on the return for caps lock above, the one modifier without a bit.
    const bool down = (flags & *deviceBit(*own)) != 0;
    // An event that repeats the known state adds nothing. With left Shift and left Alt held, key
    // 29 and flags 0x21 (left Ctrl and left Alt), the result is left Shift up, then left Ctrl
    // down.
    if (down != held.contains(*own))
        changes.push_back({*own, down ? Direction::down : Direction::up});
    return changes;
}

} // namespace zorvi::KeyEvents
