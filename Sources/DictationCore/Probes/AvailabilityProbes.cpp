/*
 * Runs two timer-driven checks on the focused field of whichever application is in front when a
 * delay ends. The learning check probes the field once or twice and records whether it was
 * readable. The switching check pastes a test text, tries to replace it through accessibility or
 * by pasting over it, then removes what it left. Its steps pass key, name and target on as lambda
 * captures, and the running flag, held from checkSwitching to endSwitchCheck, keeps a second run
 * out.
 */
#include "Probes/AvailabilityProbes.h"

#include "Notices/Notice.h"
#include "Output/LearningAvailability.h"
#include "Output/SwitchAvailability.h"
#include "Text/Unicode.h"

namespace zorvi {

AvailabilityProbes::AvailabilityProbes(Collaborators collaborators)
    : m_ports(std::move(collaborators))
{ }

bool AvailabilityProbes::isOtherApp(const std::string& appId, const std::string& ownAppId)
{
    // An empty appId is an unknown application and is refused; an empty ownAppId lets every known
    // id through, as there is nothing to compare it with.
    return !appId.empty() && (ownAppId.empty() || appId != ownAppId);
}

void AvailabilityProbes::later(Seconds delay, std::function<void()> work)
{
    // The steps scheduled here capture this, so they go through m_alive instead of straight to the
    // timer.
    m_ports.after(delay, m_alive.weakly(std::move(work)));
}

// --- Learning ---

void AvailabilityProbes::checkLearning()
{
    m_ports.showNotice(NoticeKind::checkingLearning);
    later(settleDelay, [this] { probeLearning(); });
}

void AvailabilityProbes::probeLearning()
{
    if (!field().trusted()) {
        m_ports.showNotice(NoticeKind::accessibilityOff);
        return;
    }
    const ProbedApp first = field().probeFrontmost();
    // An unreadable field in another application gets one more probe, whose answer is final either
    // way.
    if (!first.readable && isOtherApp(first.appId, m_ports.ownAppId)) {
        // Some toolkits expose their fields only once something asked for them.
        later(secondLearningProbe, [this] { finishLearningCheck(field().probeFrontmost()); });
        return;
    }
    finishLearningCheck(first);
}

void AvailabilityProbes::finishLearningCheck(const ProbedApp& result)
{
    if (!isOtherApp(result.appId, m_ports.ownAppId)) {
        m_ports.showNotice(NoticeKind::learningNeedsOtherApp);
        return;
    }
    m_ports.learning.record(result.appId, result.name, result.readable);
    m_ports.diagnostics.log("learning probe " + result.appId + " readable=" + (result.readable ? "true" : "false"));
    m_ports.showNotice(result.readable ? Notice::learningWorks(result.name) : Notice::learningUnavailable(result.name));
}

// --- Switching ---

void AvailabilityProbes::checkSwitching()
{
    // A request during a running check is dropped without a notice, since two runs would paste and
    // look for the same texts.
    if (m_switchCheckRunning)
        return;
    m_switchCheckRunning = true;
    m_ports.showNotice(NoticeKind::checkingSwitching);
    later(settleDelay, [this] { probeSwitching(); });
}

void AvailabilityProbes::endSwitchCheck(const Notice& notice)
{
    // Cleared before the notice, so that code reacting to it already sees the check as ended.
    m_switchCheckRunning = false;
    m_ports.showNotice(notice);
}

void AvailabilityProbes::probeSwitching()
{
    if (!field().trusted()) {
        endSwitchCheck(NoticeKind::accessibilityOff);
        return;
    }
    const ProbedApp app = field().probeFrontmost();
    if (!isOtherApp(app.appId, m_ports.ownAppId)) {
        endSwitchCheck(NoticeKind::learningNeedsOtherApp);
        return;
    }
    std::string key;
    std::string name;
    // The answer is kept per site when the host is known. A known browser without a host ends the
    // check here, before anything is pasted.
    if (const auto host = field().browserHost(app.appId)) {
        key = "site:" + *host;
        name = *host;
    } else if (field().isKnownBrowser(app.appId)) {
        endSwitchCheck(NoticeKind::switchingNoSite);
        return;
    } else {
        key = "app:" + app.appId;
        name = app.name.empty() ? app.appId : app.name;
    }
    if (!field().paste(checkText)) {
        endSwitchCheck(NoticeKind::switchingCleanup);
        return;
    }
    // Key and name are copied because this call has returned by the time the pasted text is looked
    // for.
    later(pasteSettle, [this, key, name] { continueSwitchCheck(key, name); });
}

void AvailabilityProbes::continueSwitchCheck(const std::string& key, const std::string& name)
{
    const auto pasted = field().locate(checkText);
    if (!pasted) {
        m_ports.switching.record(key, name, false);
        m_ports.diagnostics.log("switch probe inPlace=false");
        endSwitchCheck(NoticeKind::switchingCleanup);
        return;
    }
    if (auto replaced = field().replaceViaAccessibility(*pasted, okText)) {
        finishSwitchCheck(key, name, true, replaced, false);
        return;
    }
    // The order matters: the selection is changed only in an element that still has the focus and
    // still holds the test text.
    const bool canPasteOver
        = pasted->element && field().isFocused(*pasted->element) && field().holds(*pasted) && field().select(*pasted);
    if (!canPasteOver) {
        finishSwitchCheck(key, name, false, pasted, false);
        return;
    }
    if (!field().paste(okText)) {
        finishSwitchCheck(key, name, false, pasted, false);
        return;
    }
    later(pasteSettle, [this, key, name, old = *pasted] { lookAgainAfterPaste(key, name, old); });
}

void AvailabilityProbes::lookAgainAfterPaste(const std::string& key, const std::string& name, const ProbeTarget& old)
{
    // Had the paste gone over the selection, okText would start where checkText did, with 12
    // UTF-16 units in place of 15.
    const ProbeTarget placed {old.element, old.location, Unicode::utf16Length(okText), okText};
    if (field().holds(placed)) {
        finishSwitchCheck(key, name, true, placed, false);
        return;
    }
    // The paste landed beside the test text instead of over it.
    const bool stillThere = old.element && field().isFocused(*old.element) && field().holds(old);
    const auto located = field().locate(okText);
    // Only one target can be removed. With both texts present the old one goes and leftover is
    // true, so the user is still asked to clean up.
    finishSwitchCheck(
        key, name, false, stillThere ? std::optional<ProbeTarget>(old) : located, stillThere && located.has_value());
}

void AvailabilityProbes::finishSwitchCheck(const std::string& key, const std::string& name, bool inPlace,
    const std::optional<ProbeTarget>& target, bool leftover)
{
    // Recorded before the removal, so the answer stays even when the test text cannot be taken
    // out.
    m_ports.switching.record(key, name, inPlace);
    m_ports.diagnostics.log(std::string("switch probe inPlace=") + (inPlace ? "true" : "false"));
    if (!target || !target->element) {
        endSwitchCheck(NoticeKind::switchingCleanup);
        return;
    }
    // Once the focus or the text has changed, nothing more is edited; the field is only asked
    // whether the text is gone.
    if (!field().isFocused(*target->element) || !field().holds(*target)) {
        decide(name, inPlace, field().isGone(*target), leftover);
        return;
    }
    field().replaceViaAccessibility(*target, "");
    if (field().isGone(*target)) {
        decide(name, inPlace, true, leftover);
        return;
    }
    // Backspace deletes whatever is selected, so focus, text and selection are confirmed again
    // right before the press.
    if (field().isFocused(*target->element) && field().holds(*target) && field().select(*target)
        && field().pressBackspace()) {
        later(backspaceSettle, [this, name, inPlace, leftover, target = *target] {
            decide(name, inPlace, field().isGone(target), leftover);
        });
        return;
    }
    endSwitchCheck(NoticeKind::switchingCleanup);
}

void AvailabilityProbes::decide(const std::string& name, bool inPlace, bool gone, bool leftover)
{
    // For example, inPlace false with gone and leftover both true shows the clean-up notice, not
    // the copy-only one.
    if (!gone || leftover) {
        endSwitchCheck(NoticeKind::switchingCleanup);
        return;
    }
    endSwitchCheck(inPlace ? Notice::switchingWorks(name) : Notice::switchingCopyOnly(name));
}

} // namespace zorvi
