/*
 * Keeps the microphone preferences and the offered device identifiers as entries of a shared
 * `Defaults` store. Neither class holds a copy of the data, so each load asks the store again and
 * each save replaces the whole list.
 */
#include "Microphone/UserDefaultsMicSettings.h"

#include "Support/Defaults.h"

#include <utility>

namespace zorvi {

namespace {

DefaultsArray arrayOf(const std::vector<std::string>& strings)
{
    return DefaultsArray(strings.begin(), strings.end());
}

} // namespace

UserDefaultsMicSettings::UserDefaultsMicSettings(std::shared_ptr<Defaults> defaults)
    : m_defaults(std::move(defaults))
{ }

std::optional<MicSettings> UserDefaultsMicSettings::load()
{
    // The order key alone tells whether settings were ever saved; a chosen name stored without it
    // is not read.
    if (!m_defaults->contains(orderKey))
        return std::nullopt;
    MicSettings settings {MicRanking {m_defaults->stringElements(orderKey)}};
    if (auto chosen = m_defaults->string(chosenKey); chosen && !chosen->empty())
        settings.chosenName = std::move(chosen);
    return settings;
}

void UserDefaultsMicSettings::save(const MicSettings& settings)
{
    // Written even when the order is empty, since load() takes the key's presence as the sign of
    // saved settings.
    m_defaults->set(orderKey, arrayOf(settings.ranking.order));
    // Without a chosen name the key is removed, or the earlier choice would return on the next
    // load.
    m_defaults->setOrRemove(
        chosenKey, settings.chosenName ? std::optional<DefaultsValue>(*settings.chosenName) : std::nullopt);
}

UserDefaultsMicAsked::UserDefaultsMicAsked(std::shared_ptr<Defaults> defaults)
    : m_defaults(std::move(defaults))
{ }

std::vector<std::string> UserDefaultsMicAsked::load()
{
    return m_defaults->stringElements(key);
}

void UserDefaultsMicAsked::save(const std::vector<std::string>& ids)
{
    m_defaults->set(key, arrayOf(ids));
}

} // namespace zorvi
