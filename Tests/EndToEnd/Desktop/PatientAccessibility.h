#pragma once

#include <atspi/atspi.h>

namespace zorvi::test {

// Connects to the accessibility bus, with a minute for each call: the library's
// own 0.8 s is shorter than a busy machine takes to answer, and a late answer
// is no failure of the application's.
inline void startPatientAccessibility()
{
    atspi_init();
    atspi_set_timeout(60000, 60000);
}

} // namespace zorvi::test
