/*
 * Translates the probe's answers, the key source and the typing state into what the user reads:
 * setup rows, notices and tips, and into the decisions to finish or open the setup. It keeps no
 * state, so rows must be built again after a grant changes; canFinish judges the rows it is
 * handed, not the probe. heardEverywhere is the shared test for xClientsOnly, which keeps the
 * keyboard row from reading granted but neither blocks finishing nor opens the setup unasked.
 */
#include "Onboarding/PermissionSetup.h"

#include "Onboarding/OnboardingPermissions.h"
#include "Settings/PermissionProbePort.h"

#include <algorithm>

namespace zorvi::PermissionSetup {

bool byGnome(TypingGrant typing)
{
    return typing == TypingGrant::gnomeWindow || typing == TypingGrant::gnomeWindowAgain
        || typing == TypingGrant::gnomeEnded || typing == TypingGrant::gnomeSilent;
}

KeySource keySource(std::string_view tapName)
{
    if (tapName == "portal")
        return KeySource::portal;
    if (tapName == "evdev")
        return KeySource::inputDevices;
    if (tapName == "xwayland")
        return KeySource::xClientsOnly;
    // "x11" ends here, and so does any name not matched above, which then counts as heard
    // everywhere.
    return KeySource::display;
}

bool granted(const PermissionProbePort& probe, Permission permission)
{
    if (permission == Permission::accessibility)
        return probe.granted(permission) && probe.fieldsReadable();
    return probe.granted(permission);
}

std::vector<PermissionRow> rows(const PermissionProbePort& probe, KeySource keys, TypingGrant typing, bool switchedOn)
{
    const bool microphone = granted(probe, Permission::microphone);
    const bool accessibility = granted(probe, Permission::accessibility);
    // Keys heard in X applications alone are not the shortcut working.
    const bool listening = granted(probe, Permission::inputMonitoring) && heardEverywhere(keys);
    // With xClientsOnly the reason is replaced even if the probe grants input monitoring; the
    // portal and input device reasons appear only while the row is not granted.
    K keyReason = K::setupIMReason;
    if (keys == KeySource::xClientsOnly)
        keyReason = K::setupIMXClientsOnly;
    if (!listening && keys == KeySource::portal)
        keyReason = K::setupIMPortal;
    else if (!listening && keys == KeySource::inputDevices)
        keyReason = K::setupIMInputGroup;
    PermissionRow typingRow {Permission::accessibility, accessibility,
        accessibility && switchedOn ? K::setupAXTurnedOn : K::setupAXReason, K::turnOn};
    // Typing itself waits for GNOME's window: answering it is what to do; asking again brings it back.
    if (byGnome(typing) && !probe.granted(Permission::accessibility)) {
        // The condition asks the probe directly instead of using `accessibility`. If typing is
        // granted and only the fields are unreadable, the row keeps its turnOn button, since that
        // part is switched on from the setup.
        typingRow.reason = K::setupAXGnomeWindow;
        typingRow.button = K::checkAgain;
    }
    return {
        // No microphone is a missing device, not a refusal: the row says so.
        {Permission::microphone, microphone, microphone ? K::setupMicReason : K::setupMicMissing, K::checkAgain},
        typingRow,
        {Permission::inputMonitoring, listening, keyReason, K::checkAgain},
    };
}

NoticeKind typingOff(TypingGrant typing)
{
    switch (typing) {
    case TypingGrant::settings:
        break;
    case TypingGrant::gnomeWindow:
        return NoticeKind::gnomeTypingNotAllowed;
    case TypingGrant::gnomeWindowAgain:
    // A renewed window and an ended session share one notice here, while missingNotice gives them
    // separate texts.
    case TypingGrant::gnomeEnded:
        return NoticeKind::gnomeTypingStopped;
    case TypingGrant::gnomeSilent:
        return NoticeKind::gnomeNotAnswering;
    case TypingGrant::refusedByDesktop:
        return NoticeKind::desktopRefusedTyping;
    }
    // Reached by the break for `settings`, where nothing GNOME or the desktop asks explains the
    // missing grant.
    return NoticeKind::accessibilityOff;
}

MissingNotice missingNotice(Permission permission, TypingGrant typing)
{
    switch (permission) {
    case Permission::microphone:
        return {K::microphoneOffNotice, K::openSystemSettings};
    case Permission::accessibility:
        if (typing == TypingGrant::gnomeWindow)
            return {K::gnomeTypingOffNotice, K::checkAgain};
        if (typing == TypingGrant::gnomeWindowAgain)
            return {K::gnomeTypingAgainNotice, K::checkAgain};
        // No window is asking until a dictation starts.
        if (typing == TypingGrant::gnomeEnded)
            return {K::gnomeTypingEndedNotice, K::checkAgain};
        if (typing == TypingGrant::gnomeSilent)
            return {K::gnomeSilentNotice, K::checkAgain};
        if (typing == TypingGrant::refusedByDesktop)
            return {K::desktopRefusedTypingNotice, K::checkAgain};
        return {K::accessibilityOffNotice, K::openSystemSettings};
    case Permission::inputMonitoring:
        return {K::inputMonitoringOffNotice, K::openSystemSettings};
    }
    // A value outside the cases gets the struct's defaults, accessibilityOffNotice with
    // openSystemSettings.
    return {};
}

K holdTip(KeySource keys)
{
    return heardEverywhere(keys) ? K::obTipHold : K::obTipHoldXClientsOnly;
}

K historyEmptyLine(KeySource keys)
{
    return heardEverywhere(keys) ? K::historyEmpty : K::historyEmptyXClientsOnly;
}

bool canFinish(const std::vector<PermissionRow>& rows, KeySource keys)
{
    const std::vector<Permission> awaited = OnboardingPermissions::awaited();
    return std::all_of(awaited.begin(), awaited.end(), [&](Permission permission) {
        // Without this exemption the button could never be enabled for xClientsOnly, because
        // rows() never marks that row granted.
        if (permission == Permission::inputMonitoring && !heardEverywhere(keys))
            return true;
        // An awaited permission with no row counts as missing, so an empty list cannot finish.
        return std::any_of(rows.begin(), rows.end(),
            [&](const PermissionRow& row) { return row.permission == permission && row.granted; });
    });
}

bool opensUnasked(const PermissionProbePort& probe, KeySource keys)
{
    // Of the accessibility row, only reading fields is switched on from the setup.
    const bool keysMissing = !probe.granted(Permission::inputMonitoring) && heardEverywhere(keys);
    // With microphone and readable fields present but input monitoring refused, inputDevices gives
    // true and xClientsOnly gives false. A missing typing grant alone also gives false.
    return !probe.granted(Permission::microphone) || !probe.fieldsReadable() || keysMissing;
}

bool heardEverywhere(KeySource keys)
{
    return keys != KeySource::xClientsOnly;
}

} // namespace zorvi::PermissionSetup
