/*
 * Buffers bytes until whole chunks can be cut: with chunks of 4 and 3 bytes pending, 6 more give
 * two chunks and leave 1. The chunk size must be above zero.
 */
#include "Audio/PcmChunker.h"

namespace zorvi {

std::vector<Bytes> PcmChunker::append(const Bytes& bytes)
{
    m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
    std::vector<Bytes> chunks;
    std::size_t offset = 0;
    while (m_pending.size() - offset >= m_chunkBytes) {
        const auto begin = m_pending.begin() + static_cast<std::ptrdiff_t>(offset);
        chunks.emplace_back(begin, begin + static_cast<std::ptrdiff_t>(m_chunkBytes));
        offset += m_chunkBytes;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(offset));
    return chunks;
}

Bytes PcmChunker::takeRemainder()
{
    Bytes remainder = std::move(m_pending);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    m_pending.clear();
    return remainder;
}

} // namespace zorvi
