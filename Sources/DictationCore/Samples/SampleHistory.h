#pragma once

#include "History/HistoryEntry.h"

#include <vector>

namespace zorvi::Samples {

// Seven dictations, newest first ("a" to "g"): an Arabic and an English reply
// of this morning, a cleaned one whose raw form keeps a filler and a
// spelled-out number ("c", its AI edit undone when `undoC`), a long paragraph
// and a numbered list of yesterday, and a cancelled and a failed recording of
// three days before. "e" has a recording but no copy on the service; "f" and
// "g" have neither words nor a copy.
std::vector<HistoryEntry> historyEntries(bool undoC = false);

// The one local dictation behind the insights and share samples: 90 words in
// a chat application, ten minutes before the sample time.
HistoryEntry insightsEntry();

} // namespace zorvi::Samples
