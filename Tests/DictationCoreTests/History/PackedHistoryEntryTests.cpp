#include "History/PackedHistoryEntry.h"
#include "TestSupport/HistoryEntries.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorvi {
namespace {

using fixtures::historyEntry;

// Every member set, to values that differ from one another, so that two
// members read in each other's place show.
HistoryEntry everyMemberSet()
{
    return HistoryEntry {
        .id = "A1-b2",
        .createdAt = fromUnixMilliseconds(1'700'000'000'123) + std::chrono::microseconds(500),
        .appName = "org.gnome.TextEditor",
        .appCategory = "email",
        .siteHost = "mail.example.org",
        .raw = "um hello there",
        .cleaned = "Hello there.",
        .final = "Hello there!",
        .transformOutput = "Hi there!",
        .tone = "casual",
        .cleanupLevel = "medium",
        .words = 2,
        .durationMs = 4'321,
        .speechMs = 3'000,
        .status = HistoryStatus::cancelled,
        .aiEditUndone = true,
        .audioFile = "A1-b2.m4a",
        .serverId = "srv-9",
        .needsUpload = true,
    };
}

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
    const std::vector<HistoryEntry> entries {everyMemberSet(), historyEntry("e-bare"), empties, wide};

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
    }
}

} // namespace
} // namespace zorvi
