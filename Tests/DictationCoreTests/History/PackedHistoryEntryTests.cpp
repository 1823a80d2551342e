#include "History/PackedHistoryEntry.h"
#include "TestSupport/HistoryEntries.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorvi {
namespace {

using fixtures::historyEntry;

TEST(PackedHistoryEntry, EntriesPackedOneAfterAnotherUnpackAsTheyWere)
{
    HistoryEntry empties = historyEntry("e-empty");
    // Present but empty is not absent; a zero is not an absent number.
    empties.appName = "";
    empties.transformOutput = "";
    empties.speechMs = 0;
    empties.raw = "";
    HistoryEntry wide = historyEntry("e-wide", TimePoint {} - std::chrono::hours(24 * 365 * 100));
    wide.final = std::string(70'000, 'x') + "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7" + std::string(1, '\0') + "end";
    wide.words = INT64_MAX;
    wide.durationMs = -1;
    wide.speechMs = INT64_MIN;
    wide.status = HistoryStatus::failed;
    // Texts equal to the one before them, present or not in between, and one
    // equal to a text further back only.
    HistoryEntry repeated = historyEntry("e-repeated");
    repeated.raw = "the same words";
    repeated.cleaned = repeated.raw;
    repeated.final = repeated.raw;
    repeated.tone = repeated.raw;
    repeated.cleanupLevel = "";
    repeated.audioFile = "";
    repeated.serverId = "the same words";
    HistoryEntry alternating = fixtures::historyEntryWithEveryMember();
    alternating.raw = "one";
    alternating.cleaned = "two";
    alternating.final = "one";
    alternating.transformOutput = "one";
    const std::vector<HistoryEntry> entries {
        fixtures::historyEntryWithEveryMember(), historyEntry("e-bare"), empties, wide, repeated, alternating};

    std::string packed;
    std::vector<std::size_t> starts;
    for (const HistoryEntry& entry : entries) {
        starts.push_back(packed.size());
        PackedHistoryEntry::append(entry, packed);
    }
    starts.push_back(packed.size());
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const std::string_view form = std::string_view(packed).substr(starts[index], starts[index + 1] - starts[index]);
        EXPECT_EQ(PackedHistoryEntry::unpack(form), entries[index]) << entries[index].id;
        EXPECT_EQ(PackedHistoryEntry::id(form), entries[index].id);
        EXPECT_EQ(PackedHistoryEntry::createdAt(form), entries[index].createdAt) << entries[index].id;
    }
}

// A history keeps every entry packed: the texts a dictation leaves as they
// were are kept once.
TEST(PackedHistoryEntry, ATextLeftAsItWasIsKeptOnce)
{
    HistoryEntry entry = historyEntry("e1");
    entry.raw = std::string(1'000, 'w');
    entry.cleaned = entry.raw;
    entry.final = entry.raw;
    std::string packed;
    PackedHistoryEntry::append(entry, packed);
    EXPECT_LT(packed.size(), 1'100u);
}

} // namespace
} // namespace zorvi
