#pragma once

#include "Service/SocketFrame.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace zorvi {

// Frames kept back while a dictation moves to a fresh socket, in the order
// they came. Past the cap every held frame is dropped at once: a partial
// recording would be transcribed as if it were whole.
class HeldFrames {
public:
    static constexpr std::size_t limitBytes {2 * 1024 * 1024};

    enum class Hold { kept, droppedOverLimit };

    bool isHolding() const { return m_frames.has_value(); }
    std::size_t bytes() const { return m_bytes; }

    void startHolding();
    // Only while holding; `byteCount` is the size of the frame as the engine gave it.
    Hold hold(SocketFrame frame, std::size_t byteCount);
    // Every held frame in order; holding stops.
    std::vector<SocketFrame> take();
    void drop();

private:
    std::optional<std::vector<SocketFrame>> m_frames;
    std::size_t m_bytes {0};
};

} // namespace zorvi
