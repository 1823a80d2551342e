#pragma once

#include "Interface/TextRow.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zorvi {

// The texts of one language by key, built once from its list of rows and only
// read afterwards. The rows point at static text, so nothing is copied.
class TextTable {
public:
    // A list that names a key twice is a mistake in the list itself, not a
    // runtime condition: it throws std::logic_error naming the key.
    explicit TextTable(std::span<const TextRow> rows);

    std::optional<std::string_view> text(K key) const;
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }

private:
    std::vector<std::optional<std::string_view>> m_texts = std::vector<std::optional<std::string_view>>(textKeyCount);
    std::size_t m_count {0};
};

} // namespace zorvi
