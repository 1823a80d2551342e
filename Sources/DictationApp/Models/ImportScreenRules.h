#pragma once

#include "SettingsStore/SettingsStore.h"

#include <algorithm>
#include <cstddef>

namespace zorvi::app {

// What the import preview shows of an open import screen, and when its import button works.
namespace ImportScreenRules {

// The table shows at most the first rows of the file.
inline constexpr std::size_t tableRows = 8;

inline std::size_t shownRows(const ImportPreview& preview)
{
    return std::min(preview.rows.size(), tableRows);
}

// Held while an upload runs, and with nothing new to import.
inline bool canImport(const SettingsStore::ImportScreen& screen)
{
    return !screen.importing && screen.preview.newCount > 0;
}

} // namespace ImportScreenRules

} // namespace zorvi::app
