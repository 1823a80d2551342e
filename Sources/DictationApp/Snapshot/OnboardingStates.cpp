/*
 * Turns each onboarding sample row into a state that builds the real onboarding view. Building
 * loads the profile and account into the store, makes a fresh flow over an in-memory store, and
 * steps it forward to the row's step. The row's optional settings are then laid over the model and
 * store before the view is made. The view ends up owning the model and the refresh object it was
 * built with.
 */
#include "Snapshot/OnboardingStates.h"

#include "Models/OnboardingModel.h"
#include "Models/PermissionsRefresh.h"
#include "Models/SettingsStoreObject.h"
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/PermissionSetup.h"
#include "OnboardingWindow/OnboardingView.h"
#include "Profile/AccountInfo.h"
#include "Samples/SampleGroupRows.h"
#include "Samples/SampleProfile.h"
#include "Samples/SampleSetups.h"
#include "Shortcuts/ShortcutSet.h"
#include "Twins/InMemoryOnboardingStore.h"
#include "Twins/InMemoryPermissions.h"

namespace zorvi::app {

namespace {

SnapshotState onboardingState(Samples::OnboardingRow row)
{
    // The row is captured by value, because the closure runs after the loop that made it has
    // ended.
    return {
        row.name, OnboardingView::windowSize, [row](SettingsStoreObject& object, Lang lang) -> QWidget* {
            SettingsStore& store = object.store();
            Samples::loadSample(
                store, Samples::stylesProfile(lang, {.tones = true, .cleanup = "light"}), Samples::WithTargets::yes);
            // The full-featured account is loaded for each row; a oneDataRow replaces it just
            // below.
            store.loadSampleAccount(Samples::sampleAccount(Samples::gateFeatures(true)), SyncChip::synced);
            if (row.oneDataRow) {
                store.loadSampleAccount(
                    Samples::sampleAccount(AccountFeatures {.cloudStorage = true, .context = true, .improve = false}),
                    SyncChip::synced);
            }
            // The flow takes its features from the store's account here, so an account must be
            // loaded by now, and a later change of account would not reach this context.
            auto flow = std::make_shared<OnboardingFlow>(std::make_shared<InMemoryOnboardingStore>(),
                OnboardingContext {.hasPermissionsStep = true, .features = store.fetchedAccount()->features}, false);
            auto* model = new OnboardingModel(flow, object, nullptr);
            model->followsWindow = false;
            flow->signedIn();
            // The second condition ends the walk when the flow finishes without meeting the step,
            // for instance if the account's features leave that step out.
            while (flow->current() != row.step && !flow->isFinished())
                flow->next();
            // An unset field of the row leaves what the model or store already has; only the key
            // source is set for every row.
            if (row.meter)
                model->meterOverride = row.meter;
            if (row.micState)
                model->setMicState(*row.micState);
            if (row.microphonePanel)
                model->setSubpanel(OnboardingSubpanel::microphone);
            store.setKeySource(row.keys);
            if (row.alternativeKeys)
                store.setShortcuts(ShortcutSet::alternativePreset(FnKey::absent));
            // The text goes to the email demo on the email step and to the personal demo on any
            // other.
            if (row.practised)
                model->setPracticeText(
                    row.step == OnboardingStep::practiceEmail ? PracticeDemo::email : PracticeDemo::personal,
                    *row.practised);
            // A first run on a desktop that has not granted anything yet.
            auto probe = std::make_shared<InMemoryPermissions>();
            auto* refresh = new PermissionsRefresh;
            // The callback shares ownership of the probe, so the permission rows can be asked for
            // again for as long as the view keeps it.
            auto* view = new OnboardingView(*model, refresh,
                [probe] { return PermissionSetup::rows(*probe, KeySource::display, TypingGrant::settings, false); });
            // The view's constructor needs both objects, so they are made first and parented
            // afterwards. As children they are deleted by the base class destructor, after the
            // view's own members.
            refresh->setParent(view);
            model->setParent(view);
            return view;
        }};
}

} // namespace

std::vector<SnapshotState> OnboardingStates::states()
{
    std::vector<SnapshotState> states;
    for (const Samples::OnboardingRow& row : Samples::onboardingStates())
        states.push_back(onboardingState(row));
    return states;
}

} // namespace zorvi::app
