#pragma once

#include "Support/Bytes.h"

#include <cstddef>
#include <vector>

namespace zorvi {

// Cuts a stream of PCM bytes into chunks of exactly one size; what is left
// over waits for more bytes, or is taken whole when the stream ends.
class PcmChunker {
public:
    explicit PcmChunker(std::size_t chunkBytes)
        : m_chunkBytes(chunkBytes)
    { }

    // The complete chunks the new bytes make, in order; each is a copy of its own.
    std::vector<Bytes> append(const Bytes& bytes);
    // Everything still pending (shorter than a chunk), leaving nothing behind.
    Bytes takeRemainder();
    void clear() { m_pending.clear(); }
    std::size_t pending() const { return m_pending.size(); }

private:
    std::size_t m_chunkBytes;
    Bytes m_pending {};
};

} // namespace zorvi
