#pragma once

#include "Onboarding/SignInMethod.h"
#include "Onboarding/WelcomeStep.h"

#include <QObject>
#include <vector>

namespace zorvi::app {

// What the sign-in view draws: the step of the sign-in window, the methods it
// offers and whether its spinners turn. The window writes it; the view
// redraws on every assignment of the step, changed or not.
class WelcomeModel final : public QObject {
    Q_OBJECT

public:
    explicit WelcomeModel(QObject* parent = nullptr);

    const WelcomeStep& step() const { return m_step; }
    void setStep(WelcomeStep step);

    const std::vector<SignInMethod>& methods() const { return m_methods; }
    void setMethods(std::vector<SignInMethod> methods);

    // Still renderings turn it off: every spinner then stands at its start.
    bool animate() const { return m_animate; }
    void setAnimate(bool animate);

Q_SIGNALS:
    void changed();

private:
    WelcomeStep m_step {WelcomeStep::welcome()};
    std::vector<SignInMethod> m_methods {allSignInMethods.begin(), allSignInMethods.end()};
    bool m_animate {true};
};

} // namespace zorvi::app
