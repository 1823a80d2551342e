#pragma once

#include "Interface/Lang.h"

#include <string>
#include <vector>

namespace zorvi {

// What changed in one version, in display order, in each language. Its JSON
// form has exactly the keys "version", "en" and "ar", all required.
struct WhatsNewEntry {
    std::string version;
    std::vector<std::string> en;
    std::vector<std::string> ar;

    const std::vector<std::string>& lines(Lang lang) const { return lang == Lang::ar ? ar : en; }

    bool operator==(const WhatsNewEntry&) const = default;
};

} // namespace zorvi
