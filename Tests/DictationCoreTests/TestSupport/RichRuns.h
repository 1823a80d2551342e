/*
 * Builds a RichRun from its text, plain and without a link unless the caller asks otherwise.
 */
#pragma once

#include "Styles/RichRun.h"

#include <optional>
#include <string>

namespace zorvi::fixtures {

inline RichRun richRun(
    std::string text, bool bold = false, bool italic = false, std::optional<std::string> link = std::nullopt)
{
    return {std::move(text), bold, italic, std::move(link)};
}

} // namespace zorvi::fixtures
