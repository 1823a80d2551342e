#pragma once

#include "Output/ContextField.h"
#include "Output/ContextSkip.h"
#include "Output/ContextSkipList.h"
#include "Output/TextContext.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

namespace zorvi {

struct AccountFeatures;

// Whether and how much of the focused field may go to the service with a dictation.
namespace ContextPolicy {

// Unicode scalars kept of each text.
inline constexpr std::size_t maxChars = 1000;
// How long a dictation waits for the context.
inline constexpr std::chrono::duration<double> budget {0.05};

// Lower-case desktop-file ids and window classes of web browsers.
inline constexpr auto browsers = std::to_array<std::string_view>({
    "google-chrome",
    "google-chrome-beta",
    "google-chrome-unstable",
    "com.google.chrome",
    "chromium",
    "chromium-browser",
    "org.chromium.chromium",
    "firefox",
    "firefox-esr",
    "org.mozilla.firefox",
    "firefox-developer-edition",
    "firefoxdeveloperedition",
    "firefox-nightly",
    "navigator",
    "microsoft-edge",
    "microsoft-edge-beta",
    "microsoft-edge-dev",
    "brave-browser",
    "brave-browser-beta",
    "brave-browser-nightly",
    "com.brave.browser",
    "vivaldi-stable",
    "vivaldi",
    "com.vivaldi.vivaldi",
    "opera",
    "librewolf",
    "io.gitlab.librewolf-community",
    "waterfox",
    "org.gnome.epiphany",
    "falkon",
    "org.kde.falkon",
});

// Accessible ids of address bars.
inline constexpr auto urlBarIdentifiers = std::to_array<std::string_view>({
    "web_browser_address_and_search_field",
    "urlbar-input",
    "addresseditbox",
});

bool isBrowser(std::string_view appId);
// Only when the account's features are known and offer context, and the user's
// context-awareness setting is on.
bool isEnabled(const std::optional<AccountFeatures>& features, bool contextAwareness);
// Roles as the accessibility bus names them ("password text"); the subrole is
// the page's own role for fields inside web content.
bool isSecure(std::string_view role, std::string_view subrole);
bool isNumeric(std::string_view role, std::string_view subrole);

// The first reason not to read the field, or nothing when it may be read.
std::optional<ContextSkip> skip(
    const ContextField& field, std::string_view ownAppId, const std::optional<ContextSkipList>& skipList);
// The field's texts, cut; nothing when it may not be read or holds no text.
std::optional<TextContext> read(const std::optional<ContextField>& field, std::string_view ownAppId,
    const std::optional<ContextSkipList>& skipList);
// The last `maxChars` scalars before the cursor, the first after it and of
// the selection; may split a character of several scalars.
TextContext cut(const TextContext& context);

} // namespace ContextPolicy

} // namespace zorvi
