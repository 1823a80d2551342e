/*
 * Turns the sample welcome steps, and two more added here, into states of the sign-in window. Each
 * image gets its own model, set to its step before the view is made over it.
 */
#include "Snapshot/SignInStates.h"

#include "Models/WelcomeModel.h"
#include "Samples/SampleGroupRows.h"
#include "SignInWindow/WelcomeView.h"

namespace zorvi::app {

namespace {

SnapshotState welcomeState(std::string name, WelcomeStep step)
{
    return {std::move(name), WelcomeView::windowSize, [step](SettingsStoreObject&, Lang lang) -> QWidget* {
                auto* model = new WelcomeModel;
                // Animation is off so that an image does not depend on the moment it is drawn.
                model->setAnimate(false);
                model->setStep(step);
                auto* view = new WelcomeView(model, lang);
                // The view takes ownership, so the model is deleted together with it.
                model->setParent(view);
                return view;
            }};
}

} // namespace

std::vector<SnapshotState> SignInStates::states()
{
    std::vector<SnapshotState> states;
    for (const Samples::WelcomeRow& row : Samples::welcomeStates())
        states.push_back(welcomeState(row.name, row.step));
    states.push_back(welcomeState("gallery-welcome-offline-checking", WelcomeStep::offline(true)));
    states.push_back(welcomeState("gallery-welcome-signedin-noemail", WelcomeStep::signedIn(std::nullopt)));
    return states;
}

} // namespace zorvi::app
