/*
 * Reads the release notes strictly from JSON and picks the entry that is due. Loading is all or
 * nothing, and decode turns a failed load into an empty list, so only load lets a caller tell a
 * damaged list from an empty one. The due check expects a last-seen version already resolved by
 * effectiveLastSeen, and compares parsed versions rather than text. No state is kept between
 * calls.
 */
#include "Updates/WhatsNew.h"

#include "Support/Json.h"
#include "Text/Unicode.h"
#include "Updates/AppVersion.h"

#include <nlohmann/json.hpp>

namespace zorvi::WhatsNew {

namespace {

std::optional<std::vector<std::string>> whatsNewLines(const Json& entry, const char* key)
{
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_array() || found->size() > maxLines)
        return std::nullopt;
    std::vector<std::string> lines;
    lines.reserve(found->size());
    for (const Json& line : *found) {
        if (!line.is_string())
            return std::nullopt;
        const auto& text = line.get_ref<const std::string&>();
        // A scalar takes at most 4 bytes in UTF-8, so text over 4 * 300 = 1200 bytes must exceed
        // the limit and is refused before its scalars are counted.
        if (text.size() > 4 * maxLineScalars || Unicode::scalarCount(text) > maxLineScalars)
            return std::nullopt;
        lines.push_back(text);
    }
    return lines;
}

} // namespace

std::optional<std::vector<WhatsNewEntry>> load(std::string_view text)
{
    if (text.size() > maxResourceBytes)
        return std::nullopt;
    const auto json = parseJson(text);
    if (!json || !json->is_array())
        return std::nullopt;
    std::vector<WhatsNewEntry> entries;
    entries.reserve(json->size());
    for (const Json& item : *json) {
        if (!item.is_object())
            return std::nullopt;
        const auto version = item.find("version");
        auto en = whatsNewLines(item, "en");
        auto ar = whatsNewLines(item, "ar");
        if (version == item.end() || !version->is_string() || !en || !ar)
            return std::nullopt;
        entries.push_back({version->get<std::string>(), std::move(*en), std::move(*ar)});
    }
    return entries;
}

std::vector<WhatsNewEntry> decode(std::string_view text)
{
    return load(text).value_or(std::vector<WhatsNewEntry> {});
}

std::optional<std::string> effectiveLastSeen(const std::optional<std::string>& stored, bool hasPriorInstall)
{
    if (stored)
        return stored;
    if (hasPriorInstall)
        return std::string("0.2.0");
    return std::nullopt;
}

std::optional<WhatsNewEntry> shouldShow(
    const std::optional<std::string>& lastSeen, std::string_view current, const std::vector<WhatsNewEntry>& entries)
{
    if (!lastSeen)
        return std::nullopt;
    const auto seen = AppVersion::parse(*lastSeen);
    const auto running = AppVersion::parse(current);
    // An equal or higher last-seen version, as after a downgrade, shows nothing.
    if (!seen || !running || !(*seen < *running))
        return std::nullopt;
    for (const WhatsNewEntry& entry : entries) {
        // running holds a value here, so an entry whose version does not parse compares unequal
        // and is passed over.
        if (AppVersion::parse(entry.version) == running)
            return entry;
    }
    return std::nullopt;
}

} // namespace zorvi::WhatsNew
