/*
 * Feeds byte runs of known content into a chunker set to 3200 bytes and checks what comes out of
 * append, what stays pending and what takeRemainder hands over. Together the tests pin that no
 * byte is lost, repeated or moved, however the input is split.
 */
#include "Audio/PcmChunker.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// Values wrap at 256. As 3200 is not a multiple of 256, neighbouring chunks differ, and swapping
// them would show.
Bytes counting(std::size_t length, std::uint8_t from = 0)
{
    Bytes bytes(length);
    for (std::size_t index = 0; index < length; ++index)
        bytes[index] = static_cast<std::uint8_t>(from + index);
    return bytes;
}

TEST(PcmChunker, CutsExactChunksInOrderAndKeepsTheRestForTheEnd)
{
    PcmChunker chunker(3200);
    const Bytes audio = counting(5000);
    const std::vector<Bytes> chunks = chunker.append(audio);
    ASSERT_EQ(chunks.size(), 1U);
    EXPECT_EQ(chunks[0], Bytes(audio.begin(), audio.begin() + 3200));
    EXPECT_EQ(chunker.pending(), 1800U);

    const Bytes remainder = chunker.takeRemainder();
    EXPECT_EQ(remainder, Bytes(audio.begin() + 3200, audio.end()));
    EXPECT_EQ(chunker.pending(), 0U);
    EXPECT_TRUE(chunker.takeRemainder().empty());
}

TEST(PcmChunker, JoinsSmallPiecesAcrossCallsAndCutsSeveralChunksAtOnce)
{
    PcmChunker chunker(3200);
    Bytes all;
    std::vector<Bytes> chunks;
    // Pieces of a server's fragment size, then one piece spanning several chunks.
    for (const std::size_t length : {2048U, 2048U, 2048U, 7000U}) {
        const Bytes piece = counting(length, static_cast<std::uint8_t>(all.size()));
        all.insert(all.end(), piece.begin(), piece.end());
        for (Bytes& chunk : chunker.append(piece))
            chunks.push_back(std::move(chunk));
    }
    // 3 * 2048 + 7000 = 13144 bytes, which makes four chunks (12800 bytes) and leaves 344 pending.
    ASSERT_EQ(chunks.size(), 4U);
    Bytes joined;
    for (const Bytes& chunk : chunks) {
        EXPECT_EQ(chunk.size(), 3200U);
        joined.insert(joined.end(), chunk.begin(), chunk.end());
    }
    joined.insert(joined.end(), all.begin() + 12800, all.end());
    EXPECT_EQ(chunker.pending(), all.size() - 12800);
    EXPECT_EQ(joined, all);
}

TEST(PcmChunker, ClearingDropsWhatIsPending)
{
    PcmChunker chunker(3200);
    chunker.append(counting(1000));
    chunker.clear();
    // Had the 1000 bytes survived, these 3000 would pass 3200 and yield a chunk.
    EXPECT_TRUE(chunker.append(counting(3000)).empty());
    EXPECT_EQ(chunker.takeRemainder().size(), 3000U);
}

} // namespace
} // namespace zorvi
