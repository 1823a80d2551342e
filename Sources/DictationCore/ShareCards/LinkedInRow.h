#pragma once

#include "ShareCards/LinkedInVariant.h"

#include <cstdint>
#include <optional>

namespace zorvi {

// Whether the account page offers the certificate for the lifetime word count.
namespace LinkedInRow {

inline constexpr std::int64_t minimumLifetimeWords = 1000;

// The words certificate from 1,000 lifetime words on; nothing below or while unknown.
std::optional<LinkedInVariant> variant(std::optional<std::int64_t> lifetimeWords);

} // namespace LinkedInRow

} // namespace zorvi
