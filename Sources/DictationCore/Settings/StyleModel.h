#pragma once

#include "Settings/StyleChange.h"
#include "Settings/StyleTarget.h"
#include "Styles/CleanupLevel.h"
#include "Styles/StyleApp.h"
#include "Styles/StyleCategory.h"
#include "Styles/Tone.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvi {

struct UserSettings;

// The user's style settings as the styles page and the tone label see them:
// a tone per category, a category per app or website key, and the clean-up
// level. Each edit changes this copy and returns the same edit as a change
// for the service; an edit that changes nothing returns the empty change.
//
// Keys are "app:" followed by an application id, or "site:" followed by a
// lower-case host without "www." or port.
struct StyleModel {
    // Every target the service published, in its order.
    std::vector<StyleTarget> allTargets;
    // The targets shown on the styles page.
    std::vector<StyleTarget> targets;
    // Only tones their category allows.
    std::map<StyleCategory, Tone> tones;
    std::map<std::string, StyleCategory> overrides;
    CleanupLevel cleanupLevel {standardCleanupLevel};

    using Listed = std::function<bool(const StyleTarget&)>;

    StyleModel() = default;
    // Unknown categories and tones, tones a category does not allow and
    // unknown clean-up levels in the settings are dropped (the level reads as light).
    // Without `listed` every target is shown.
    StyleModel(const UserSettings& settings, std::vector<StyleTarget> allTargets, const Listed& listed = {});

    // The tones a category offers, in display order.
    static std::vector<Tone> allowedTones(StyleCategory category);
    // A target this desktop can meet: one with a site key, or an app key that
    // does not name a program of the other desktop (".exe").
    static bool desktopCanMatch(const StyleTarget& target);
    // The keys of a dictation's target, most specific first: the site and each
    // parent domain (never the top-level domain alone), then the application.
    static std::vector<std::string> targetKeys(std::string_view appId, std::optional<std::string_view> site);

    // The category of a dictation's target: per key, most specific first, the
    // user's override and then the catalogue decide; other when none does.
    StyleCategory category(std::string_view appId, std::optional<std::string_view> site) const;
    // The chosen tone of that category, with the category; none when no tone is chosen.
    std::optional<std::pair<Tone, StyleCategory>> toneLabel(
        std::string_view appId, std::optional<std::string_view> site) const;
    std::optional<Tone> selected(StyleCategory category) const;
    bool hasTones() const { return !tones.empty(); }
    // The category under which a row stands now.
    StyleCategory category(const StyleApp& app) const;
    // The rows of a category: the shown targets in the service's order, then
    // the user's own keys sorted by name.
    std::vector<StyleApp> apps(StyleCategory category) const;
    // The row owning "site:" + host (the host already normalised), shown or not.
    std::optional<StyleApp> app(std::string_view host) const;
    // The row owning "app:" + an installed application's desktop-file id, shown or not.
    std::optional<StyleApp> installedApp(std::string_view appId) const;

    StyleChange choose(Tone tone, StyleCategory category);
    // Overrides each of the row's keys, or drops the overrides when a target
    // goes back to its own category.
    StyleChange move(const StyleApp& app, StyleCategory category);
    StyleChange addWebsite(std::string_view host, StyleCategory category);
    // The user's own key "app:" + the desktop-file id, under the category.
    StyleChange addApp(std::string_view appId, StyleCategory category);
    StyleChange removeWebsite(std::string_view host);
    StyleChange setCleanupLevel(CleanupLevel level);

    bool operator==(const StyleModel&) const = default;

private:
    StyleCategory effectiveCategory(const StyleTarget& target) const;
    std::vector<std::string> userOwnKeys() const;
    const StyleTarget* targetWithKey(std::string_view key) const;
    std::optional<StyleApp> rowOwning(const std::string& key) const;
    StyleChange addOwnKey(const std::string& key, StyleCategory category);
};

} // namespace zorvi
