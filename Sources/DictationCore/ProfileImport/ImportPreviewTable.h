#pragma once

#include "ProfileImport/ImportPreview.h"

#include <algorithm>
#include <cstddef>

namespace zorvi {

// What the import preview shows of a file, and when its import button works.
namespace ImportPreviewTable {

// The table shows at most the first rows of the file.
inline constexpr std::size_t tableRows = 8;

inline std::size_t shownRows(const ImportPreview& preview)
{
    return std::min(preview.rows.size(), tableRows);
}

// Held while an upload runs, and with nothing new to import.
inline bool canImport(const ImportPreview& preview, bool importing)
{
    return !importing && preview.newCount > 0;
}

} // namespace ImportPreviewTable

} // namespace zorvi
