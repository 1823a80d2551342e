#include "Settings/SpellingMap.h"

namespace zorvi::SpellingMap {

std::map<std::string, std::string> resolve(
    const std::map<std::string, std::string>& current, const std::map<std::string, std::string>& next)
{
    std::map<std::string, std::string> result;
    std::vector<std::pair<std::string, std::string>> changed;
    for (const auto& [key, value] : next) {
        auto held = current.find(key);
        if (held != current.end() && held->second == value)
            result.emplace(key, value);
        else
            changed.emplace_back(key, value);
    }
    sortByCanonicalOrder(changed, [](const auto& entry) -> const std::string& { return entry.first; });
    for (const auto& [key, value] : changed) {
        result[key] = value;
        if (auto reverse = result.find(value); reverse != result.end() && reverse->second == key)
            result.erase(reverse);
    }
    return result;
}

} // namespace zorvi::SpellingMap
