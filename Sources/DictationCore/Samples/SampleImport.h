#pragma once

#include "ProfileImport/ImportCurrent.h"

#include <string>

namespace zorvi::Samples {

// The word list of the dictionary import: seven mixed lines (a new name, a
// city, a correction row, a word the sample dictionary holds, a tool, a
// title, an analytics product), then "w1" … "w6" and "Brand 1" … "Brand 122":
// 135 lines, no final line feed.
std::string wordsImportText();
// The reference the preview is checked against: the profile's, with the
// analytics product and "w1" … "w369" added to its words, so that the list
// meets words already known and a dictionary that is almost full.
ImportCurrent wordsImportReference(ImportCurrent current);

// Five snippets as a compact JSON array of {"name", "text"}: two cues the
// sample profile holds, two new ones and one without a name.
std::string snippetsImportText();

} // namespace zorvi::Samples
