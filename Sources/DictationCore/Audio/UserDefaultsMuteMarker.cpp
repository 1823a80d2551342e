/*
 * Converts the list of silenced outputs to JSON bytes under one preference key and back.
 */
#include "Audio/UserDefaultsMuteMarker.h"

#include "Support/Defaults.h"

#include <utility>

namespace zorvi {

UserDefaultsMuteMarker::UserDefaultsMuteMarker(std::shared_ptr<Defaults> defaults)
    : m_defaults(std::move(defaults))
{ }

std::vector<SilencedOutput> UserDefaultsMuteMarker::load()
{
    const auto data = m_defaults->data(key);
    if (!data)
        return {};
    // One malformed element makes the whole list read as empty.
    return SilencedOutput::decodeList(textOf(*data)).value_or(std::vector<SilencedOutput> {});
}

void UserDefaultsMuteMarker::save(const std::vector<SilencedOutput>& outputs)
{
    // An absent key loads as an empty list, so removing it loses nothing.
    if (outputs.empty())
        m_defaults->remove(key);
    else
        m_defaults->set(key, bytesOf(SilencedOutput::encodeList(outputs)));
}

} // namespace zorvi
