/*
 * Keeps the set of keys that are down and derives each event's type and modifier flags from it,
 * dropping the inputs that make no event.
 */
#include "KeyTap/KeyboardState.h"

#include "Shortcuts/KeyEvents.h"

namespace zorvi {

namespace {

// Primary and secondary clicks belong to the applications, never to a shortcut.
constexpr int firstOtherButton = 2;

} // namespace

std::optional<TapEvent> KeyboardState::event(const TapInput& input)
{
    using Type = TapEvent::Type;
    if (input.kind == TapInput::Kind::button) {
        // Codes 0 and 1 stop here; 2 is the first button to pass.
        if (input.code < firstOtherButton || input.change == KeyChange::repeat)
            return std::nullopt;
        const Type type = input.change == KeyChange::press ? Type::otherMouseDown : Type::otherMouseUp;
        return TapEvent {.type = type, .button = input.code, .flags = flags(m_down), .stamp = input.stamp};
    }

    // Updated before the flags are computed, so they include this change, and before anything is
    // dropped, so a caps lock release still removes its key. A repeat leaves the set alone.
    if (input.change == KeyChange::press)
        m_down.insert(input.code);
    else if (input.change == KeyChange::release)
        m_down.erase(input.code);

    const std::optional<Modifier> modifier = Modifiers::fromKeyCode(input.code);
    if (!modifier) {
        const Type type = input.change == KeyChange::release ? Type::keyUp : Type::keyDown;
        return TapEvent {
            .type = type, .keyCode = input.code, .flags = flags(m_down), .change = input.change, .stamp = input.stamp};
    }
    if (input.change == KeyChange::repeat || (*modifier == Modifier::capsLock && input.change != KeyChange::press))
        return std::nullopt;
    return TapEvent {.type = Type::flagsChanged,
        .keyCode = input.code,
        .flags = flags(m_down),
        .change = input.change,
        .stamp = input.stamp};
}

// Ordinary keys, and modifiers without a device bit, add nothing to the word; no keys give 0.
std::uint64_t KeyboardState::flags(const std::set<int>& keysDown)
{
    std::uint64_t word = 0;
    for (int keyCode : keysDown) {
        if (const std::optional<Modifier> modifier = Modifiers::fromKeyCode(keyCode))
            word |= KeyEvents::deviceBit(*modifier).value_or(0);
    }
    return word;
}

} // namespace zorvi
