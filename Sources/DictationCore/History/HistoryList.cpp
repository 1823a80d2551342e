/*
 * Turns local entries and service rows into the list a history page shows: merged, sorted newest
 * first, split into day sections, each row with its text, paragraphs and allowed actions. `build`
 * makes the full list once. `filtered` derives a new list from it, regrouping the rows that match
 * but keeping the full set, so a further query starts from everything again. Grouping relies on
 * rows being sorted already, and on the calendar, current time and language being set on the list
 * before it runs.
 */
#include "History/HistoryList.h"

#include "History/HistoryPolicy.h"
#include "Text/BidiText.h"
#include "Text/Unicode.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <unicode/uchar.h>
#include <unordered_map>
#include <unordered_set>

namespace zorvi {

namespace {

constexpr std::array<std::string_view, 7> englishWeekdays {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 7> arabicWeekdays {
    "الأحد", "الاثنين", "الثلاثاء", "الأربعاء", "الخميس", "الجمعة", "السبت"};
constexpr std::array<std::string_view, 12> englishMonths {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> arabicMonths {
    "يناير", "فبراير", "مارس", "أبريل", "مايو", "يونيو", "يوليو", "أغسطس", "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"};

// The Arabic stretching character, which only lengthens a word on screen; `fold` drops it so that
// stretched and plain spellings match.
constexpr char32_t tatweel = U'\u0640';
// Normalising one long run of combining marks costs quadratic time, so long
// texts are folded in chunks; the marks are dropped anyway.
constexpr std::size_t foldChunk = 4096;

// The text the AI made: a non-empty transform output, else the final text.
const std::string& aiText(const HistoryEntry& entry)
{
    return entry.pasted();
}

// An entry on its way to becoming a row, with where it came from and whether the service can still
// supply its recording.
struct Candidate {
    HistoryEntry entry;
    HistoryRowSource source;
    bool serverAudio;
};

std::vector<HistorySection> grouped(const std::vector<HistoryRow>& rows, const HistoryList& list)
{
    std::vector<HistorySection> sections;
    // Only the last section is compared, so rows of one day must be adjacent; unsorted rows would
    // give the same day several sections. A section is never empty, which makes `front` valid.
    for (const HistoryRow& row : rows) {
        if (sections.empty()
            || !list.calendar.isSameDay(sections.back().rows.front().entry.createdAt, row.entry.createdAt))
            sections.push_back(HistorySection {
                HistoryList::sectionTitle(row.entry.createdAt, list.now, list.calendar, list.arabic), {}});
        sections.back().rows.push_back(row);
    }
    return sections;
}

HistoryRow rowOf(Candidate candidate, const HistoryList& list, bool canFlag)
{
    HistoryRow row;
    row.id = candidate.entry.id;
    row.source = candidate.source;
    row.time = HistoryList::time(candidate.entry.createdAt, list.calendar);
    const HistoryEntry& entry = candidate.entry;
    // The raw text is shown only where undoing changes something: a local entry marked as undone,
    // whose raw text is present and differs from the AI's.
    if (candidate.source == HistoryRowSource::local && entry.aiEditUndone && !entry.raw.empty()
        && entry.raw != aiText(entry)) {
        row.text = entry.raw;
        row.showsOriginal = true;
    } else if (entry.transformOutput && !entry.transformOutput->empty()) {
        row.text = *entry.transformOutput;
    } else {
        // An entry without a final text still shows what was dictated.
        row.text = entry.final.empty() ? entry.raw : entry.final;
    }
    row.paragraphs = HistoryList::paragraphs(row.text);
    row.actions = HistoryList::actions(entry, candidate.source, candidate.serverAudio, list.now, canFlag);
    row.serverAudio = candidate.serverAudio;
    // Moved last, because `entry` refers into the candidate and the lines above read it.
    row.entry = std::move(candidate.entry);
    return row;
}

} // namespace

HistoryList HistoryList::build(const std::vector<HistoryEntry>& local, const std::vector<ServerHistoryRow>& server,
    TimePoint now, const HistoryCalendar& calendar, bool arabic, std::optional<LocalStorageMode> mode, bool canFlag)
{
    HistoryList list;
    list.calendar = calendar;
    list.now = now;
    list.arabic = arabic;
    // Local entries are left out as well, not just the service's. A mode not yet known does not
    // match and builds the list as usual.
    if (mode == LocalStorageMode::never) {
        list.state = HistoryListState::disabled;
        return list;
    }
    // Lets a local entry offer the service's recording of its uploaded copy, even though that copy
    // gets no row of its own.
    std::unordered_map<std::string, bool> serverAudio;
    for (const ServerHistoryRow& row : server)
        serverAudio.emplace(row.id, row.audioAvailable(now));
    // Holds both ids of each local entry, so a service row matching either is taken as the same
    // dictation. A local entry "a" with server id "s1" keeps out service rows "a" and "s1".
    std::unordered_set<std::string> known;
    for (const HistoryEntry& entry : local) {
        known.insert(entry.id);
        if (entry.serverId)
            known.insert(*entry.serverId);
    }
    std::vector<Candidate> candidates;
    for (const HistoryEntry& entry : local) {
        auto audio = entry.serverId ? serverAudio.find(*entry.serverId) : serverAudio.end();
        candidates.push_back(Candidate {entry, HistoryRowSource::local, audio != serverAudio.end() && audio->second});
    }
    for (const ServerHistoryRow& row : server)
        if (!known.contains(row.id))
            candidates.push_back(Candidate {row.entry(), HistoryRowSource::server, row.audioAvailable(now)});
    // Equal dates fall back to the id, descending, so the order is the same on each build and
    // agrees with the history's own order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& left, const Candidate& right) {
        if (left.entry.createdAt != right.entry.createdAt)
            return left.entry.createdAt > right.entry.createdAt;
        return left.entry.id > right.entry.id;
    });
    // The newest finished dictation, which need not be the top row: with a cancelled entry at
    // 10:05 and a finished one at 10:00, the latter is marked. With none finished, no row is.
    auto newest = std::find_if(candidates.begin(), candidates.end(),
        [](const Candidate& candidate) { return candidate.entry.status == HistoryStatus::done; });
    const std::optional<std::string> newestId
        = newest == candidates.end() ? std::nullopt : std::optional(newest->entry.id);
    for (Candidate& candidate : candidates) {
        HistoryRow row = rowOf(std::move(candidate), list, canFlag);
        row.isNewest = row.id == newestId;
        list.all.push_back(std::move(row));
    }
    list.sections = grouped(list.all, list);
    list.state = list.all.empty() ? HistoryListState::empty : HistoryListState::rows;
    return list;
}

// Reads the sections, so on a filtered list this gives only the rows that matched, while `all`
// still holds the rest.
std::vector<HistoryRow> HistoryList::rows() const
{
    std::vector<HistoryRow> rows;
    for (const HistorySection& section : sections)
        rows.insert(rows.end(), section.rows.begin(), section.rows.end());
    return rows;
}

HistoryList HistoryList::filtered(std::string_view query) const
{
    if (state == HistoryListState::disabled)
        return *this;
    HistoryList result;
    result.all = all;
    result.calendar = calendar;
    result.now = now;
    result.arabic = arabic;
    result.query = std::string(query);
    // Folded exactly as the texts are, or the two could not match. A query of blanks trims to
    // nothing and lets each row through.
    const std::string needle = Unicode::trimWhitespaceAndNewlines(fold(query));
    std::vector<HistoryRow> passed;
    for (const HistoryRow& row : all) {
        const HistoryEntry& entry = row.entry;
        // The texts from earlier stages are searched too, so a row can match on a word that its
        // shown text no longer contains.
        const bool matches = needle.empty() || fold(aiText(entry)).find(needle) != std::string::npos
            || fold(entry.final).find(needle) != std::string::npos
            || fold(entry.cleaned).find(needle) != std::string::npos
            || fold(entry.raw).find(needle) != std::string::npos;
        if (matches)
            passed.push_back(row);
    }
    result.sections = grouped(passed, result);
    // Having no history at all is told apart from a query that matched nothing.
    result.state = all.empty() ? HistoryListState::empty
        : passed.empty()       ? HistoryListState::noMatches
                               : HistoryListState::rows;
    return result;
}

std::string HistoryList::fold(std::string_view text)
{
    const std::u32string scalars = Unicode::scalars(text);
    std::u32string kept;
    // 10,000 scalars are handled as 4096, 4096 and 1808. A chunk may begin with a mark cut off
    // from its letter, which does no harm since marks are dropped on either side.
    for (std::size_t start = 0; start < scalars.size(); start += foldChunk) {
        const std::string chunk = Unicode::nfd(Unicode::fromScalars(
            std::u32string_view(scalars).substr(start, std::min(foldChunk, scalars.size() - start))));
        // Decomposing first splits an accented letter into base and mark, so dropping the marks
        // leaves the base: "Café" becomes "cafe" once lowercased.
        for (char32_t scalar : Unicode::scalars(chunk))
            if (scalar != tatweel && u_charType(static_cast<UChar32>(scalar)) != U_NON_SPACING_MARK)
                kept.push_back(scalar);
    }
    return Unicode::lowercased(Unicode::fromScalars(kept));
}

std::set<RowAction> HistoryList::actions(
    const HistoryEntry& entry, HistoryRowSource source, bool serverAudio, TimePoint now, bool canFlag)
{
    const bool local = source == HistoryRowSource::local;
    // An entry exactly as old as the retention period still counts as within it.
    const bool inWindow = Seconds(now - entry.createdAt) <= HistoryPolicy::audioRetention;
    const bool done = entry.status == HistoryStatus::done;
    const bool localAudio = local && entry.audioFile.has_value();
    // Deleting is offered for each row, whatever its status or source.
    std::set<RowAction> actions {RowAction::deleteEntry};
    if (inWindow && (localAudio || serverAudio)) {
        actions.insert(RowAction::play);
        actions.insert(RowAction::extractAudio);
    }
    if (done)
        actions.insert(RowAction::copy);
    if (done && canFlag && entry.serverId)
        actions.insert(RowAction::flag);
    // One of the two, never both: the flag says which state the entry is in. Nothing is offered
    // when the raw text equals the AI's, as switching would change nothing.
    if (done && local && !entry.raw.empty() && entry.raw != aiText(entry))
        actions.insert(entry.aiEditUndone ? RowAction::redoAIEdit : RowAction::undoAIEdit);
    // Needs the recording on this device; one held only by the service can be played but not
    // retried. Recordings shorter than the minimum are left out.
    if (localAudio && inWindow && (done || entry.status == HistoryStatus::failed)
        && entry.durationMs >= HistoryPolicy::minRetryMs)
        actions.insert(RowAction::retry);
    // A cancelled entry gets this in place of a retry, with no minimum length.
    if (localAudio && inWindow && entry.status == HistoryStatus::cancelled)
        actions.insert(RowAction::recover);
    return actions;
}

std::string HistoryList::sectionTitle(TimePoint date, TimePoint now, const HistoryCalendar& calendar, bool arabic)
{
    if (calendar.isSameDay(date, now))
        return arabic ? "اليوم" : "Today";
    if (calendar.isSameDay(date, calendar.addingDays(now, -1)))
        return arabic ? "أمس" : "Yesterday";
    const HistoryCalendar::Fields day = calendar.fields(date);
    const auto& weekdays = arabic ? arabicWeekdays : englishWeekdays;
    const auto& months = arabic ? arabicMonths : englishMonths;
    // Weekdays and months count from 1, with Sunday as weekday 1, hence the subtraction: weekday
    // 1, day 5, month 3 gives "Sunday 5 Mar". A value outside the table makes `at` throw.
    std::string title = std::string(weekdays.at(static_cast<std::size_t>(day.weekday - 1))) + " "
        + std::to_string(day.day) + " " + std::string(months.at(static_cast<std::size_t>(day.month - 1)));
    // The year appears only when it differs from the current one.
    if (day.year != calendar.fields(now).year) {
        title += ' ';
        title += std::to_string(day.year);
    }
    return title;
}

std::string HistoryList::time(TimePoint date, const HistoryCalendar& calendar)
{
    const HistoryCalendar::Fields fields = calendar.fields(date);
    char label[8];
    std::snprintf(label, sizeof label, "%02d:%02d", fields.hour, fields.minute);
    return label;
}

std::vector<HistoryParagraph> HistoryList::paragraphs(std::string_view text)
{
    std::vector<HistoryParagraph> paragraphs;
    std::string unified;
    // Drops the carriage return of a "\r\n" pair so that one split on "\n" serves both line
    // endings; a lone "\r" is kept as text.
    for (std::size_t at = 0; at < text.size(); ++at)
        if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n'))
            unified.push_back(text[at]);
    std::size_t start = 0;
    // "a\r\n\nb" becomes "a\n\nb" and is cut into "a", an empty line and "b"; the empty one is
    // skipped below. The loop ends because `start` moves one past the end after the last line.
    while (start <= unified.size()) {
        std::size_t end = unified.find('\n', start);
        if (end == std::string::npos)
            end = unified.size();
        const std::string_view line = std::string_view(unified).substr(start, end - start);
        // Blank lines only separate paragraphs. A kept line retains its own leading and trailing
        // spaces, and its direction is worked out separately, so Arabic and English paragraphs can
        // be mixed in one text.
        if (line.find_first_not_of(" \t") != std::string_view::npos)
            paragraphs.push_back(HistoryParagraph {std::string(line), BidiText::naturalDirection(line)});
        start = end + 1;
    }
    return paragraphs;
}

} // namespace zorvi
