#pragma once

#include "History/LocalStorageMode.h"

#include <optional>

namespace zorvi {

// The confirmation asked before the local history storage mode changes.
enum class LocalStorageConfirm { enableAutoDelete, deleteAllData };

namespace LocalStorageConfirms {

// None for an unchanged mode and for `store`; the target mode decides otherwise.
std::optional<LocalStorageConfirm> needed(std::optional<LocalStorageMode> from, LocalStorageMode to);

} // namespace LocalStorageConfirms

} // namespace zorvi
