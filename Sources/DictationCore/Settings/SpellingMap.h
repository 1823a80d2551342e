#pragma once

#include "Text/Unicode.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zorvi {

// The user's spelling map: a variant spelling to the spelling to write instead.
namespace SpellingMap {

// The map to send after the user changed `current` into `next`: every new or
// changed entry, applied in key order, removes its exact reverse, so a newly
// chosen direction of a pair replaces the opposite one.
std::map<std::string, std::string> resolve(
    const std::map<std::string, std::string>& current, const std::map<std::string, std::string>& next);

// Sorts ascending by the Unicode scalars of the NFC form of each item's key, with
// no locale or case folding. Equal NFC forms keep their order.
template <typename Item, typename Key> void sortByCanonicalOrder(std::vector<Item>& items, Key&& key)
{
    std::vector<std::pair<std::string, Item>> keyed;
    keyed.reserve(items.size());
    for (auto& item : items) {
        std::string canonical = Unicode::nfc(key(item));
        keyed.emplace_back(std::move(canonical), std::move(item));
    }
    // Byte order of well-formed UTF-8 is scalar order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    items.clear();
    for (auto& entry : keyed)
        items.push_back(std::move(entry.second));
}

} // namespace SpellingMap

} // namespace zorvi
