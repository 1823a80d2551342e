#pragma once

#include "Settings/ToneSample.h"
#include "Styles/CleanupLevel.h"
#include "Styles/StyleCategory.h"

#include <string_view>
#include <vector>

namespace zorvi {

// The fixed sample texts that the styles page and its wizard show for every
// category and tone, and for every clean-up level.
namespace ToneSamples {

// How a category's samples are drawn.
enum class Shape { chatBubble, workMessage, emailCard, documentLine };

Shape shape(StyleCategory category);
// One sample per tone the category allows, in the order the category offers them.
std::vector<ToneSample> samples(StyleCategory category);
// One Arabic sentence, cleaned up as much as the level does.
std::string_view cleanupSample(CleanupLevel level);

} // namespace ToneSamples

} // namespace zorvi
