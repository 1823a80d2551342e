/*
 * Queues frames under a byte cap; an engaged optional, even around an empty list, is what marks
 * holding as on.
 */
#include "Service/HeldFrames.h"

#include <utility>

namespace zorvi {

void HeldFrames::startHolding()
{
    m_frames.emplace();
    m_bytes = 0;
}

HeldFrames::Hold HeldFrames::hold(SocketFrame frame, std::size_t byteCount)
{
    m_bytes += byteCount;
    // The new frame is already counted, so a total of exactly the limit is kept; going over also
    // ends holding, and `startHolding` must come before the next `hold`.
    if (m_bytes > limitBytes) {
        drop();
        return Hold::droppedOverLimit;
    }
    m_frames->push_back(std::move(frame));
    return Hold::kept;
}

std::vector<SocketFrame> HeldFrames::take()
{
    std::vector<SocketFrame> frames = m_frames ? std::move(*m_frames) : std::vector<SocketFrame> {};
    drop();
    return frames;
}

void HeldFrames::drop()
{
    m_frames.reset();
    m_bytes = 0;
}

} // namespace zorvi
