#pragma once

#include "Interface/K.h"
#include "Notices/NoticeKind.h"
#include "Settings/Permission.h"

#include <string_view>
#include <vector>

namespace zorvi {

class PermissionProbePort;

// Where the key tap reads the keys from, which decides what a user must do
// when it cannot: the display (nothing to do), the desktop portal's global
// shortcuts (allow them when the desktop asks), the input devices (join
// the group that may read them), or, on a Wayland desktop that offers
// neither, XWayland's display, which hears keys only while an X application
// has the focus (join the input group to hear them everywhere).
enum class KeySource { display, portal, inputDevices, xClientsOnly };

// Who lets us type into other applications, which decides what a user must
// do while we cannot: nothing that GNOME asks (the setup's accessibility row
// and the settings say what to allow), or GNOME, which asks in its "Remote
// desktop" window as Zorvi starts, and again when Zorvi asks after the
// desktop ended the session; nothing in Zorvi's settings answers it. Where
// GNOME does, how its asking stands: its window before typing was ever
// allowed, its window again after GNOME ended the typing it allowed, no
// window yet after it ended it (the next dictation asks), or silence, where
// the last request went unanswered and none is out. Or the desktop itself,
// which refused typing (or whose portal made no session) where nothing else
// types: it asks again only when Zorvi starts again.
enum class TypingGrant { settings, gnomeWindow, gnomeWindowAgain, gnomeEnded, gnomeSilent, refusedByDesktop };

// The settings' notice bar for a permission that is not granted.
struct MissingNotice {
    K text {K::accessibilityOffNotice};
    K button {K::openSystemSettings};
    bool operator==(const MissingNotice&) const = default;
};

// One row of the permission setup as this desktop answers now.
struct PermissionRow {
    Permission permission {Permission::microphone};
    bool granted {false};
    // The line under the row's name.
    K reason {K::setupMicReason};
    // The button's title while the row is not granted.
    K button {K::checkAgain};
    bool operator==(const PermissionRow&) const = default;
};

// The rows of the permission setup and what they wait for.
namespace PermissionSetup {

// The command that a desktop's own shortcut runs for hands-free, as the
// keyboard-access row names it (in quotes) where only X applications' keys
// are heard.
inline constexpr std::string_view handsFreeCommand = "zorvi --action=hands-free";

// Whether GNOME allows typing, whichever way its asking stands.
bool byGnome(TypingGrant typing);

// The source of a key tap by its name ("x11", "portal", "evdev", "xwayland").
KeySource keySource(std::string_view tapName);

// Whether a row reads granted. Typing alone is not enough for the
// accessibility row: reading the field at the cursor needs the accessibility
// bus switched on too.
bool granted(const PermissionProbePort& probe, Permission permission);

// The rows in the order shown: microphone, accessibility, keyboard access.
// `switchedOn` says that the user turned the accessibility bus on from here in
// this run, which the accessibility row then says. Where typing waits for
// GNOME's window, the accessibility row says how to answer it.
std::vector<PermissionRow> rows(const PermissionProbePort& probe, KeySource keys, TypingGrant typing, bool switchedOn);

// The notice of a dictation that finds typing not allowed: where GNOME's
// window allows it, how to answer that window, or that GNOME is silent;
// where the desktop refused, that it did.
NoticeKind typingOff(TypingGrant typing);

// The settings' notice bar for `permission`, which is not granted; its
// button asks again (where GNOME allows typing, GNOME asks again). The
// status menu's line says the same while GNOME has not allowed typing.
MissingNotice missingNotice(Permission permission, TypingGrant typing);

// The tips that tell the user to hold the talk key ({0}): where only X
// applications hear it, they say so and name the command to bind instead.
K holdTip(KeySource keys);
K historyEmptyLine(KeySource keys);

// The rows the done button waits for are granted: a missing microphone is a
// device to connect, not something to wait for here, and keys that only X
// applications hear are all such a desktop gives, nothing to wait for either.
bool canFinish(const std::vector<PermissionRow>& rows, KeySource keys);

// Whether the setup opens by itself (at start, after sign-in): a grant is
// missing that the user can give from it. Typing is the desktop's to allow,
// and it asks the user itself as we start; keys heard in X applications alone
// are all such a desktop gives a user outside the input group. Neither opens
// it, so that a start does not take the keyboard from the user's application.
bool opensUnasked(const PermissionProbePort& probe, KeySource keys);

// Whether the talk key is heard whichever application has the focus.
bool heardEverywhere(KeySource keys);

} // namespace PermissionSetup

} // namespace zorvi
