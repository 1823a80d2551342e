#pragma once

#include "Settings/StyleChange.h"
#include "Styles/StyleCategory.h"
#include "Styles/Tone.h"

#include <optional>

namespace zorvi {

struct StyleModel;

// The short set-up of the styles page: an introduction, then one step per
// category where the user picks its tone. It keeps no tones of its own: every
// pick goes into the model it is given and comes back as a change to save.
struct StyleWizard {
    enum class Step { intro = 0, personal = 1, work = 2, email = 3, other = 4 };

    Step step {Step::intro};
    // Ran through its last step or was skipped.
    bool isFinished {false};

    explicit StyleWizard(Step first = Step::intro) : step(first) {}

    // The category a step picks for; none on the introduction.
    static std::optional<StyleCategory> category(Step step);

    // The step's position among the five, from 1.
    int dashes() const { return static_cast<int>(step) + 1; }
    bool canGoBack() const { return step != Step::intro; }
    bool isLast() const { return step == Step::other; }

    // The tone shown as picked: the chosen one, else formal; none on the introduction.
    std::optional<Tone> selected(const StyleModel& model) const;
    // Picks the step's tone; does not move on.
    StyleChange choose(Tone tone, StyleModel& model) const;
    // Moves on; a category left without a tone gets formal. The last step finishes.
    StyleChange next(StyleModel& model);
    void back();
    // Gives formal to every category still without a tone, and finishes.
    StyleChange skip(StyleModel& model);

    bool operator==(const StyleWizard&) const = default;
};

} // namespace zorvi
