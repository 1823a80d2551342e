#pragma once

namespace zorvi {

enum class TextDirection { leftToRight, rightToLeft };

} // namespace zorvi
