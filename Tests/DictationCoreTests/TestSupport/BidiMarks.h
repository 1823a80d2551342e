#pragma once

#include "Text/BidiText.h"

#include <string>

namespace zorvi::fixtures {

// The isolate marks as strings, to build expected texts with.
inline const std::string fsi(BidiText::fsi);
inline const std::string lri(BidiText::lri);
inline const std::string pdi(BidiText::pdi);

} // namespace zorvi::fixtures
