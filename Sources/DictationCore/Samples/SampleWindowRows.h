#pragma once

#include "Character/CharacterManifest.h"
#include "Indicator/IndicatorState.h"
#include "IndicatorPlacement/IndicatorFrame.h"
#include "Interface/Lang.h"
#include "SettingsStore/SheetForm.h"
#include "ViewChanges/ViewChangesState.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zorvi::Samples {

// A View Changes window of the samples: its name, its width in points and its state.
struct ViewChangesRow {
    std::string name;
    int width;
    ViewChangesState state;
};
// "changes-columns" … "changes-failed", in the order they are drawn.
std::vector<ViewChangesRow> viewChangesStates();

// An account-deletion sheet of the samples: the setup of the form after it was reset.
struct DeleteSheetRow {
    std::string name;
    std::function<void(SheetForm&, Lang)> setup;
};
// "delete-typing", "delete-confirmed", "delete-closefailed".
std::vector<DeleteSheetRow> deleteSheetStates();

// The transforms the indicator offers: the five built-in ones named in the
// language, then the custom "t1" of the sample profile.
std::vector<std::pair<std::string, std::string>> sampleTransformOptions(Lang lang);

// How many steps of 1/60 s after the first frame reach `seconds` (the steps
// add up in double precision, as the animation's clock does).
int characterSteps(double seconds);

// The character's frame after `seconds` in the state at the voice level,
// stepped at 60 frames a second from the epoch: the same frame on every run.
IndicatorFrame characterFrame(
    const CharacterManifest& manifest, const IndicatorState& state, float level, double seconds);

} // namespace zorvi::Samples
