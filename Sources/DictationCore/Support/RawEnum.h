#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zorvi {

// One table per stored or sent enumeration gives both directions:
//
//   template<> inline constexpr auto rawTable<Quality> = std::to_array<RawPair<Quality>>({
//       { Quality::fast, "fast" }, { Quality::accurate, "accurate" } });
template<typename E>
using RawPair = std::pair<E, std::string_view>;

template<typename E>
inline constexpr std::array<RawPair<E>, 0> rawTable {};

template<typename E>
constexpr std::string_view toRaw(E value)
{
    for (const auto& [candidate, raw] : rawTable<E>) {
        if (candidate == value)
            return raw;
    }
    return {};
}

// Exact, case-sensitive match; anything else gives nothing.
template<typename E>
constexpr std::optional<E> fromRaw(std::string_view raw)
{
    for (const auto& [candidate, text] : rawTable<E>) {
        if (text == raw)
            return candidate;
    }
    return std::nullopt;
}

template<typename E>
std::string toRawString(E value)
{
    return std::string(toRaw(value));
}

// Every case of the table, in the table's order: for the lists that offer or check every case.
template<typename E>
constexpr auto rawCases()
{
    std::array<E, rawTable<E>.size()> cases {};
    for (std::size_t index = 0; index < cases.size(); ++index)
        cases[index] = rawTable<E>[index].first;
    return cases;
}

} // namespace zorvi
