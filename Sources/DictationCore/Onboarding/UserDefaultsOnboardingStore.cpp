#include "Onboarding/UserDefaultsOnboardingStore.h"

#include "Support/Defaults.h"

#include <utility>

namespace zorvi {

UserDefaultsOnboardingStore::UserDefaultsOnboardingStore(std::shared_ptr<Defaults> defaults)
    : m_defaults(std::move(defaults))
{ }

std::optional<std::string> UserDefaultsOnboardingStore::savedStep() const
{
    return m_defaults->string(stepKey);
}

void UserDefaultsOnboardingStore::setSavedStep(const std::optional<std::string>& step)
{
    if (step)
        m_defaults->set(stepKey, *step);
    else
        m_defaults->remove(stepKey);
}

bool UserDefaultsOnboardingStore::loginTurnedOn() const
{
    return m_defaults->boolean(loginKey).value_or(false);
}

void UserDefaultsOnboardingStore::setLoginTurnedOn(bool on)
{
    m_defaults->set(loginKey, on);
}

} // namespace zorvi
