#include "Twins/InMemoryInserter.h"

namespace zorvi {

InsertOutcome InMemoryInserter::insert(const std::string& text, InsertMode mode)
{
    return insert(text, mode, {});
}

InsertOutcome InMemoryInserter::insert(
    const std::string& text, InsertMode mode, const std::vector<std::string>& snippets)
{
    m_insertions.push_back(Insertion {text, mode, snippets});
    return m_outcome;
}

std::optional<std::string> InMemoryInserter::clipboard() const
{
    if (m_copies.empty())
        return std::nullopt;
    return m_copies.back();
}

} // namespace zorvi
