#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorvi {

struct HistoryEntry;

// The texts of an entry that a search looks in (delivered, cleaned, raw,
// transformed, application) in the form a search compares them: lower-cased
// and composed. Made once per entry, so that searching a large history only
// compares bytes.
class HistorySearchText {
public:
    HistorySearchText() = default;
    explicit HistorySearchText(const HistoryEntry& entry);

    // Whether one of the texts holds the needle, a search in the form
    // `HistoryQuery::needle` gives. A match never spans two texts.
    bool holds(std::string_view needle) const;

    bool operator==(const HistorySearchText&) const = default;

private:
    static constexpr std::size_t maxTexts = 5;

    // The texts one after another; a text equal to an earlier one is left out.
    std::string m_joined {};
    std::array<std::uint32_t, maxTexts> m_ends {};
    std::uint8_t m_count {0};
};

} // namespace zorvi
