/*
 * Resolves which category and tone apply to an app or website, and edits those choices. The
 * constructor filters the raw settings into typed maps; a lookup then turns an app id and site
 * into ordered keys and tries the user's override before the catalogue for each. Edits change the
 * maps in place and return only the entries that differ. Key lookups search the full catalogue
 * while category pages list only the shown targets, so the key of a hidden target is not taken for
 * one of the user's own.
 */
#include "Settings/StyleModel.h"

#include "Settings/UserSettings.h"
#include "Styles/SiteHost.h"
#include "Text/Unicode.h"

#include <algorithm>

namespace zorvi {

namespace {

constexpr std::string_view sitePrefix = "site:";
constexpr std::string_view appPrefix = "app:";

// A target without a category it knows stands under other.
StyleCategory builtInCategory(const StyleTarget& target)
{
    return fromRaw<StyleCategory>(target.category.value_or("")).value_or(StyleCategory::other);
}

bool hasKey(const StyleTarget& target, std::string_view key)
{
    return std::ranges::find(target.keys, key) != target.keys.end();
}

StyleApp targetRow(const StyleTarget& target)
{
    return {target.id, target.name, target.keys, builtInCategory(target)};
}

// The id is the whole key and the name is the key without its prefix, so "site:example.com" is
// named "example.com". The missing built-in category marks the row as the user's own; category()
// and move() rely on that.
StyleApp userOwnRow(const std::string& key)
{
    std::string_view name = key;
    if (name.starts_with(sitePrefix))
        name.remove_prefix(sitePrefix.size());
    else if (name.starts_with(appPrefix))
        name.remove_prefix(appPrefix.size());
    return {key, std::string(name), {key}, std::nullopt};
}

std::string siteKey(std::string_view host)
{
    return std::string(sitePrefix) + std::string(host);
}

StyleChange overrideChange(std::map<std::string, std::string> overrides)
{
    return {{}, std::move(overrides), std::nullopt};
}

} // namespace

StyleModel::StyleModel(const UserSettings& settings, std::vector<StyleTarget> all, const Listed& listed)
    : allTargets(std::move(all))
{
    // The parameter has already been moved from, so the loop reads the member. An empty
    // std::function throws when called, hence the test before the call.
    for (const StyleTarget& target : allTargets) {
        if (!listed || listed(target))
            targets.push_back(target);
    }
    for (const auto& [categoryRaw, toneRaw] : settings.tones) {
        const auto category = fromRaw<StyleCategory>(categoryRaw);
        const auto tone = fromRaw<Tone>(toneRaw);
        if (!category || !tone)
            continue;
        const std::vector<Tone> allowed = allowedTones(*category);
        if (std::ranges::find(allowed, *tone) != allowed.end())
            tones[*category] = *tone;
    }
    // Keys are not checked against the catalogue here: one that no target has is kept and later
    // becomes a row of the user's own.
    for (const auto& [key, categoryRaw] : settings.categoryOverrides) {
        if (const auto category = fromRaw<StyleCategory>(categoryRaw))
            overrides[key] = *category;
    }
    cleanupLevel = fromRaw<CleanupLevel>(settings.cleanupLevel).value_or(standardCleanupLevel);
}

std::vector<Tone> StyleModel::allowedTones(StyleCategory category)
{
    if (category == StyleCategory::personal)
        return {Tone::formal, Tone::casual, Tone::veryCasual};
    return {Tone::formal, Tone::casual, Tone::excited};
}

bool StyleModel::desktopCanMatch(const StyleTarget& target)
{
    // One matching key is enough, so a target with both a ".exe" key and a site key still counts.
    // Lower-casing first makes "app:Tool.EXE" fail as well.
    return std::ranges::any_of(target.keys, [](const std::string& key) {
        return key.starts_with(sitePrefix)
            || (key.starts_with(appPrefix) && !Unicode::lowercased(key).ends_with(".exe"));
    });
}

std::vector<std::string> StyleModel::targetKeys(std::string_view appId, std::optional<std::string_view> site)
{
    std::vector<std::string> keys;
    if (const std::optional<std::string> normalized = SiteHost::normalize(site)) {
        std::string_view host = *normalized;
        // Each round adds the host and then cuts its first label: "mail.example.com" gives
        // "site:mail.example.com", then "site:example.com", and stops at "com", which has no dot.
        // A host without a dot adds no site key.
        for (auto dot = host.find('.'); dot != std::string_view::npos; dot = host.find('.')) {
            keys.push_back(siteKey(host));
            host.remove_prefix(dot + 1);
        }
    }
    if (!appId.empty())
        keys.push_back(std::string(appPrefix) + std::string(appId));
    return keys;
}

const StyleTarget* StyleModel::targetWithKey(std::string_view key) const
{
    // The first target in catalogue order wins if two share a key. The returned pointer goes into
    // allTargets and must not outlive a change to that vector.
    const auto found
        = std::ranges::find_if(allTargets, [key](const StyleTarget& target) { return hasKey(target, key); });
    return found == allTargets.end() ? nullptr : &*found;
}

StyleCategory StyleModel::category(std::string_view appId, std::optional<std::string_view> site) const
{
    // Both sources are asked about one key before the next, broader key is tried. A catalogue
    // entry for "site:mail.example.com" therefore beats the user's override for
    // "site:example.com".
    for (const std::string& key : targetKeys(appId, site)) {
        if (const auto found = overrides.find(key); found != overrides.end())
            return found->second;
        if (const StyleTarget* target = targetWithKey(key))
            return builtInCategory(*target);
    }
    return StyleCategory::other;
}

std::optional<std::pair<Tone, StyleCategory>> StyleModel::toneLabel(
    std::string_view appId, std::optional<std::string_view> site) const
{
    const StyleCategory applies = category(appId, site);
    const std::optional<Tone> tone = selected(applies);
    if (!tone)
        return std::nullopt;
    return std::pair {*tone, applies};
}

std::optional<Tone> StyleModel::selected(StyleCategory category) const
{
    const auto found = tones.find(category);
    if (found == tones.end())
        return std::nullopt;
    return found->second;
}

StyleCategory StyleModel::effectiveCategory(const StyleTarget& target) const
{
    // The first key with an override decides, in the target's own key order, even if a later key
    // is overridden differently.
    for (const std::string& key : target.keys) {
        if (const auto found = overrides.find(key); found != overrides.end())
            return found->second;
    }
    return builtInCategory(target);
}

StyleCategory StyleModel::category(const StyleApp& app) const
{
    // A catalogue row is looked up again by id, so the answer follows the current overrides of all
    // the target's keys. A row of the user's own, or one whose target is gone, is judged by its
    // first key alone.
    if (app.builtIn) {
        const auto target
            = std::ranges::find_if(allTargets, [&app](const StyleTarget& candidate) { return candidate.id == app.id; });
        if (target != allTargets.end())
            return effectiveCategory(*target);
    }
    if (app.keys.empty())
        return StyleCategory::other;
    const auto found = overrides.find(app.keys.front());
    return found == overrides.end() ? StyleCategory::other : found->second;
}

// Overridden keys that belong to no target of the catalogue, shown or not.
std::vector<std::string> StyleModel::userOwnKeys() const
{
    std::vector<std::string> keys;
    for (const auto& [key, category] : overrides) {
        if (!targetWithKey(key))
            keys.push_back(key);
    }
    return keys;
}

std::vector<StyleApp> StyleModel::apps(StyleCategory category) const
{
    std::vector<StyleApp> rows;
    for (const StyleTarget& target : targets) {
        if (effectiveCategory(target) == category)
            rows.push_back(targetRow(target));
    }
    // Each row is paired with its NFC name, so composed and decomposed forms of the same name sort
    // alike. The keys arrive in map order and the sort is stable, so of two rows named "x",
    // "app:x" comes before "site:x".
    std::vector<std::pair<std::string, StyleApp>> own;
    for (const std::string& key : userOwnKeys()) {
        if (overrides.at(key) == category) {
            StyleApp row = userOwnRow(key);
            own.emplace_back(Unicode::nfc(row.name), std::move(row));
        }
    }
    // UTF-8 byte order is the order of the scalar values.
    std::ranges::stable_sort(own, {}, [](const auto& entry) -> const std::string& { return entry.first; });
    for (auto& [sortName, row] : own)
        rows.push_back(std::move(row));
    return rows;
}

std::optional<StyleApp> StyleModel::app(std::string_view host) const
{
    return rowOwning(siteKey(host));
}

std::optional<StyleApp> StyleModel::installedApp(std::string_view appId) const
{
    return rowOwning(std::string(appPrefix) + std::string(appId));
}

std::optional<StyleApp> StyleModel::rowOwning(const std::string& key) const
{
    // The catalogue is asked first, so an overridden key that belongs to a target yields the
    // target's full row and not a bare one of the user's own.
    if (const StyleTarget* target = targetWithKey(key))
        return targetRow(*target);
    if (overrides.contains(key))
        return userOwnRow(key);
    return std::nullopt;
}

StyleChange StyleModel::choose(Tone tone, StyleCategory category)
{
    const std::vector<Tone> allowed = allowedTones(category);
    // A tone the category does not offer is ignored and gives the same empty change as one already
    // chosen, so the caller cannot tell the two apart.
    if (std::ranges::find(allowed, tone) == allowed.end() || selected(category) == tone)
        return {};
    tones[category] = tone;
    return {{{toRawString(category), toRawString(tone)}}, {}, std::nullopt};
}

StyleChange StyleModel::move(const StyleApp& app, StyleCategory category)
{
    // No override is wanted where a target goes back to its own category.
    const bool backToOwn = app.builtIn == category;
    std::map<std::string, std::string> changed;
    // Only keys whose override really changes are recorded: if the first of two keys already has
    // the category, just the second is returned. Going back records an empty value for each erased
    // key, the removal marker StyleChange::applied expects. A row of the user's own has no
    // built-in category, so it is never erased here.
    for (const std::string& key : app.keys) {
        const auto found = overrides.find(key);
        if (backToOwn) {
            if (found != overrides.end()) {
                overrides.erase(found);
                changed[key] = "";
            }
        } else if (found == overrides.end() || found->second != category) {
            overrides[key] = category;
            changed[key] = toRawString(category);
        }
    }
    return overrideChange(std::move(changed));
}

StyleChange StyleModel::addWebsite(std::string_view host, StyleCategory category)
{
    return addOwnKey(siteKey(host), category);
}

StyleChange StyleModel::addApp(std::string_view appId, StyleCategory category)
{
    return addOwnKey(std::string(appPrefix) + std::string(appId), category);
}

StyleChange StyleModel::addOwnKey(const std::string& key, StyleCategory category)
{
    // The catalogue is not consulted, so adding a key that a target already has works as an
    // override of that target.
    if (const auto found = overrides.find(key); found != overrides.end() && found->second == category)
        return {};
    overrides[key] = category;
    return overrideChange({{key, toRawString(category)}});
}

StyleChange StyleModel::removeWebsite(std::string_view host)
{
    const std::string key = siteKey(host);
    // Where no override was stored there is nothing to remove, and no marker is returned.
    if (overrides.erase(key) == 0)
        return {};
    return overrideChange({{key, ""}});
}

StyleChange StyleModel::setCleanupLevel(CleanupLevel level)
{
    if (level == cleanupLevel)
        return {};
    cleanupLevel = level;
    return {{}, {}, toRawString(level)};
}

} // namespace zorvi
