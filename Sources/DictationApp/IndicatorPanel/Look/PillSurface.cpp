/*
 * Picks the pills' shadow, a denser black in the dark appearance than in the light.
 */
#include "IndicatorPanel/Look/PillSurface.h"

#include "IndicatorPanel/Look/Ink.h"

namespace zorvi::app::PillSurface {

Shadow shadow(bool dark)
{
    return {Ink::black(dark ? 0.45 : 0.22), 15, QPointF(0, 10)};
}

} // namespace zorvi::app::PillSurface
