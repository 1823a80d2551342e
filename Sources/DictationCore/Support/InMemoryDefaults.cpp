/*
 * Keeps preferences in a dictionary in memory and nowhere else, so they end with the object. Reads
 * and writes take the same mutex for their whole run, and readers hand back copies, so a result
 * stays valid after the lock is released.
 */
#include "Support/InMemoryDefaults.h"

#include <utility>

namespace zorvi {

InMemoryDefaults::InMemoryDefaults(DefaultsDictionary values)
    : m_values(std::move(values))
{ }

std::optional<DefaultsValue> InMemoryDefaults::object(std::string_view key) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

void InMemoryDefaults::set(std::string_view key, DefaultsValue value)
{
    std::lock_guard lock(m_mutex);
    m_values.insert_or_assign(std::string(key), std::move(value));
}

void InMemoryDefaults::remove(std::string_view key)
{
    std::lock_guard lock(m_mutex);
    // A key that is not there is passed over quietly. Erasing by iterator needs no owned string
    // for the key.
    if (auto it = m_values.find(key); it != m_values.end())
        m_values.erase(it);
}

std::vector<std::string> InMemoryDefaults::keys() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    names.reserve(m_values.size());
    for (const auto& entry : m_values)
        names.push_back(entry.first);
    return names;
}

DefaultsDictionary InMemoryDefaults::all() const
{
    std::lock_guard lock(m_mutex);
    return m_values;
}

void InMemoryDefaults::removeAll()
{
    std::lock_guard lock(m_mutex);
    m_values.clear();
}

} // namespace zorvi
