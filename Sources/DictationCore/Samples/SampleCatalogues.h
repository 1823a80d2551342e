#pragma once

#include "Insights/HomeStats.h"
#include "Settings/SpellingPresetLists.h"
#include "Settings/StyleTarget.h"

#include <vector>

namespace zorvi::Samples {

// Today: 34 dictations, 2,140 words, 22 minutes saved; the week's words end with today's.
const HomeStats& sampleStats();

// Five Egyptian presets (also the general list) and five Gulf ones.
const SpellingPresetLists& samplePresets();

// Twelve applications and websites of the style page, three per category, in
// the catalogue's order: "gmail" … "word".
const std::vector<StyleTarget>& sampleTargets();

} // namespace zorvi::Samples
