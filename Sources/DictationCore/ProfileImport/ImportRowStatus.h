#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// The verdict on one row of an import file. `fresh` is the new row ("new").
enum class ImportRowStatus { fresh, existing, wontFit, invalid };

template <>
inline constexpr auto rawTable<ImportRowStatus> = std::to_array<RawPair<ImportRowStatus>>({
    {ImportRowStatus::fresh, "new"},
    {ImportRowStatus::existing, "existing"},
    {ImportRowStatus::wontFit, "wontFit"},
    {ImportRowStatus::invalid, "invalid"},
});

} // namespace zorvi
