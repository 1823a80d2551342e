/*
 * Picks the confirmation for a change of the storage mode from the target mode, after ruling out a
 * change to the same mode.
 */
#include "SettingsStore/LocalStorageConfirm.h"

namespace zorvi::LocalStorageConfirms {

std::optional<LocalStorageConfirm> needed(std::optional<LocalStorageMode> from, LocalStorageMode to)
{
    // An empty `from` equals no mode, so `day` and `never` still ask when the current mode is
    // unknown.
    if (from == to)
        return std::nullopt;
    switch (to) {
    case LocalStorageMode::store:
        return std::nullopt;
    case LocalStorageMode::day:
        return LocalStorageConfirm::enableAutoDelete;
    case LocalStorageMode::never:
        return LocalStorageConfirm::deleteAllData;
    }
    return std::nullopt;
}

} // namespace zorvi::LocalStorageConfirms
