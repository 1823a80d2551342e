#include "Snapshot/SignInStates.h"

#include "Models/WelcomeModel.h"
#include "SignInWindow/WelcomeView.h"

namespace zorvi::app {

namespace {

SnapshotState welcomeState(std::string name, WelcomeStep step)
{
    return {std::move(name), WelcomeView::windowSize, [step](SettingsStoreObject&, Lang lang) -> QWidget* {
                auto* model = new WelcomeModel;
                model->setAnimate(false);
                model->setStep(step);
                auto* view = new WelcomeView(model, lang);
                model->setParent(view);
                return view;
            }};
}

} // namespace

std::vector<SnapshotState> SignInStates::states()
{
    return {
        welcomeState("welcome-a1-welcome", WelcomeStep::welcome()),
        welcomeState("welcome-a2-loading", WelcomeStep::loading(SignInMethod::google)),
        welcomeState("welcome-a3-waiting", WelcomeStep::waiting()),
        welcomeState("welcome-a4-offline", WelcomeStep::offline(false)),
        welcomeState("welcome-a4-offline-checking", WelcomeStep::offline(true)),
        welcomeState("welcome-a5-signedin", WelcomeStep::signedIn("sara.hassan@example.com")),
        welcomeState("welcome-a5-signedin-noemail", WelcomeStep::signedIn(std::nullopt)),
    };
}

} // namespace zorvi::app
