/*
 * Pairs every settings row, section heading and platform with the text it is known by, in one
 * constexpr table per enum. `SettingsRows.cpp` picks from the row and heading values to build the
 * panels, and its lists, not the order of the cases here, decide the order shown. The tables are
 * specialisations of one template chosen by the enum's type, so the same text may stand in two of
 * them.
 */
#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// One row of the settings panels; the raw value is the case name.
enum class SettingsRowId {
    shortcuts,
    microphone,
    appLanguage,
    theme,
    launchAtLogin,
    learnFromCorrections,
    permissions,
    // Takes the place of `permissions` when the platform is `windows`; the general panel never
    // lists both.
    microphoneAccess,
    checkLearning,
    checkSwitching,
    alwaysVisible,
    sounds,
    muteAudio,
    notifySuggestions,
    notifyAnnouncements,
    notifyMilestones,
    creatorMode,
    pressEnter,
    commandKey,
    pauseMusic,
    // Shares its name and text with a case of `SettingsHeading`; the two stay apart because each
    // type has its own table.
    localStorage,
    cloudStorage,
    contextAwareness,
    improve,
    exportData,
    deleteAllTranscripts,
};

// `std::to_array` takes the length from the list, so a case added above without a pair here only
// leaves the table one entry short. Add both together.
template <>
inline constexpr auto rawTable<SettingsRowId> = std::to_array<RawPair<SettingsRowId>>({
    {SettingsRowId::shortcuts, "shortcuts"},
    {SettingsRowId::microphone, "microphone"},
    {SettingsRowId::appLanguage, "appLanguage"},
    {SettingsRowId::theme, "theme"},
    {SettingsRowId::launchAtLogin, "launchAtLogin"},
    {SettingsRowId::learnFromCorrections, "learnFromCorrections"},
    {SettingsRowId::permissions, "permissions"},
    {SettingsRowId::microphoneAccess, "microphoneAccess"},
    {SettingsRowId::checkLearning, "checkLearning"},
    {SettingsRowId::checkSwitching, "checkSwitching"},
    {SettingsRowId::alwaysVisible, "alwaysVisible"},
    {SettingsRowId::sounds, "sounds"},
    {SettingsRowId::muteAudio, "muteAudio"},
    {SettingsRowId::notifySuggestions, "notifySuggestions"},
    {SettingsRowId::notifyAnnouncements, "notifyAnnouncements"},
    {SettingsRowId::notifyMilestones, "notifyMilestones"},
    {SettingsRowId::creatorMode, "creatorMode"},
    {SettingsRowId::pressEnter, "pressEnter"},
    {SettingsRowId::commandKey, "commandKey"},
    {SettingsRowId::pauseMusic, "pauseMusic"},
    {SettingsRowId::localStorage, "localStorage"},
    {SettingsRowId::cloudStorage, "cloudStorage"},
    {SettingsRowId::contextAwareness, "contextAwareness"},
    {SettingsRowId::improve, "improve"},
    {SettingsRowId::exportData, "exportData"},
    {SettingsRowId::deleteAllTranscripts, "deleteAllTranscripts"},
});

// The heading of a section of rows.
enum class SettingsHeading { sound, notifications, extras, localStorage, yourData };

template <>
inline constexpr auto rawTable<SettingsHeading> = std::to_array<RawPair<SettingsHeading>>({
    {SettingsHeading::sound, "sound"},
    {SettingsHeading::notifications, "notifications"},
    {SettingsHeading::extras, "extras"},
    {SettingsHeading::localStorage, "localStorage"},
    {SettingsHeading::yourData, "yourData"},
});

// The platform whose rows the general panel shows. This application builds
// its tables for `linuxDesktop` (raw "linux"); the `windows` variant stays in the table.
enum class SettingsPlatform { windows, linuxDesktop };

// Here a text differs from its case name. GCC in its GNU modes predefines `linux` as a macro,
// which would replace an enumerator of that name but leaves a string literal alone.
template <>
inline constexpr auto rawTable<SettingsPlatform> = std::to_array<RawPair<SettingsPlatform>>({
    {SettingsPlatform::windows, "windows"},
    {SettingsPlatform::linuxDesktop, "linux"},
});

} // namespace zorvi
