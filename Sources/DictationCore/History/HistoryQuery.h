#pragma once

#include "History/HistoryCursor.h"
#include "Support/Clock.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

struct HistoryEntry;

// The lookups every history store shares. Pure; callable from any thread.
namespace HistoryQuery {

// Whether an identifier may become a file name or a path segment: 1 to 64
// characters, each an ASCII letter, an ASCII digit or "-".
bool isSafeId(std::string_view id);

// Whether the entry's delivered, cleaned, raw or transformed text or its
// application holds the search, ignoring case. An absent search, or one of
// blanks only, matches every entry; otherwise the search is used whole,
// blanks included.
bool matches(const HistoryEntry& entry, const std::optional<std::string>& search);
// The search in the form `HistorySearchText` compares (lower-cased and
// composed); none when it matches every entry.
std::optional<std::string> needle(const std::optional<std::string>& search);

// Up to `limit` matching entries created strictly before `before`, newest
// first, equal dates by id descending. A limit of zero or below gives none.
std::vector<HistoryEntry> page(const std::vector<HistoryEntry>& entries, std::optional<TimePoint> before, int limit,
    const std::optional<std::string>& search);
// The same over entries held elsewhere, such as a store's index, without copying them first.
std::vector<HistoryEntry> page(std::vector<const HistoryEntry*> entries, std::optional<TimePoint> before, int limit,
    const std::optional<std::string>& search);
// Up to `limit` entries that follow the cursor in the same order. Entries
// sharing one date are told apart by id, so walking the pages this way never
// skips an entry whose date equals the last one of a page.
std::vector<HistoryEntry> pageAfter(
    std::vector<const HistoryEntry*> entries, const std::optional<HistoryCursor>& after, int limit);

} // namespace HistoryQuery

} // namespace zorvi
