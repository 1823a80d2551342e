#pragma once

#include <string>

namespace zorvi::test {

// The keyboard layouts a Wayland compositor hands its clients now, seen
// through a client connection of the test's own.
namespace ClientLayout {

// Waits until the compositor hands clients `layouts` ("us", "fr", "ara", or
// a list of them such as "us,ara"), the first of them first; true once it does.
bool shows(const std::string& layouts, int timeoutMs = 60000);

} // namespace ClientLayout

} // namespace zorvi::test
