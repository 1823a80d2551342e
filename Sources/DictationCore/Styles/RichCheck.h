#pragma once

namespace zorvi {

// Whether a snippet's markdown may be saved: too long, or holding what the
// service refuses (a stray bracket, an angle bracket, a link that is not http or https).
enum class RichCheck { ok, tooLong, invalid };

} // namespace zorvi
