/*
 * Turns the voice part of the insights model into a card ready to draw, with its layout, ring,
 * texts and button. `make` starts from a default card and visits the voice state once; each branch
 * fills in what its layout needs and leaves the rest at the defaults. Nothing is kept between
 * calls, so a change of model, progress or language calls for a new card.
 */
#include "Models/VoiceCard.h"

#include "Interface/L10n.h"
#include "Support/Overloaded.h"
#include "VoiceProfile/VoiceMilestones.h"

#include <algorithm>

namespace zorvi::app {

namespace {

std::string voiceText(K key, Lang lang)
{
    return std::string(L10n::t(key, lang));
}

// While a profile is being generated the button shows the progress text in place of its title and
// is disabled, so the card does not offer a second start.
void voiceMakeButton(VoiceCard& card, K title, bool generating, Lang lang)
{
    card.makeTitle = voiceText(generating ? K::voiceMaking : title, lang);
    card.makeEnabled = !generating;
}

} // namespace

std::optional<K> VoiceCard::problemLine(const std::optional<VoiceGenerateResult>& result)
{
    // A dropped result is treated like no result: neither it nor a success gives the user a line
    // to read.
    if (!result || *result == VoiceGenerateResult::made || *result == VoiceGenerateResult::dropped)
        return std::nullopt;
    if (*result == VoiceGenerateResult::rateLimited)
        return K::voiceRateLimited;
    if (*result == VoiceGenerateResult::noSamples)
        return K::voiceNoSamples;
    // Every result not named above ends here, so a newly added kind reads as a general failure
    // until it gets its own line.
    return K::voiceFailed;
}

VoiceCard VoiceCard::make(
    const InsightsModel& model, bool generating, const std::optional<VoiceGenerateResult>& problem, Lang lang)
{
    const bool arabic = lang == Lang::ar;
    VoiceCard card;
    // Set before the visit, so each layout carries the problem, even where a branch returns early.
    card.problem = problemLine(problem);
    // The visit needs a handler for every kind of voice state; a new one does not compile until it
    // is handled here.
    std::visit(Overloaded {
                   [&](const VoiceLocked& locked) {
                       // Placeholder data leaves the card in its default layout, so made-up
                       // progress is not shown as the user's own.
                       if (model.placeholder)
                           return;
                       card.layout = Layout::locked;
                       // With nothing to reach the ring stays empty.
                       card.ringFraction = locked.of > 0
                           ? static_cast<double>(std::min(locked.progress, locked.of)) / static_cast<double>(locked.of)
                           : 0.0;
                       // The text gets the progress as it is; only the fraction and the words to
                       // go are capped. With 500 of 2000 the ring is 0.25 full and 1500 remain;
                       // with 2500 of 2000 it is 1.0 full and 0 remain.
                       card.ring = InsightsCopy::ring(locked.progress, locked.of);
                       card.wordsToGo
                           = InsightsCopy::wordsToGo(std::max<std::int64_t>(0, locked.of - locked.progress), arabic);
                   },
                   [&](const VoiceReady& ready) {
                       card.layout = Layout::profile;
                       card.profile = ready.profile;
                       card.foot = voiceText(K::voiceFoot, lang);
                       if (model.nextVoiceUpdateIn) {
                           card.foot += ' ';
                           card.foot += InsightsCopy::nextUpdate(*model.nextVoiceUpdateIn, arabic);
                       }
                   },
                   [&](const VoiceNeedsRefresh& refresh) {
                       if (model.placeholder)
                           return;
                       // An earlier profile stays visible and the button offers an update; without
                       // one the card becomes an invitation to make the first.
                       if (refresh.previous) {
                           card.layout = Layout::update;
                           card.profile = refresh.previous;
                           card.foot = voiceText(K::voiceFoot, lang);
                           voiceMakeButton(card, K::voiceUpdate, generating, lang);
                           return;
                       }
                       card.layout = Layout::invitation;
                       // The milestone has been reached at this point, so the ring is drawn full
                       // and its text shows the unlock count on both sides.
                       card.ringFraction = 1;
                       card.ring = InsightsCopy::ring(VoiceMilestones::unlock, VoiceMilestones::unlock);
                       voiceMakeButton(card, K::voiceDiscover, generating, lang);
                   },
                   [&](const VoiceHidden&) { card.layout = Layout::hidden; },
               },
        model.voice);
    return card;
}

} // namespace zorvi::app
