/*
 * Maps the stored preference to a tap mode; only true selects active.
 */
#include "Shortcuts/TapMode.h"

#include "Support/Defaults.h"

namespace zorvi::TapModes {

TapMode stored(const Defaults& defaults)
{
    return defaults.boolean(key).value_or(false) ? TapMode::active : TapMode::listenOnly;
}

} // namespace zorvi::TapModes
