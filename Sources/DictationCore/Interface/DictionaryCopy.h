#pragma once

#include "Interface/Lang.h"
#include "Profile/ImportKind.h"
#include "ProfileImport/ImportTarget.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace zorvi {

// The counted texts of the dictionary list and of the import preview. Counts
// are written with Latin digits and en_US grouping in both languages; in
// Arabic every count, and the file name, is isolated so it keeps its own direction.
namespace DictionaryCopy {

// How often a row was used.
std::string uses(std::int64_t count, Lang lang);
// The preview's import button, with the number of new rows.
std::string importItems(std::int64_t count, Lang lang);
std::string newCount(std::int64_t count, Lang lang);
std::string existingCount(std::int64_t count, Lang lang);
// Rows that do not fit, naming the list that is full.
std::string wontFit(std::int64_t count, const std::set<ImportTarget>& full, Lang lang);
std::string invalidCount(std::int64_t count, Lang lang);
std::string fileLine(std::string_view name, std::int64_t rows, Lang lang);
// The line under the preview table: how many of the rows it shows, and what a file of the kind holds.
std::string footer(std::int64_t shown, std::int64_t total, ImportKind kind, Lang lang);
// The toast after an upload, with the number the service added.
std::string imported(std::int64_t count, Lang lang);

} // namespace DictionaryCopy

} // namespace zorvi
