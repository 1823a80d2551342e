/*
 * Answers the questions that depend on a notice's kind: its empty payload, buttons, time on
 * screen, sound, protection and "oops" animation. The constructor picks the payload type for the
 * kind, and the accessors read that variant, giving an empty result when it holds another type.
 * The buttons and the display time of a milestone notice rely on that pairing. Protection and the
 * animation are looked up in fixed tables, while buttons and times come from switches whose
 * default means nothing special.
 */
#include "Notices/Notice.h"

#include <algorithm>

namespace zorvi {

namespace {

// A kind left out of this list counts as unprotected without any warning, so a new error or
// permission notice has to be added here by hand.
constexpr auto protectedList = std::to_array<NoticeKind>({
    NoticeKind::micOff,
    NoticeKind::soundServerUnreachable,
    NoticeKind::accessibilityOff,
    NoticeKind::gnomeTypingNotAllowed,
    NoticeKind::gnomeTypingStopped,
    NoticeKind::gnomeNotAnswering,
    NoticeKind::desktopRefusedTyping,
    NoticeKind::inputMonitoringOff,
    NoticeKind::updateRequired,
    NoticeKind::noInternet,
    NoticeKind::notReady,
    NoticeKind::couldntTranscribe,
    NoticeKind::transcriptionUnavailable,
    NoticeKind::didntCatch,
    NoticeKind::serverNotResponding,
    NoticeKind::settingsSaveFailed,
    NoticeKind::micProblem,
    NoticeKind::server,
    NoticeKind::loginChangeFailed,
    NoticeKind::signInFirst,
    NoticeKind::signInFailed,
    NoticeKind::signInNotSetUp,
    NoticeKind::rewriteFailed,
    NoticeKind::timeLeft,
    NoticeKind::recoverCancelled,
    NoticeKind::transcriptCancelled,
    NoticeKind::stillWriting,
    NoticeKind::noAudio,
    NoticeKind::limitReachedRecover,
    NoticeKind::transcriptCopied,
    NoticeKind::pressEnterPrompt,
    NoticeKind::historyReset,
    NoticeKind::micDisconnected,
    NoticeKind::noMicrophone,
    NoticeKind::selectedUnavailable,
    NoticeKind::micMuted,
    NoticeKind::micUnavailable,
    NoticeKind::micError,
    NoticeKind::micTimeout,
    NoticeKind::micLidClosed,
    NoticeKind::switchMicrophone,
    NoticeKind::transformTooLong,
    NoticeKind::transformSelectText,
    NoticeKind::transformNoTextBox,
    NoticeKind::transformServersBusy,
    NoticeKind::transformTimedOut,
    NoticeKind::transformRunning,
    NoticeKind::exportReady,
    NoticeKind::preferencesNotSaved,
    NoticeKind::keyringLocked,
});

// The failures that the character greets with its "oops" animation.
constexpr auto oopsList = std::to_array<NoticeKind>({
    NoticeKind::micProblem,
    NoticeKind::server,
    NoticeKind::loginChangeFailed,
    NoticeKind::noInternet,
    NoticeKind::notReady,
    NoticeKind::couldntTranscribe,
    NoticeKind::transcriptionUnavailable,
    NoticeKind::didntCatch,
    NoticeKind::serverNotResponding,
    NoticeKind::settingsSaveFailed,
    NoticeKind::rewriteFailed,
    NoticeKind::signInFailed,
    NoticeKind::micError,
    NoticeKind::transformTooLong,
    NoticeKind::transformServersBusy,
    NoticeKind::transformTimedOut,
    NoticeKind::preferencesNotSaved,
});

} // namespace

// Relies on the order of `NoticeKind`: the kinds with a payload must come first, with `milestone`
// as the last of them. A payload kind declared after it would be built without its payload.
bool Notice::hasPayload(NoticeKind kind)
{
    return static_cast<int>(kind) <= static_cast<int>(NoticeKind::milestone);
}

// Gives the notice an empty payload of the type its kind calls for, so that the accessors and the
// comparison work as they do for a notice from the makers.
Notice::Notice(NoticeKind kind)
    : m_kind(kind)
{
    switch (kind) {
    case NoticeKind::profileImported:
        m_payload = ImportCounts {};
        break;
    case NoticeKind::milestone:
        m_payload = MilestonePayload {};
        break;
    case NoticeKind::copiedPressCmdV:
        m_payload = std::string("Ctrl+V");
        break;
    default:
        // The other payload kinds all carry text. Kinds without a payload keep `std::monostate`,
        // the variant's first alternative.
        if (hasPayload(kind))
            m_payload = std::string {};
        break;
    }
}

// Returns a reference, so notices without text share one static empty string that outlives the
// call. A reference to real text lasts only as long as the notice.
const std::string& Notice::text() const
{
    static const std::string empty;
    const auto* text = std::get_if<std::string>(&m_payload);
    return text ? *text : empty;
}

std::optional<ImportCounts> Notice::importCounts() const
{
    // get_if() yields null when the variant holds another type, so asking the wrong kind of notice
    // gives nothing instead of throwing.
    if (const auto* counts = std::get_if<ImportCounts>(&m_payload))
        return *counts;
    return std::nullopt;
}

std::optional<Milestone> Notice::reachedMilestone() const
{
    if (const auto* payload = std::get_if<MilestonePayload>(&m_payload))
        return payload->milestone;
    return std::nullopt;
}

// Nothing has two meanings here: the notice is not a milestone, or it is one whose count is not
// known. Check kind() to tell them apart.
std::optional<std::int64_t> Notice::last30() const
{
    if (const auto* payload = std::get_if<MilestonePayload>(&m_payload))
        return payload->last30;
    return std::nullopt;
}

std::vector<NoticeAction> Notice::actions() const
{
    using enum NoticeAction;
    switch (m_kind) {
    case NoticeKind::switchMicrophone:
        return {switchMicrophone, dontSwitch};
    case NoticeKind::milestone:
        // Dereferenced without a check because every way of making a milestone notice stores a
        // `MilestonePayload`. Made from the kind alone, it holds a `words` milestone and so offers
        // `share` only.
        if (reachedMilestone()->kind == MilestoneKind::topUser)
            return {addToLinkedIn, share};
        return {share};
    case NoticeKind::recoverCancelled:
        return {undo, openHistory};
    case NoticeKind::transcriptCancelled:
    case NoticeKind::hiddenForAnHour:
        return {undo};
    case NoticeKind::stillWriting:
        return {cancel};
    case NoticeKind::noAudio:
    case NoticeKind::selectedUnavailable:
    case NoticeKind::micMuted:
    case NoticeKind::micUnavailable:
    case NoticeKind::micTimeout:
    case NoticeKind::micLidClosed:
        return {selectMicrophone};
    case NoticeKind::limitReachedRecover:
        return {recoverText};
    case NoticeKind::pressEnterPrompt:
        return {great, disable};
    case NoticeKind::micDisconnected:
        return {insert};
    case NoticeKind::micError:
        return {insert, selectMicrophone};
    case NoticeKind::exportReady:
        return {download};
    case NoticeKind::voiceProfileUpdated:
        return {share};
    default:
        return {};
    }
}

std::optional<double> Notice::seconds() const
{
    switch (m_kind) {
    case NoticeKind::switchMicrophone:
    case NoticeKind::recoverCancelled:
        return 8;
    case NoticeKind::milestone:
        // A `topUser` card, which has two buttons, stays 10 seconds; `words` and `streak` cards
        // stay 6.
        return reachedMilestone()->kind == MilestoneKind::topUser ? 10 : 6;
    case NoticeKind::transcriptCancelled:
        return 3;
    case NoticeKind::limitReachedRecover:
    case NoticeKind::pressEnterPrompt:
        return 10;
    case NoticeKind::hiddenForAnHour:
    case NoticeKind::voiceProfileUpdated:
        return 6;
    case NoticeKind::micDisconnected:
    case NoticeKind::micError:
        return 30;
    default:
        return std::nullopt;
    }
}

// Follows isClaimedMilestone(), so a kind added there gets the achievement sound as well.
std::optional<UISound> Notice::sound() const
{
    if (isClaimedMilestone())
        return UISound::achievement;
    return std::nullopt;
}

std::span<const NoticeKind> Notice::protectedKinds()
{
    // The span points at a constant with static storage, so callers may keep it.
    return protectedList;
}

bool Notice::isProtected() const
{
    return std::ranges::find(protectedList, m_kind) != protectedList.end();
}

// `voiceProfileUpdated` counts too although it holds no milestone, so a true result does not mean
// that reachedMilestone() has a value.
bool Notice::isClaimedMilestone() const
{
    return m_kind == NoticeKind::milestone || m_kind == NoticeKind::voiceProfileUpdated;
}

// Each kind in `oopsList` is also protected, but not the reverse: `micOff` is protected and plays
// no animation.
bool Notice::playsOops() const
{
    return std::ranges::find(oopsList, m_kind) != oopsList.end();
}

} // namespace zorvi
