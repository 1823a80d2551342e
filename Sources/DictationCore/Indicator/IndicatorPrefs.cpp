/*
 * Loads and stores the two indicator switches.
 */
#include "Indicator/IndicatorPrefs.h"

#include "Support/Defaults.h"

namespace zorvi {

IndicatorPrefs IndicatorPrefs::read(const Defaults& defaults)
{
    // A default-built value supplies the fallbacks, so the defaults are set only in the struct.
    const IndicatorPrefs standard;
    // Filled by position: both fields are bool, so a swapped order would still compile.
    return {
        defaults.boolean(creatorModeKey).value_or(standard.creatorMode),
        defaults.boolean(alwaysVisibleKey).value_or(standard.alwaysVisible),
    };
}

void IndicatorPrefs::save(Defaults& defaults) const
{
    defaults.set(creatorModeKey, creatorMode);
    defaults.set(alwaysVisibleKey, alwaysVisible);
}

} // namespace zorvi
