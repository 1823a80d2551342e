#pragma once

#include "Interface/Lang.h"

#include <string>
#include <vector>

namespace zorvi::QuietSpeakingGuide {

// One tip of the guide to dictating near other people.
struct Step {
    std::string title;
    std::string line;

    bool operator==(const Step&) const = default;
};

std::string title(Lang lang);
std::string intro(Lang lang);
// The four tips, in order.
std::vector<Step> steps(Lang lang);

} // namespace zorvi::QuietSpeakingGuide
