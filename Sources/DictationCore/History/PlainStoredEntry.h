#pragma once

#include "History/HistoryEntry.h"
#include "History/HistoryEntryView.h"

#include <optional>
#include <string_view>

namespace zorvi::PlainStoredEntry {

// The entry of a stored form exactly as `HistoryEntry::encode` writes it for
// an everyday dictation: compact, members in order of key, texts of valid
// UTF-8 without escapes, counts as whole numbers, the date in milliseconds
// without an exponent. Read in one pass without a parser, as opening a large
// history reads one per entry. Nothing for any other text, even a valid one
// (an escape, a space, a null, an unknown member): the parser decides those.
std::optional<HistoryEntry> decode(std::string_view json);
// The same entry as views into `json`, for packing it without a copy of each text.
std::optional<HistoryEntryView> read(std::string_view json);

} // namespace zorvi::PlainStoredEntry
