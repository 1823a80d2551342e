#pragma once

#include "KeyTap/TapEvent.h"
#include "KeyTap/TapInput.h"

#include <cstdint>
#include <optional>
#include <set>

namespace zorvi {

// Turns a source's stream of single key and button changes into the events
// the monitor matches, keeping which keys are down to give each event the
// keyboard's modifier flags. Only the tap thread uses it.
class KeyboardState {
public:
    // Nothing for what the monitor does not watch: primary and secondary
    // buttons, releases and repeats of caps lock (which toggles, so each press
    // is one whole change) and repeats of the other modifier keys.
    std::optional<TapEvent> event(const TapInput& input);
    void clear() { m_down.clear(); }

    // The flags word of a set of keys that are down.
    static std::uint64_t flags(const std::set<int>& keysDown);

private:
    std::set<int> m_down {};
};

} // namespace zorvi
