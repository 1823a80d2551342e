#pragma once

#include <chrono>

namespace zorvi::test {

// A bound on each test of a program: a test that runs past it (a wait that
// never ends) ends the program by its own name, with the stack of each of its
// threads, long before CTest would end the whole program with no word of
// where it stood. Between tests the bound holds too, for the suites' own set-up
// and tear-down and the program's end.
namespace HangWatch {

// Generous: the longest desktop test took 73 s on two busy cores without the
// sanitizers, which slow it a few times over; CTest allows a whole program
// 600 to 1,800 s.
inline constexpr std::chrono::seconds limit {420};

// Installs the watch as a GoogleTest listener; call after initialising
// GoogleTest. ZORVI_TEST_HANG_SECONDS, where set, stands for `limit` (the
// watch's own test shortens it).
void install();

} // namespace HangWatch

} // namespace zorvi::test
