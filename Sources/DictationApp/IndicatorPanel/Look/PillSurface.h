#pragma once

#include "Kit/Drawing/Shadow.h"

namespace zorvi::app {

// The soft shadow under every indicator pill, card and menu.
namespace PillSurface {

Shadow shadow(bool dark);

} // namespace PillSurface

} // namespace zorvi::app
