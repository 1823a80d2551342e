#pragma once

#include "History/HistoryEntry.h"
#include "History/HistoryEntryView.h"

#include <string>
#include <string_view>

namespace zorvi::PackedHistoryEntry {

// An entry in the form a large history keeps in memory: its members one after
// another, each text behind its length, counts in as few bytes as they need,
// a text equal to the one before it (a cleaned text left as it was heard, a
// final text left as it was cleaned) by a mark alone, many entries in one
// buffer. Well under half the entry's own size, and read back without
// parsing. It only ever holds what `append` wrote in this process: it is never
// stored or sent.
void append(const HistoryEntryView& entry, std::string& into);
void append(const HistoryEntry& entry, std::string& into);
// The entry whose packed form `packed` holds, exactly as `append` wrote it.
HistoryEntry unpack(std::string_view packed);
// Its id and date without the rest: a view into `packed`, which comes first.
std::string_view id(std::string_view packed);
TimePoint createdAt(std::string_view packed);

} // namespace zorvi::PackedHistoryEntry
