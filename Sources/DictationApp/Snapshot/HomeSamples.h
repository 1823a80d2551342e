#pragma once

#include "History/HistoryEntry.h"
#include "Insights/HomeStats.h"
#include "Interface/Lang.h"

#include <vector>

namespace zorvi {
class SettingsStore;
}

namespace zorvi::app {

// The home page's sample history and figures.
namespace HomeSamples {

// Seven entries, newest first: Arabic and English dictations, a cleaned one
// whose AI edit may be undone ("c"), a long paragraph, a numbered list, a
// cancelled and a failed recording.
std::vector<HistoryEntry> historyEntries(bool undoC);
HomeStats stats();
// The sample profile (none for a new user).
void loadProfile(SettingsStore& store, Lang lang, bool newUser);

} // namespace HomeSamples

} // namespace zorvi::app
