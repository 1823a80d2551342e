/*
 * Builds the request for a voice profile from the history. Finished entries with text are ordered
 * newest first; one pass picks samples within the limits and notes each entry's word count, and a
 * second gathers weekday, hour, application and word totals from all of these entries, not just
 * the samples. One tally ranks the delivered words, the other the raw words missing from the
 * delivered text.
 */
#include "VoiceProfile/VoiceSample.h"

#include "History/HistoryCalendar.h"
#include "History/HistoryEntry.h"
#include "Support/SaturatingAdd.h"
#include "Text/BidiText.h"
#include "Text/Unicode.h"

#include <algorithm>
#include <array>
#include <unicode/uchar.h>
#include <unordered_set>

namespace zorvi {

namespace {

// The first `count` grapheme clusters of the text.
std::string leadingCharacters(std::string_view text, std::size_t count)
{
    std::size_t taken = 0;
    std::size_t bytes = 0;
    // The clusters follow one another from the start, so their summed sizes give the byte offset
    // of the cut, which then never falls inside a cluster. Returning false ends the walk.
    Unicode::walkGraphemes(text, Unicode::Walk::fromStart, [&](std::string_view cluster) {
        if (taken == count)
            return false;
        ++taken;
        bytes += cluster.size();
        return true;
    });
    return std::string(text.substr(0, bytes));
}

// Whether the text has at most `count` grapheme clusters, looking no further than needed.
bool hasAtMostCharacters(std::string_view text, std::size_t count)
{
    // A cluster takes at least one byte, so a text of no more than `count` bytes fits without a
    // walk.
    if (text.size() <= count)
        return true;
    std::size_t seen = 0;
    Unicode::walkGraphemes(text, Unicode::Walk::fromStart, [&](std::string_view) { return ++seen <= count; });
    return seen <= count;
}

bool isWordScalar(char32_t scalar)
{
    // Marks count as part of a word, so an Arabic word written with vowel signs is not split at
    // each sign.
    return (U_GET_GC_MASK(static_cast<UChar32>(scalar)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK)) != 0;
}

constexpr std::array<std::string_view, 7> weekdayNames {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The first position holding the highest total.
template <typename Totals> std::size_t firstHighest(const Totals& totals)
{
    // max_element keeps the first of equal maxima, so totals that are all zero give index 0. Empty
    // totals have no valid index, hence the check on `apps` before the call in request.
    return static_cast<std::size_t>(std::max_element(totals.begin(), totals.end()) - totals.begin());
}

} // namespace

void VoiceSample::Tally::add(const std::string& word)
{
    // A word enters `order` just when `counts` gains it, so `top` can look up each ordered word
    // with `at`.
    auto [found, isNew] = counts.try_emplace(word, 0);
    if (isNew)
        order.push_back(word);
    found->second = saturatingAdd(found->second, 1);
}

std::vector<std::string> VoiceSample::Tally::top(std::size_t count, std::size_t maxLength) const
{
    std::vector<const std::string*> ranked;
    ranked.reserve(order.size());
    for (const std::string& word : order)
        ranked.push_back(&word);
    // `ranked` starts in order of first appearance, and a stable sort keeps that order among equal
    // counts.
    std::stable_sort(ranked.begin(), ranked.end(),
        [this](const std::string* left, const std::string* right) { return counts.at(*left) > counts.at(*right); });
    std::vector<std::string> words;
    for (std::size_t index = 0; index < ranked.size() && index < count; ++index)
        words.push_back(leadingCharacters(*ranked[index], maxLength));
    return words;
}

bool VoiceSample::isCommon(std::string_view word)
{
    static const std::unordered_set<std::string_view> common {"the", "and", "you", "that", "this", "for", "with",
        "have", "are", "was", "but", "not", "can", "will", "just", "your", "our", "from", "they", "what", "about",
        "like", "then", "there", "when", "would", "could", "should", "been", "into", "also", "some", "them", "than",
        "more", "all", "she", "his", "her", "him", "its", "who", "how", "out", "get", "got", "اللي", "على", "عشان",
        "علشان", "انا", "أنا", "انت", "إنت", "إنتي", "انتي", "احنا", "إحنا", "هما", "كان", "كانت", "مش", "بس", "لما",
        "لو", "ده", "دي", "دا", "كده", "كدا", "عن", "إلى", "الى", "مع", "هو", "هي", "ايه", "إيه", "يعني", "من", "في"};
    return common.contains(word);
}

std::vector<std::string> VoiceSample::tokens(std::string_view text)
{
    std::vector<std::string> found;
    std::size_t runStart = 0;
    std::size_t runEnd = 0;
    std::size_t counted = 0;
    const auto endRun = [&] {
        if (counted > 2)
            found.push_back(Unicode::lowercased(text.substr(runStart, runEnd - runStart)));
        counted = 0;
    };
    Unicode::walkScalars(text, [&](char32_t scalar, std::size_t begin, std::size_t end) {
        if (isWordScalar(scalar)) {
            if (counted == 0)
                runStart = begin;
            runEnd = end;
            ++counted;
        } else {
            endRun();
        }
        return true;
    });
    // A run that reaches the end of the text has no separator after it to close it.
    endRun();
    return found;
}

std::optional<VoiceProfileRequest> VoiceSample::request(
    const std::vector<HistoryEntry>& entries, const std::string& timeZoneId, std::string_view language)
{
    std::vector<const HistoryEntry*> kept;
    for (const HistoryEntry& entry : entries) {
        if (entry.status == HistoryStatus::done && !Unicode::trimWhitespaceAndNewlines(entry.final).empty())
            kept.push_back(&entry);
    }
    // The id settles equal creation times, so with distinct ids the samples do not depend on the
    // order in which the entries came.
    std::sort(kept.begin(), kept.end(), [](const HistoryEntry* left, const HistoryEntry* right) {
        if (left->createdAt != right->createdAt)
            return left->createdAt > right->createdAt;
        return left->id > right->id;
    });

    std::vector<std::int64_t> words;
    words.reserve(kept.size());
    VoiceProfileRequest request;
    std::int64_t budget = maxWords;
    for (const HistoryEntry* entry : kept) {
        // Stored for every kept entry, sampled or not, so that `words[index]` below belongs to
        // `kept[index]`.
        words.push_back(BidiText::wordCount(entry->final));
        // A dictation that does not fit is skipped: a later, shorter one may still fill the budget.
        if (request.samples.size() < maxEntries && words.back() >= 1 && words.back() <= budget
            && hasAtMostCharacters(entry->final, maxSampleChars)) {
            // With 6000 words to spend, entries of 5000, 1500 and 800 words give the first and the
            // third as samples and leave 200.
            request.samples.push_back(entry->final);
            budget -= words.back();
        }
    }
    if (request.samples.empty())
        return std::nullopt;

    const HistoryCalendar calendar {timeZoneId};
    std::array<std::int64_t, 7> perWeekday {};
    std::array<std::int64_t, 24> perHour {};
    std::vector<std::string> apps;
    std::vector<std::int64_t> appWords;
    Tally tally;
    Tally corrected;
    for (std::size_t index = 0; index < kept.size(); ++index) {
        const HistoryEntry& entry = *kept[index];
        const std::int64_t w = words[index];
        const HistoryCalendar::Fields fields = calendar.fields(entry.createdAt);
        // Weekday 1 lands in slot 0, which `weekdayNames` calls Sunday. A value outside 1 to 7 is
        // left out of the totals, as it would index past the array.
        if (fields.weekday >= 1 && fields.weekday <= 7)
            perWeekday[fields.weekday - 1] = saturatingAdd(perWeekday[fields.weekday - 1], w);
        if (fields.hour >= 0 && fields.hour < 24)
            perHour[fields.hour] = saturatingAdd(perHour[fields.hour], w);
        if (entry.appName && !entry.appName->empty()) {
            const auto app = std::find(apps.begin(), apps.end(), *entry.appName);
            if (app == apps.end()) {
                apps.push_back(*entry.appName);
                appWords.push_back(w);
            } else {
                auto& total = appWords[static_cast<std::size_t>(app - apps.begin())];
                total = saturatingAdd(total, w);
            }
        }
        const std::vector<std::string> delivered = tokens(entry.final);
        for (const std::string& token : delivered) {
            if (!isCommon(token))
                tally.add(token);
        }
        // A word the clean-up dropped or changed counts once per dictation, common or not.
        std::unordered_set<std::string> seen(delivered.begin(), delivered.end());
        for (const std::string& token : tokens(entry.raw)) {
            // The insertion succeeds just for a token neither delivered nor met earlier in this
            // entry: raw "teh report teh" against final "the report" adds "teh" once.
            if (seen.insert(token).second)
                corrected.add(token);
        }
    }

    request.language = std::string(language);
    request.timeZone = timeZoneId;
    request.peakDay = std::string(weekdayNames[firstHighest(perWeekday)]);
    request.peakHour = static_cast<std::int64_t>(firstHighest(perHour));
    if (!apps.empty())
        request.topApp = leadingCharacters(apps[firstHighest(appWords)], maxLabel);
    request.topWords = tally.top(maxTopWords, maxLabel);
    request.topCorrected = corrected.top(maxTopWords, maxLabel);
    return request;
}

} // namespace zorvi
