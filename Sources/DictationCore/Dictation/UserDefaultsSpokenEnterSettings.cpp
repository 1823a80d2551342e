/*
 * Reads and writes two independent flags in a shared Defaults store; nothing is cached, so a
 * change made elsewhere in the store shows on the next read.
 */
#include "Dictation/UserDefaultsSpokenEnterSettings.h"

#include "Support/Defaults.h"

namespace zorvi {

UserDefaultsSpokenEnterSettings::UserDefaultsSpokenEnterSettings(std::shared_ptr<Defaults> defaults)
    : m_defaults(std::move(defaults))
{ }

bool UserDefaultsSpokenEnterSettings::isOn() const
{
    return m_defaults->boolean(onKey).value_or(false);
}

bool UserDefaultsSpokenEnterSettings::promptShown() const
{
    return m_defaults->boolean(promptKey).value_or(false);
}

void UserDefaultsSpokenEnterSettings::markPromptShown()
{
    m_defaults->set(promptKey, true);
}

// Writes the option alone; that the prompt was shown is recorded separately by markPromptShown.
void UserDefaultsSpokenEnterSettings::answerPrompt(bool keepOn)
{
    setOn(keepOn);
}

void UserDefaultsSpokenEnterSettings::setOn(bool on)
{
    m_defaults->set(onKey, on);
}

} // namespace zorvi
