/*
 * Files each text in the slot its key numbers, so a lookup is one index. A key without a row gives
 * nullopt; one beyond the slots throws from at().
 */
#include "Interface/TextTable.h"

#include <stdexcept>
#include <string>

namespace zorvi {

TextTable::TextTable(std::span<const TextRow> rows)
{
    for (const auto& [key, text] : rows) {
        auto& slot = m_texts.at(static_cast<std::size_t>(key));
        if (slot)
            throw std::logic_error("text table names " + std::string(keyName(key)) + " twice");
        slot = text;
        ++m_count;
    }
}

std::optional<std::string_view> TextTable::text(K key) const
{
    return m_texts.at(static_cast<std::size_t>(key));
}

} // namespace zorvi
