#pragma once

#include "History/HistoryEntry.h"

#include <string>
#include <string_view>

namespace zorvi::PackedHistoryEntry {

// An entry in the form a large history keeps in memory: its members one after
// another, each text behind its length, many entries in one buffer. About a
// third of the entry's own size, and read back without parsing. It only ever
// holds what `append` wrote in this process: it is never stored or sent.
void append(const HistoryEntry& entry, std::string& into);
// The entry whose packed form `packed` holds, exactly as `append` wrote it.
HistoryEntry unpack(std::string_view packed);

} // namespace zorvi::PackedHistoryEntry
