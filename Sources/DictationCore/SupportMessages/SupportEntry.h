#pragma once

#include "SupportMessages/SupportKind.h"

namespace zorvi {

// The two places in the settings that open the support sheet.
enum class SupportEntry {
    shareFeedback,
    talkToSupport,
};

constexpr SupportKind kindOf(SupportEntry entry)
{
    return entry == SupportEntry::shareFeedback ? SupportKind::feedback : SupportKind::support;
}

} // namespace zorvi
