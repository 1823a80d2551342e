#pragma once

#include "KeyTap/TapInput.h"
#include "KeyTap/TapSink.h"

#include <linux/input.h>
#include <optional>

namespace zorvi::EvdevEvents {

// A key or a mouse button of an input device's event, in the tap's terms:
// keyboard keys keep their code, BTN_LEFT … BTN_TASK count from 0 in the
// kernel's order (left, right, middle, side = back, extra = forward, …).
// Everything else (motion, wheels, joystick and tablet buttons) is nothing.
// The input is stamped with the event's kernel time.
std::optional<TapInput> inputOf(const input_event& event);

// Whether the relay passes an event of a grabbed device on to the system:
// everything except a key or button event the monitor swallowed.
bool passesOn(const input_event& event, Swallow swallow);

} // namespace zorvi::EvdevEvents
