/*
 * Builds the permission setup view over an in-memory probe whose answers are fixed by each state.
 * One helper takes the granted permissions, the bus, the key source and the typing grant, and
 * wraps them in a closure that makes probe, refresh object and view. The list starts with the
 * shared sample rows and goes on with cases where the key source or typing grant matters. The
 * settings store plays no part.
 */
#include "Snapshot/PermissionStates.h"

#include "Models/PermissionsRefresh.h"
#include "PermissionsWindow/SetupView.h"
#include "Samples/SampleGroupRows.h"
#include "Twins/InMemoryPermissions.h"

namespace zorvi::app {

namespace {

SnapshotState setupState(std::string name, std::set<Permission> granted, bool busOn, KeySource keys, bool switchedOn,
    TypingGrant typing = TypingGrant::settings)
{
    return {std::move(name), SetupView::windowSize, [=](SettingsStoreObject&, Lang lang) -> QWidget* {
                auto probe = std::make_shared<InMemoryPermissions>();
                // The probe is filled before the view exists, so the first rows the view asks for
                // already carry this state's answers.
                probe->grantedNow = granted;
                probe->readable = busOn;
                auto* refresh = new PermissionsRefresh;
                // The rows are a callback and not a list, so each call reads the probe afresh. The
                // talk key comes from the default shortcuts, whatever the store holds.
                auto* view = new SetupView(refresh, lang,
                    {.rows = [probe, keys, typing,
                                 switchedOn] { return PermissionSetup::rows(*probe, keys, typing, switchedOn); },
                        .talkKey = TalkKey::of(ShortcutSet::defaults(), std::nullopt),
                        .keys = keys,
                        .doneTitle = K::done});
                // The view takes the refresh object by pointer first and becomes its parent here,
                // which ties its deletion to the view's.
                refresh->setParent(view);
                return view;
            }};
}

// The full set; a state that should show something missing passes a smaller one.
const std::set<Permission> everything {Permission::microphone, Permission::accessibility, Permission::inputMonitoring};

} // namespace

std::vector<SnapshotState> PermissionStates::states()
{
    std::vector<SnapshotState> states;
    // A sample row is all or nothing: either all three permissions with the bus on, or none with
    // the bus off.
    for (const Samples::SetupRow& row : Samples::setupStates())
        states.push_back(row.granted ? setupState(row.name, everything, true, KeySource::display, false)
                                     : setupState(row.name, {}, false, KeySource::display, false));
    // Linux's own cases: the bus just switched on from here, and a key source that needs the user.
    states.push_back(setupState("gallery-setup-accessibility-on", everything, true, KeySource::display, true));
    // Input monitoring is left out of the set, so the key permission is still open while the
    // portal is the key source.
    states.push_back(setupState("gallery-setup-keys-portal", {Permission::microphone, Permission::accessibility}, true,
        KeySource::portal, false));
    states.push_back(setupState(
        "gallery-setup-keys-input-group", {Permission::accessibility}, true, KeySource::inputDevices, false));
    states.push_back(setupState("gallery-setup-keys-x-clients-only", everything, true, KeySource::xClientsOnly, false));
    // GNOME before its "Remote desktop" window is answered: the typing row says how to.
    states.push_back(setupState("gallery-setup-typing-gnome-window", {Permission::microphone}, true,
        KeySource::xClientsOnly, false, TypingGrant::gnomeWindow));
    return states;
}

} // namespace zorvi::app
