#pragma once

#include <string>

namespace zorvi::fixtures {

// Characters the text tests meet often, as UTF-8.
inline const std::string zwj = "\xE2\x80\x8D";
inline const std::string rocket = "\xF0\x9F\x9A\x80";

} // namespace zorvi::fixtures
