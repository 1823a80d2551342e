/*
 * Places the visible window: of 10 cards, selecting 0 shows 0 to 3, 5 shows 4 to 7 and 9 shows 6
 * to 9.
 */
#include "ShareCards/ShareStrip.h"

#include <algorithm>

namespace zorvi::ShareStrip {

Range window(int selected, int count)
{
    if (count <= visible)
        return {0, std::max(count, 0)};
    const int lower = selected - 1 < 0 ? 0 : std::min(count - visible, selected - 1);
    return {lower, lower + visible};
}

} // namespace zorvi::ShareStrip
