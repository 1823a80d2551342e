#pragma once

namespace zorvi {

// What opening a history store found.
enum class HistoryOpenResult {
    opened, // opened as it was, or created empty
    reset, // unreadable: set aside and replaced by an empty store
};

} // namespace zorvi
