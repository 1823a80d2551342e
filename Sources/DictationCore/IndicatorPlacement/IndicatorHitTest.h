#pragma once

#include "Support/Rect.h"

#include <vector>

namespace zorvi {

// Which mouse positions belong to the indicator; everything else passes
// through the panel to the windows below.
namespace IndicatorHitTest {

// Inside the ellipse inscribed in the icon box; an icon without area is never hit.
bool onIcon(Point point, Point iconCenter, Size iconSize);
bool isHot(Point point, Point iconCenter, Size iconSize, const std::vector<Rect>& controls);

} // namespace IndicatorHitTest

} // namespace zorvi
