#pragma once

#include <type_traits>

namespace zorvi {

// The history store acts on no backend failure: a failed read counts as
// nothing found, a failed write or delete leaves the store as it was.
template <typename Work> void ignoringFailures(Work work)
{
    try {
        work();
    } catch (...) {
    }
}

// The work's value, or an empty one when it fails.
template <typename Work> std::invoke_result_t<Work&> emptyOnFailure(Work work)
{
    try {
        return work();
    } catch (...) {
        return {};
    }
}

} // namespace zorvi
