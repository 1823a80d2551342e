/*
 * Checks what is drawn from dictation history to describe how a user speaks. Milestone tests map a
 * word count, a cached profile, the storage mode and the language to the state of the voice card.
 * Sample tests pass history entries to a request builder, which picks recent texts within limits
 * and tallies days, hours, applications and words. Entries come from one helper with a fixed
 * reference time, so the order of dictations depends only on the minutes given.
 */
#include "History/HistoryEntry.h"
#include "Support/IsoDate.h"
#include "TestSupport/HistoryEntries.h"
#include "VoiceProfile/VoiceMilestones.h"
#include "VoiceProfile/VoiceSample.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using fixtures::historyEntry;

// A delivered dictation of `words` words, made `minutesAgo` before 2025-05-14 (a Wednesday) 10:00 UTC.
HistoryEntry dictation(std::string id, int words, int minutesAgo, std::optional<std::string> app = {})
{
    HistoryEntry entry = historyEntry(std::move(id), *IsoDate::parse("2025-05-14T10:00:00Z"));
    entry.createdAt -= std::chrono::minutes(minutesAgo);
    // The text is n times "word" joined by single spaces, so it has 5n - 1 characters; zero words
    // leave it empty.
    entry.final.clear();
    for (int index = 0; index < words; ++index)
        entry.final += index == 0 ? "word" : " word";
    // Equal raw and final texts mean that no word counts as corrected unless a test changes one of
    // them.
    entry.raw = entry.final;
    entry.appName = std::move(app);
    return entry;
}

TEST(VoiceMilestones, ThresholdsReachedAndNext)
{
    // The highest threshold at or below the count is the one reached: 11,999 still gives 2000, and
    // 1999 gives none.
    EXPECT_EQ(VoiceMilestones::reached(1999), std::nullopt);
    EXPECT_EQ(VoiceMilestones::reached(2000), 2000);
    EXPECT_EQ(VoiceMilestones::reached(11999), 2000);
    EXPECT_EQ(VoiceMilestones::reached(700000), 662000);
    EXPECT_EQ(VoiceMilestones::next(0), 2000);
    EXPECT_EQ(VoiceMilestones::next(2000), 12000);
    EXPECT_EQ(VoiceMilestones::next(662000), std::nullopt);
}

TEST(VoiceMilestones, TheVoiceCardFollowsMilestonesLanguageAndStorageMode)
{
    const VoiceProfile profile {"The Explainer", "so basically", "gonna", "mornings"};
    const CachedVoiceProfile english {profile, 12000, "en"};
    // Below the first threshold the card is locked, even though a profile is cached.
    EXPECT_EQ(
        VoiceMilestones::state(1500, english, LocalStorageMode::store, "en"), VoiceState(VoiceLocked {1500, 2000}));
    EXPECT_EQ(VoiceMilestones::state(15000, english, LocalStorageMode::never, "en"), VoiceState(VoiceHidden {}));
    EXPECT_EQ(VoiceMilestones::state(15000, english, LocalStorageMode::day, "en"), VoiceState(VoiceHidden {}));
    // With no storage mode set, the card is available just as it is with store.
    EXPECT_EQ(VoiceMilestones::state(15000, english, std::nullopt, "en"), VoiceState(VoiceReady {profile}));
    EXPECT_EQ(
        VoiceMilestones::state(15000, english, LocalStorageMode::store, "ar"), VoiceState(VoiceNeedsRefresh {profile}));
    // The profile made at 12,000 words is still ready at 15,000 but out of date at 40,000. The old
    // profile travels with the state; when none is cached, the state carries none.
    EXPECT_EQ(
        VoiceMilestones::state(40000, english, LocalStorageMode::store, "en"), VoiceState(VoiceNeedsRefresh {profile}));
    EXPECT_EQ(
        VoiceMilestones::state(40000, std::nullopt, LocalStorageMode::store, "en"), VoiceState(VoiceNeedsRefresh {}));
}

TEST(VoiceSample, TokensAreRunsOfThreeLettersOrDigitsLowercased)
{
    // The apostrophe splits "It's" into pieces of two letters and one, both too short to keep, and
    // "OK" is too short as well.
    EXPECT_EQ(VoiceSample::tokens("It's OK, 2024 مرحبا"), (std::vector<std::string> {"2024", "مرحبا"}));
    EXPECT_EQ(VoiceSample::tokens("re-do"), std::vector<std::string> {});
    EXPECT_EQ(VoiceSample::tokens("ÉCOLE Straße"), (std::vector<std::string> {"école", "straße"}));
    // Arabic diacritics are marks: they stay inside the word and count towards its length.
    EXPECT_EQ(VoiceSample::tokens("مَع"), (std::vector<std::string> {"مَع"}));
    EXPECT_EQ(VoiceSample::tokens(""), std::vector<std::string> {});
}

TEST(VoiceSample, SamplesAreTheNewestDictationsWithinTheLimits)
{
    std::vector<HistoryEntry> many;
    for (int index = 0; index < 41; ++index)
        many.push_back(dictation("e" + std::to_string(100 + index), 10, index));
    EXPECT_EQ(VoiceSample::request(many, "UTC", "en")->samples.size(), 40U);

    // A dictation that does not fit is skipped and the walk goes on.
    const auto request = VoiceSample::request(
        {dictation("a", 5000, 1), dictation("b", 1500, 2), dictation("c", 900, 3), dictation("big", 7000, 0)}, "UTC",
        "en");
    ASSERT_TRUE(request);
    ASSERT_EQ(request->samples.size(), 2U);
    EXPECT_EQ(request->samples[0], dictation("a", 5000, 1).final);
    EXPECT_EQ(request->samples[1], dictation("c", 900, 3).final);

    // Three entries, each unusable for its own reason: its status, only whitespace, or no word at
    // all. With nothing left there is no request, rather than an empty one.
    HistoryEntry cancelled = dictation("x", 10, 0);
    cancelled.status = HistoryStatus::cancelled;
    HistoryEntry blank = dictation("y", 0, 0);
    blank.final = " \n\t";
    HistoryEntry punctuation = dictation("z", 0, 0, "Terminal");
    punctuation.final = "?!";
    EXPECT_EQ(VoiceSample::request({cancelled, blank, punctuation}, "UTC", "en"), std::nullopt);
}

TEST(VoiceSample, StatisticsCountEveryKeptDictationInTheUsersTimeZone)
{
    HistoryEntry late = dictation("late", 30, 0, "Mail");
    late.final = "Meeting meeting notes, quarterly plan";
    late.raw = "so the meeting meeting notes the quarterly plan";
    late.createdAt = *IsoDate::parse("2025-05-14T22:30:00Z"); // Thursday 01:30 in Riyadh
    HistoryEntry other = dictation("other", 2, 0, "Editor");
    other.final = "the notes, the plan";
    other.raw = other.final;
    other.createdAt = *IsoDate::parse("2025-05-14T09:00:00Z");
    // It must be left out of the tallies too. It falls at 12:00 in Riyadh, as "other" does, so
    // counting it would move the peak hour from 1 to 12.
    HistoryEntry punctuation = dictation("p", 0, 0, "Terminal");
    punctuation.final = "?!";
    punctuation.createdAt = *IsoDate::parse("2025-05-15T09:00:00Z");

    const auto request = VoiceSample::request({other, late, punctuation}, "Asia/Riyadh", "ar");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->language, "ar");
    EXPECT_EQ(request->timeZone, "Asia/Riyadh");
    EXPECT_EQ(request->samples, (std::vector<std::string> {late.final, other.final}));
    EXPECT_EQ(request->peakDay, "Thursday");
    EXPECT_EQ(request->peakHour, 1);
    EXPECT_EQ(request->topApp, "Mail");
    // "meeting", "notes" and "plan" each occur twice over both texts and "quarterly" once, so it
    // comes last although it appears before "plan".
    EXPECT_EQ(request->topWords, (std::vector<std::string> {"meeting", "notes", "plan", "quarterly"}))
        << "ties keep the order of first appearance, newest dictation first; common words never count";
    // The raw text of "late" has "the" twice and its final text has none, which counts as one
    // correction. "so" was dropped as well but is too short to be a token.
    EXPECT_EQ(request->topCorrected, (std::vector<std::string> {"the"})) << "dropped words count once per dictation";
}

TEST(VoiceSample, TheTopApplicationIsCutToItsFirstCharacters)
{
    const std::string longName = std::string(130, 'a');
    const auto request = VoiceSample::request({dictation("a", 3, 0, longName)}, "UTC", "en");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->topApp, std::string(120, 'a'));

    VoiceSample::Tally tally;
    for (const char* word : {"b", "a", "b", "c", "a"})
        tally.add(word);
    // "b" and "a" both count two, and "b" was added first; "c" with one falls outside the two
    // places.
    EXPECT_EQ(tally.top(2, 120), (std::vector<std::string> {"b", "a"}));
    EXPECT_EQ(VoiceSample::Tally {}.top(10, 120), std::vector<std::string> {});
}

} // namespace
} // namespace zorvi
