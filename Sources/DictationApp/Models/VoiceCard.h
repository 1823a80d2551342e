#pragma once

#include "Insights/InsightsCopy.h"
#include "Insights/InsightsModel.h"
#include "VoiceProfile/VoiceGenerateResult.h"
#include "VoiceProfile/VoiceProfile.h"
#include "Interface/K.h"
#include "Interface/Lang.h"

#include <optional>
#include <string>

namespace zorvi::app {

// What the insights page's "Your voice" tab shows, decided from the record's
// voice state, its placeholder flag and the page model's generation: which of
// six layouts, the ring's fill and texts, the profile's facts, the footnote,
// the make button's title and whether it can be pressed, and the line that
// reports the last failed attempt.
struct VoiceCard {
    enum class Layout { skeleton, locked, invitation, update, profile, hidden };

    Layout layout {Layout::skeleton};
    // The locked and invitation layouts' ring.
    double ringFraction {0};
    InsightsCopy::Ring ring {};
    // The locked layout's line: "750 words to go."
    std::string wordsToGo {};
    // The facts of the profile and update layouts (the update shows the previous profile).
    std::optional<VoiceProfile> profile {};
    // Under the facts: "Made from your stats on this device." and, for a ready
    // profile with a next milestone, when its next update comes.
    std::string foot {};
    // The make button of the invitation and update layouts.
    std::string makeTitle {};
    bool makeEnabled {true};
    // The last attempt's failure, in the invitation and update layouts.
    std::optional<K> problem {};

    static VoiceCard make(
        const InsightsModel& model, bool generating, const std::optional<VoiceGenerateResult>& problem, Lang lang);
    // The line for an attempt's result: none for a made (or dropped) profile.
    static std::optional<K> problemLine(const std::optional<VoiceGenerateResult>& result);
};

} // namespace zorvi::app
