/*
 * Keeps the search, filter, sort and hover state of the dictionary list and builds its rows on
 * demand. dictionaryRows works in two cached steps, an index and then the searched rows, and each
 * has a flag that must be down before a changed input can show.
 */
#include "SettingsStore/SettingsStore.h"

#include "Profile/DictionaryList.h"

namespace zorvi {

void SettingsStore::setSearch(std::string search)
{
    m_search = std::move(search);
    notify(StoreChange::search);
}

void SettingsStore::setDictionaryFilter(DictionaryFilter filter)
{
    m_dictionaryFilter = filter;
    notify(StoreChange::dictionaryFilter);
}

void SettingsStore::setDictionarySort(DictionarySort sort)
{
    m_dictionarySort = sort;
    notify(StoreChange::dictionarySort);
}

void SettingsStore::setSortMenuOpen(bool open)
{
    m_sortMenuOpen = open;
    notify(StoreChange::sortMenuOpen);
}

void SettingsStore::setHovered(std::optional<std::string> rowId)
{
    m_hovered = std::move(rowId);
    notify(StoreChange::hovered);
}

// Filter and sort go into the index, the search only into rows(), so a new search can reuse a
// current index. The reference returned is to a member that the next rebuild overwrites.
const DictionaryList::Rows& SettingsStore::dictionaryRows() const
{
    if (!m_dictionaryRowsCurrent) {
        if (m_profile) {
            if (!m_dictionaryIndex)
                m_dictionaryIndex.emplace(
                    m_profile->dictionary, m_profile->replacements, m_dictionaryFilter, m_dictionarySort);
            else if (!m_dictionaryIndexCurrent)
                m_dictionaryIndex->make(
                    m_profile->dictionary, m_profile->replacements, m_dictionaryFilter, m_dictionarySort);
            m_dictionaryIndexCurrent = true;
            m_dictionaryIndex->rows(m_search, m_dictionaryRows);
        } else {
            m_dictionaryRows.clear();
            // Dropping the index makes the next profile build a new one, whatever
            // m_dictionaryIndexCurrent still says.
            m_dictionaryIndex.reset();
        }
        m_dictionaryRowsCurrent = true;
    }
    return m_dictionaryRows;
}

} // namespace zorvi
