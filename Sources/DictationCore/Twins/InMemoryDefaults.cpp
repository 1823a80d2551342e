/*
 * Keeps preferences in a dictionary behind one mutex, which every method holds for its whole body,
 * so calls from several threads never interleave.
 */
#include "Twins/InMemoryDefaults.h"

#include <utility>

namespace zorvi {

InMemoryDefaults::InMemoryDefaults(DefaultsDictionary values)
    : m_values(std::move(values))
{ }

std::optional<DefaultsValue> InMemoryDefaults::object(std::string_view key) const
{
    std::lock_guard lock(m_mutex);
    return valueFor(m_values, key);
}

void InMemoryDefaults::set(std::string_view key, DefaultsValue value)
{
    std::lock_guard lock(m_mutex);
    storeValue(m_values, key, std::move(value));
}

void InMemoryDefaults::remove(std::string_view key)
{
    std::lock_guard lock(m_mutex);
    removeValue(m_values, key);
}

std::vector<std::string> InMemoryDefaults::keys() const
{
    std::lock_guard lock(m_mutex);
    return keysOf(m_values);
}

DefaultsDictionary InMemoryDefaults::all() const
{
    std::lock_guard lock(m_mutex);
    // The copy is made before the lock is released, so later writes do not show up in it.
    return m_values;
}

void InMemoryDefaults::removeAll()
{
    std::lock_guard lock(m_mutex);
    m_values.clear();
}

} // namespace zorvi
