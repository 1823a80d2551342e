#include "History/HistoryQuery.h"

#include "History/HistoryEntry.h"
#include "History/HistorySearchText.h"
#include "Text/Unicode.h"

#include <algorithm>

namespace zorvi::HistoryQuery {

bool isSafeId(std::string_view id)
{
    // Only ASCII passes, so bytes and characters count alike.
    if (id.empty() || id.size() > 64)
        return false;
    for (char character : id) {
        bool allowed = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')
            || (character >= '0' && character <= '9') || character == '-';
        if (!allowed)
            return false;
    }
    return true;
}

std::optional<std::string> needle(const std::optional<std::string>& search)
{
    // Trimming only decides whether there is a search at all: a leading blank
    // stays part of the needle and asks for a word that follows a blank.
    if (!search || Unicode::trimWhitespace(*search).empty())
        return std::nullopt;
    return Unicode::nfc(Unicode::lowercased(*search));
}

bool matches(const HistoryEntry& entry, const std::optional<std::string>& search)
{
    const auto composed = needle(search);
    return !composed || HistorySearchText(entry).holds(*composed);
}

std::vector<HistoryEntry> page(const std::vector<HistoryEntry>& entries, std::optional<TimePoint> before, int limit,
    const std::optional<std::string>& search)
{
    std::vector<const HistoryEntry*> all;
    all.reserve(entries.size());
    for (const auto& entry : entries)
        all.push_back(&entry);
    return page(std::move(all), before, limit, search);
}

namespace {

// Newest first, equal dates by id descending, cut to `limit`: only the kept
// ones are put in order. A partial sort is not stable, so entries equal in
// date and id are told apart by where they stood, as a stable sort would keep
// them (a store may hold one id twice after an import or a retry).
std::vector<HistoryEntry> newestFirst(const std::vector<const HistoryEntry*>& entries, int limit)
{
    std::vector<std::size_t> order(entries.size());
    for (std::size_t index = 0; index < order.size(); ++index)
        order[index] = index;
    const auto newer = [&](std::size_t left, std::size_t right) {
        const HistoryEntry& a = *entries[left];
        const HistoryEntry& b = *entries[right];
        if (a.createdAt != b.createdAt)
            return a.createdAt > b.createdAt;
        if (a.id != b.id)
            return a.id > b.id;
        return left < right;
    };
    const auto kept = std::min(entries.size(), static_cast<std::size_t>(limit));
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(kept), order.end(), newer);
    std::vector<HistoryEntry> result;
    result.reserve(kept);
    for (std::size_t index = 0; index < kept; ++index)
        result.push_back(*entries[order[index]]);
    return result;
}

} // namespace

std::vector<HistoryEntry> page(std::vector<const HistoryEntry*> entries, std::optional<TimePoint> before, int limit,
    const std::optional<std::string>& search)
{
    if (limit <= 0)
        return {};
    const auto composed = needle(search);
    std::erase_if(entries, [&](const HistoryEntry* entry) {
        return (before && entry->createdAt >= *before) || (composed && !HistorySearchText(*entry).holds(*composed));
    });
    return newestFirst(entries, limit);
}

std::vector<HistoryEntry> pageAfter(
    std::vector<const HistoryEntry*> entries, const std::optional<HistoryCursor>& after, int limit)
{
    if (limit <= 0)
        return {};
    if (after)
        std::erase_if(entries, [&](const HistoryEntry* entry) {
            return entry->createdAt > after->createdAt
                || (entry->createdAt == after->createdAt && entry->id >= after->id);
        });
    return newestFirst(entries, limit);
}

} // namespace zorvi::HistoryQuery
