/*
 * Stores what it is given and tells listeners through one shared signal; an equal methods or
 * animate value stops early without a signal, while a step is never compared.
 */
#include "Models/WelcomeModel.h"

namespace zorvi::app {

WelcomeModel::WelcomeModel(QObject* parent)
    : QObject(parent)
{ }

void WelcomeModel::setStep(WelcomeStep step)
{
    m_step = std::move(step);
    Q_EMIT changed();
}

void WelcomeModel::setMethods(std::vector<SignInMethod> methods)
{
    if (methods == m_methods)
        return;
    m_methods = std::move(methods);
    Q_EMIT changed();
}

void WelcomeModel::setAnimate(bool animate)
{
    if (animate == m_animate)
        return;
    m_animate = animate;
    Q_EMIT changed();
}

} // namespace zorvi::app
