/*
 * Records insertions and copies, and runs a scripted callback once in the middle of either call.
 */
#include "Twins/InMemoryInserter.h"

#include <utility>

namespace zorvi {

InsertOutcome InMemoryInserter::insert(const std::string& text, InsertMode mode)
{
    return insert(text, mode, {});
}

InsertOutcome InMemoryInserter::insert(
    const std::string& text, InsertMode mode, const std::vector<std::string>& snippets)
{
    m_insertions.push_back(Insertion {text, mode, snippets});
    // The callback is taken out before it runs, so an insertion it makes itself does not start it
    // again.
    if (auto events = std::exchange(m_whileInserting, nullptr))
        events();
    return m_outcome;
}

void InMemoryInserter::copyToClipboard(const std::string& text)
{
    if (auto events = std::exchange(m_whileCopying, nullptr))
        events();
    // A copy made by the callback is listed before this one.
    m_copies.push_back(text);
    m_clipboard = text;
}

std::optional<std::string> InMemoryInserter::clipboard() const
{
    if (m_copies.empty())
        return std::nullopt;
    return m_copies.back();
}

} // namespace zorvi
