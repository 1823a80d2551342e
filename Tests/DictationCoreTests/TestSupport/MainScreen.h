#pragma once

#include "Support/Rect.h"

namespace zorvi::fixtures {

// The display the placement stories lay windows out on.
inline const Rect screen {0, 0, 1440, 900};

} // namespace zorvi::fixtures
