/*
 * Remembers closed banners in a set that is loaded once from the preferences and answers later
 * queries from memory. Pages go through their raw names, so closing MainPage::home and closing
 * "home" are the same entry.
 */
#include "SettingsStore/BannerMemory.h"

#include "Support/Defaults.h"

#include <vector>

namespace zorvi {

BannerMemory::BannerMemory(std::shared_ptr<Defaults> defaults)
    : m_defaults(std::move(defaults))
{
    if (auto stored = m_defaults->stringArray(key))
        m_closed.insert(stored->begin(), stored->end());
}

bool BannerMemory::isClosed(MainPage page) const
{
    return isClosed(toRaw(page));
}

bool BannerMemory::isClosed(std::string_view bannerKey) const
{
    return m_closed.contains(std::string(bannerKey));
}

void BannerMemory::close(MainPage page)
{
    close(toRaw(page));
}

void BannerMemory::close(std::string_view bannerKey)
{
    // A key already in the set ends here without another write to the preferences.
    if (!m_closed.insert(std::string(bannerKey)).second)
        return;
    m_defaults->set(key, std::vector<std::string>(m_closed.begin(), m_closed.end()));
}

} // namespace zorvi
