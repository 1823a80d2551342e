#include "TestSupport/HistoryEntries.h"
#include "Twins/InMemoryHistoryBackend.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace zorvi {
namespace {

using fixtures::historyEntry;
using fixtures::historyEntryWithAudio;
using fixtures::historyEpoch;

TEST(InMemoryHistoryBackend, WriteReplacesTheRecordingOnlyWhenTheNameChanges)
{
    InMemoryHistoryBackend backend;
    backend.write(historyEntryWithAudio("e1", ".pcm"), bytesOf("raw pcm"));
    EXPECT_EQ(backend.audio("e1"), bytesOf("raw pcm"));

    backend.write(historyEntryWithAudio("e1", ".m4a"), bytesOf("aac"));
    EXPECT_EQ(backend.audioFiles(), (std::map<std::string, Bytes> {{"e1.m4a", bytesOf("aac")}}));

    backend.write(historyEntryWithAudio("e1", ".m4a"), std::nullopt);
    EXPECT_EQ(backend.audio("e1"), bytesOf("aac"));

    backend.write(historyEntry("e1"), bytesOf("dropped without a name"));
    EXPECT_TRUE(backend.audioFiles().empty());
    EXPECT_EQ(backend.audio("e1"), std::nullopt);
    EXPECT_EQ(backend.writes(), 4);
    EXPECT_EQ(backend.get("e1"), historyEntry("e1"));
}

TEST(InMemoryHistoryBackend, RetentionDropsStrictlyOlderRecordingsAndEntries)
{
    InMemoryHistoryBackend backend;
    const TimePoint cutoff = historyEpoch();
    HistoryEntry old = historyEntryWithAudio("old", ".pcm", cutoff - std::chrono::seconds(1));
    old.needsUpload = true;
    backend.write(old, bytesOf("old audio"));
    backend.write(historyEntryWithAudio("edge", ".pcm", cutoff), bytesOf("edge audio"));

    backend.deleteAudio(cutoff);
    HistoryEntry stripped = old;
    stripped.audioFile.reset();
    stripped.needsUpload = false;
    EXPECT_EQ(backend.get("old"), stripped);
    EXPECT_EQ(backend.audioFiles(), (std::map<std::string, Bytes> {{"edge.pcm", bytesOf("edge audio")}}));

    backend.write(historyEntryWithAudio("old", ".m4a", cutoff - std::chrono::seconds(1)), bytesOf("again"));
    backend.deleteEntries(cutoff);
    EXPECT_EQ(backend.get("old"), std::nullopt);
    EXPECT_TRUE(backend.get("edge"));
    EXPECT_EQ(backend.audioFiles().count("old.m4a"), 0u);
    EXPECT_EQ(backend.retentionRuns(), 2);
}

TEST(InMemoryHistoryBackend, BindEmptiesOnlyForADifferentOwner)
{
    InMemoryHistoryBackend backend;
    backend.write(historyEntryWithAudio("e1", ".pcm"), bytesOf("pcm"));
    EXPECT_FALSE(backend.bind("user-1"));
    EXPECT_FALSE(backend.bind("user-1"));
    EXPECT_EQ(backend.entries().size(), 1u);

    EXPECT_TRUE(backend.bind("user-2"));
    EXPECT_TRUE(backend.entries().empty());
    EXPECT_TRUE(backend.audioFiles().empty());
    EXPECT_EQ(backend.owner(), "user-2");

    backend.write(historyEntry("e2"), std::nullopt);
    backend.deleteAll();
    EXPECT_TRUE(backend.entries().empty());
    EXPECT_EQ(backend.owner(), "user-2");
    backend.deleteEntry("never-stored");
}

TEST(InMemoryHistoryBackend, AFailureStopsEveryOperationButWipeStillCountsAndForgetsTheOwner)
{
    InMemoryHistoryBackend backend;
    backend.write(historyEntry("e1"), std::nullopt);
    backend.bind("user-1");
    backend.setFailure(std::make_exception_ptr(std::runtime_error("disk full")));

    EXPECT_THROW(backend.open(), std::runtime_error);
    EXPECT_THROW(backend.write(historyEntry("e2"), std::nullopt), std::runtime_error);
    EXPECT_THROW(backend.list(std::nullopt, 10, std::nullopt), std::runtime_error);
    EXPECT_THROW(backend.get("e1"), std::runtime_error);
    EXPECT_THROW(backend.audio("e1"), std::runtime_error);
    EXPECT_THROW(backend.deleteEntry("e1"), std::runtime_error);
    EXPECT_THROW(backend.deleteAll(), std::runtime_error);
    EXPECT_THROW(backend.bind("user-2"), std::runtime_error);
    EXPECT_THROW(backend.deleteAudio(historyEpoch()), std::runtime_error);
    EXPECT_THROW(backend.deleteEntries(historyEpoch()), std::runtime_error);
    EXPECT_EQ(backend.writes(), 1);
    EXPECT_EQ(backend.retentionRuns(), 0);
    EXPECT_EQ(backend.entries().size(), 1u);
    EXPECT_EQ(backend.owner(), "user-1");

    EXPECT_THROW(backend.wipe(), std::runtime_error);
    EXPECT_EQ(backend.wipes(), 1);
    EXPECT_EQ(backend.owner(), std::nullopt);
    EXPECT_EQ(backend.entries().size(), 1u);

    backend.setFailure(nullptr);
    backend.setOpenResult(HistoryOpenResult::reset);
    EXPECT_EQ(backend.open(), HistoryOpenResult::reset);
    backend.wipe();
    EXPECT_TRUE(backend.entries().empty());
}

} // namespace
} // namespace zorvi
