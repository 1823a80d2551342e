#include "Settings/SpellingMap.h"
#include "Support/Json.h"
#include "Support/JsonField.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace {

// {"current": {variant: spelling}, "next": {variant: spelling}}, as the
// profile's settings carry the map; members that are not strings are skipped.
std::map<std::string, std::string> mapOf(const zorvi::Json& document, std::string_view key)
{
    std::map<std::string, std::string> map;
    if (const auto* object = zorvi::JsonField::find(document, key); object && object->is_object()) {
        for (const auto& [variant, spelling] : object->items()) {
            if (spelling.is_string())
                map.emplace(variant, spelling.get<std::string>());
        }
    }
    return map;
}

} // namespace

// Spelling maps come from the service's profile and from imported files. The
// result keeps only keys of `next`, and a new or changed entry never stays
// beside its exact reverse.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto document = zorvi::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!document)
        return 0;
    const auto current = mapOf(*document, "current");
    const auto next = mapOf(*document, "next");
    const auto resolved = zorvi::SpellingMap::resolve(current, next);
    const auto changed = [&](const std::string& variant, const std::string& spelling) {
        const auto held = current.find(variant);
        return held == current.end() || held->second != spelling;
    };
    for (const auto& [variant, spelling] : resolved) {
        if (!next.contains(variant))
            __builtin_trap();
        const auto reverse = resolved.find(spelling);
        if (reverse != resolved.end() && reverse->second == variant
            && (changed(variant, spelling) || changed(spelling, variant)))
            __builtin_trap();
    }
    return 0;
}
