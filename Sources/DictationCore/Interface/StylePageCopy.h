#pragma once

#include "Interface/K.h"
#include "Interface/Lang.h"
#include "Settings/StyleWizard.h"
#include "Styles/CleanupLevel.h"
#include "Styles/StyleCategory.h"
#include "Styles/Tone.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// The texts of the styles page and its wizard, and the small rules of what
// each part shows: the tab and card titles, the application chips with their
// separators, the Move to choices, the wizard's question and its main button.
namespace StylePageCopy {

K tabKey(StyleCategory category);
K toneKey(Tone tone);
K cleanupKey(CleanupLevel level);
K cleanupDescriptionKey(CleanupLevel level);
// Only the light level is marked as the default.
bool isDefaultCleanup(CleanupLevel level);

// An application's name isolated in its own direction, followed by the list
// separator of the language ("," or "،", no space) unless it is the last.
std::string chipText(std::string_view name, bool last, Lang lang);
// The categories an application can move to: all but the one it is shown in, in order.
std::vector<StyleCategory> moveTargets(StyleCategory shown);

// A sign-off snippet's title: its cue between curly quotation marks, isolated.
std::string snippetTitle(std::string_view cue);

// The question of a category step; none on the introduction.
std::optional<K> wizardQuestion(StyleWizard::Step step);
// The main button: "Let's go" on the introduction, "Done" on the last step, else "Next".
K wizardNextKey(StyleWizard::Step step);

} // namespace StylePageCopy

} // namespace zorvi
