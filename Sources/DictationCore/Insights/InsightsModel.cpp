/*
 * Computes the figures of the insights page from the service's record, the local history and the
 * cached voice profile. Speed comes from local entries alone, while fixes, totals, kinds and the
 * heat map come from the record. The record's days are first indexed by day number, and that one
 * index then feeds both the heat map and the streak. The voice state is worked out last, from the
 * word count or, without a record, from the cached profile.
 */
#include "Insights/InsightsModel.h"

#include "History/HistoryEntry.h"
#include "Insights/CivilDay.h"
#include "Support/SaturatingAdd.h"
#include "VoiceProfile/VoiceMilestones.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zorvi {

namespace {

// Words per minute of the newest delivered dictations.
std::optional<std::int64_t> dictationSpeed(const std::vector<HistoryEntry>& local)
{
    // Pointers into the caller's list, so that sorting moves no entries; they are valid only while
    // that list is unchanged.
    std::vector<const HistoryEntry*> sample;
    for (const HistoryEntry& entry : local) {
        if (entry.status == HistoryStatus::done && entry.words > 0)
            sample.push_back(&entry);
    }
    // Equal times fall back to the id, so the same entries are sampled whatever order the history
    // arrives in.
    const auto newestFirst = [](const HistoryEntry* left, const HistoryEntry* right) {
        if (left->createdAt != right->createdAt)
            return left->createdAt > right->createdAt;
        return left->id > right->id;
    };
    // Only the front of the list has to be in order, so a long history is not sorted in full. With
    // fewer entries than the sample size, all of them are taken.
    const std::size_t taken = std::min(sample.size(), InsightsModel::wpmSample);
    std::partial_sort(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(taken), sample.end(), newestFirst);

    std::int64_t words = 0;
    std::int64_t milliseconds = 0;
    for (std::size_t index = 0; index < taken; ++index) {
        const HistoryEntry& entry = *sample[index];
        // An entry without a usable time still takes its place among the newest.
        const std::int64_t time = entry.speechMs && *entry.speechMs > 0 ? *entry.speechMs : entry.durationMs;
        if (time < 1)
            continue;
        // Words and time are added together or not at all; counting the words of an untimed entry
        // would inflate the speed.
        words = saturatingAdd(words, entry.words);
        milliseconds = saturatingAdd(milliseconds, time);
    }
    if (milliseconds < 1)
        return std::nullopt;
    // This is total words over total time, not a mean of the entries' speeds, so long dictations
    // weigh more: 120 words in 48000 ms give 150. Multiplying as doubles keeps a huge word count
    // from overflowing.
    const double speed = std::round(static_cast<double>(words) * 60000 / static_cast<double>(milliseconds));
    if (!(speed >= 1))
        return std::nullopt;
    // The bound is 2 to the power 63, the first double too large for the result type; converting
    // such a value would be undefined, so it is capped.
    return speed >= 9223372036854775808.0 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(speed);
}

// The first usable of the two baselines: the application's, then the service's.
const TypingSpeeds* usableBaseline(const std::optional<TypingSpeeds>& typing, const InsightsResponse& record)
{
    if (typing && typing->isUsable())
        return &*typing;
    if (record.typingSpeeds && record.typingSpeeds->isUsable())
        return &*record.typingSpeeds;
    return nullptr;
}

std::vector<FixRow> fixRows(const InsightsResponse& record)
{
    // Ids the model does not know and counts of zero or less get no row; the rest keep the
    // record's order.
    std::vector<FixRow> rows;
    for (const auto& fix : record.fixes) {
        const auto kind = fromRaw<FixKind>(fix.id);
        if (kind && fix.count > 0)
            rows.push_back({*kind, fix.count});
    }
    return rows;
}

std::vector<KindRow> kindRows(const InsightsResponse& record)
{
    // The first entry of a kind counts.
    std::map<InsightsKind, const InsightsResponse::KindUse*> uses;
    for (const auto& use : record.kinds) {
        if (const auto kind = fromRaw<InsightsKind>(use.kind))
            uses.try_emplace(*kind, &use);
    }
    // Only known kinds compete for the maximum, so words under an unknown kind do not shrink the
    // other fractions.
    std::int64_t maxWords = 0;
    for (const auto& [kind, use] : uses)
        maxWords = std::max(maxWords, use->words);
    std::vector<KindRow> rows;
    // Walking the fixed list gives a row even to a kind the record lacks, with zeros. As an
    // example, 30 e-mail dictations with 600 words, where the largest kind has 1200, give weighted
    // 15 and fraction 0.5.
    for (const InsightsKind kind : allInsightsKinds) {
        const auto found = uses.find(kind);
        const std::int64_t dictations = found == uses.end() ? 0 : found->second->dictations;
        const std::int64_t words = found == uses.end() ? 0 : found->second->words;
        const double weighted = static_cast<double>(dictations) * weight(kind);
        const double fraction = maxWords > 0 ? static_cast<double>(words) / static_cast<double>(maxWords) : 0;
        rows.push_back({kind, weighted, useLevel(weighted), fraction});
    }
    return rows;
}

// Words per day of the record, by day number; a repeated day keeps its larger
// count. Texts that name no day are left out rather than given a date.
std::map<std::int64_t, std::int64_t> dayIndex(const InsightsResponse& record)
{
    std::map<std::int64_t, std::int64_t> index;
    for (const auto& day : record.heatmap) {
        // This test has to come first: the number below is dereferenced without a check.
        if (!CivilDay::isDay(day.day))
            continue;
        auto [found, isNew] = index.try_emplace(*CivilDay::number(day.day), day.words);
        if (!isNew)
            found->second = std::max(found->second, day.words);
    }
    return index;
}

std::int64_t wordsOn(const std::map<std::int64_t, std::int64_t>& index, std::int64_t day)
{
    // A day missing from the index and a day recorded with no words count alike.
    const auto found = index.find(day);
    return found == index.end() ? 0 : found->second;
}

} // namespace

InsightsModel InsightsModel::make(const std::optional<InsightsResponse>& server, const std::vector<HistoryEntry>& local,
    TimePoint now, const std::string& timeZoneId, const std::optional<TypingSpeeds>& typing,
    const std::optional<CachedVoiceProfile>& voice, std::optional<LocalStorageMode> mode, std::string_view language)
{
    // Falling back to the empty record lets the steps below run without asking whether the service
    // answered.
    const InsightsResponse& record = server ? *server : InsightsResponse::empty;
    InsightsModel model;
    model.placeholder = !server;

    model.wpm = dictationSpeed(local);
    if (const TypingSpeeds* baseline = usableBaseline(typing, record); baseline && model.wpm)
        model.topPercent = baseline->topPercent(*model.wpm);

    model.fixes = fixRows(record);
    model.total = record.lifetimeWords;
    model.desktop = record.desktopWords;
    model.thisMonth = record.monthWords;
    model.kinds = kindRows(record);

    // Days as numbers: the heat map runs from the Sunday 52 weeks before this week's.
    const std::int64_t today = CivilDay::number(CivilDay::of(now, timeZoneId)).value_or(0);
    const std::map<std::int64_t, std::int64_t> index = dayIndex(record);
    // If today has weekday 3, Sunday is today - 3 and the map starts at today - 367. The last week
    // then has slots 0 to 3 filled and slots 4 to 6 left absent.
    const std::int64_t sunday = today - *CivilDay::weekday(CivilDay::text(today));
    const std::int64_t start = sunday - 364;
    model.heatmap.resize(heatmapWeeks);
    for (std::size_t week = 0; week < heatmapWeeks; ++week) {
        for (std::size_t weekday = 0; weekday < 7; ++weekday) {
            const std::int64_t day = start + static_cast<std::int64_t>(week * 7 + weekday);
            if (day <= today)
                model.heatmap[week][weekday] = heatBand(wordsOn(index, day));
        }
    }

    // The run of days with words that ends today, or yesterday while today has none yet.
    std::int64_t streak = 0;
    if (!index.empty()) {
        // With words yesterday and the day before but none today, counting starts at yesterday and
        // gives 2, so a streak is not lost before the day's first dictation.
        std::int64_t cursor = wordsOn(index, today) > 0 ? today : today - 1;
        while (cursor >= start && wordsOn(index, cursor) >= 1) {
            ++streak;
            --cursor;
        }
        // A run that fills the whole heat map may go back further than it shows.
        if (streak > 0 && cursor < start)
            streak = std::max(streak, record.streak.current);
    }
    model.streak = streak;
    // The record may be behind the days just counted: a stored longest of 5 with a counted run of
    // 7 gives 7.
    model.longest = std::max(record.streak.longest, streak);

    // Without a record, the cached profile's milestone stands for the word count, and 0 when there
    // is no profile either.
    const std::int64_t voiceWords = server ? record.desktopWords : voice ? voice->milestone : 0;
    model.voice = VoiceMilestones::state(voiceWords, voice, mode, language);
    if (std::holds_alternative<VoiceReady>(model.voice)) {
        if (const auto next = VoiceMilestones::next(voiceWords))
            model.nextVoiceUpdateIn = *next - voiceWords;
    }
    return model;
}

std::vector<std::string> InsightsModel::malformedDays(const InsightsResponse& record)
{
    // Uses the same test as the day index, so it returns just the texts the heat map left out,
    // repeats included.
    std::vector<std::string> malformed;
    for (const auto& day : record.heatmap) {
        if (!CivilDay::isDay(day.day))
            malformed.push_back(day.day);
    }
    return malformed;
}

} // namespace zorvi
