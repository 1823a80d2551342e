/*
 * Translates single kernel input events into key and mouse button inputs, and decides apart from
 * that whether an event is passed on. Nothing is kept between calls.
 */
#include "Platform/KeyTap/EvdevEvents.h"

namespace zorvi::EvdevEvents {

namespace {

KeyChange changeOf(int value)
{
    switch (value) {
    case 0:
        return KeyChange::release;
    case 2:
        return KeyChange::repeat;
    default:
        return KeyChange::press;
    }
}

// Key codes lie in two ranges; BTN_LEFT (0x110) falls in the gap between them.
bool isKeyboardKey(int code)
{
    return (code > KEY_RESERVED && code < BTN_MISC) || (code >= KEY_OK && code <= KEY_MAX);
}

} // namespace

std::optional<TapInput> inputOf(const input_event& event)
{
    if (event.type != EV_KEY)
        return std::nullopt;
    const std::chrono::microseconds stamp
        = std::chrono::seconds(event.input_event_sec) + std::chrono::microseconds(event.input_event_usec);
    if (isKeyboardKey(event.code))
        return TapInput {TapInput::Kind::key, event.code, changeOf(event.value), stamp};
    // Buttons are numbered from the left one: left 0, right 1, middle 2, up to 7 for BTN_TASK.
    if (event.code >= BTN_LEFT && event.code <= BTN_TASK)
        return TapInput {TapInput::Kind::button, event.code - BTN_LEFT, changeOf(event.value), stamp};
    return std::nullopt;
}

bool passesOn(const input_event& event, Swallow swallow)
{
    // Swallowing holds back key and button events only; motion and sync events still pass.
    return event.type != EV_KEY || swallow == Swallow::no;
}

} // namespace zorvi::EvdevEvents
