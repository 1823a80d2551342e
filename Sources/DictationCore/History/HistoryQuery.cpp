#include "History/HistoryQuery.h"

#include "History/HistoryEntry.h"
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

bool matches(const HistoryEntry& entry, const std::optional<std::string>& search)
{
    // Trimming only decides whether there is a search at all: a leading blank
    // stays part of the needle and asks for a word that follows a blank.
    if (!search || Unicode::trimWhitespace(*search).empty())
        return true;
    const std::string needle = Unicode::lowercased(*search);
    const std::string* fields[] = {&entry.final, &entry.cleaned, &entry.raw,
        entry.transformOutput ? &*entry.transformOutput : nullptr, entry.appName ? &*entry.appName : nullptr};
    return std::any_of(std::begin(fields), std::end(fields), [&](const std::string* field) {
        return field && Unicode::containsCanonically(Unicode::lowercased(*field), needle);
    });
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

// Newest first, equal dates by id descending, cut to `limit`.
std::vector<HistoryEntry> newestFirst(std::vector<const HistoryEntry*> entries, int limit)
{
    std::stable_sort(entries.begin(), entries.end(), [](const HistoryEntry* left, const HistoryEntry* right) {
        if (left->createdAt != right->createdAt)
            return left->createdAt > right->createdAt;
        return left->id > right->id;
    });
    entries.resize(std::min(entries.size(), static_cast<std::size_t>(limit)));
    std::vector<HistoryEntry> result;
    result.reserve(entries.size());
    for (const HistoryEntry* entry : entries)
        result.push_back(*entry);
    return result;
}

} // namespace

std::vector<HistoryEntry> page(std::vector<const HistoryEntry*> entries, std::optional<TimePoint> before, int limit,
    const std::optional<std::string>& search)
{
    if (limit <= 0)
        return {};
    std::erase_if(entries,
        [&](const HistoryEntry* entry) { return (before && entry->createdAt >= *before) || !matches(*entry, search); });
    return newestFirst(std::move(entries), limit);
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
    return newestFirst(std::move(entries), limit);
}

} // namespace zorvi::HistoryQuery
