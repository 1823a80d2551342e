/*
 * Decides which rows each settings panel shows and how they are grouped, from the platform, the
 * account's features and whether the account is known. `allSections` lays a panel out in full,
 * leaving a group without rows where its condition fails; `sections` then drops the empty groups,
 * and `rows` flattens what is left in the same order. Nothing is kept between calls, so a changed
 * input shows at the next one.
 */
#include "SettingsStore/SettingsRows.h"

#include <algorithm>

namespace zorvi {

namespace {

using Row = SettingsRowId;

// The Linux desktop gets groups of 2, 4, 1 and 2 rows; `windows` gets 2, 4, 1 and 0, and
// `sections` drops the last.
std::vector<SettingsSection> generalSections(SettingsPlatform platform)
{
    const bool windows = platform == SettingsPlatform::windows;
    return {
        {std::nullopt, {Row::shortcuts, Row::microphone}},
        {std::nullopt, {Row::appLanguage, Row::theme, Row::launchAtLogin, Row::learnFromCorrections}},
        {std::nullopt, {windows ? Row::microphoneAccess : Row::permissions}},
        {std::nullopt, windows ? std::vector<Row> {} : std::vector<Row> {Row::checkLearning, Row::checkSwitching}},
    };
}

std::vector<SettingsSection> dataPrivacySections(const SettingsRows& inputs)
{
    std::vector<Row> offered;
    if (inputs.features) {
        if (inputs.features->cloudStorage)
            offered.push_back(Row::cloudStorage);
        if (inputs.features->context)
            offered.push_back(Row::contextAwareness);
        if (inputs.features->improve)
            offered.push_back(Row::improve);
    }
    std::vector<Row> yourData;
    if (inputs.accountKnown)
        yourData = {Row::exportData, Row::deleteAllTranscripts};
    return {
        {SettingsHeading::localStorage, {Row::localStorage}},
        {std::nullopt, std::move(offered)},
        {SettingsHeading::yourData, std::move(yourData)},
    };
}

std::vector<SettingsSection> allSections(SettingsPanel panel, const SettingsRows& inputs)
{
    switch (panel) {
    case SettingsPanel::general:
        return generalSections(inputs.platform);
    case SettingsPanel::system:
        return {
            {std::nullopt, {Row::alwaysVisible}},
            {SettingsHeading::sound, {Row::sounds, Row::muteAudio}},
            {SettingsHeading::notifications, {Row::notifySuggestions, Row::notifyAnnouncements, Row::notifyMilestones}},
            {SettingsHeading::extras, {Row::creatorMode}},
        };
    case SettingsPanel::experimental:
        return {{std::nullopt, {Row::pressEnter, Row::commandKey, Row::pauseMusic}}};
    case SettingsPanel::dataPrivacy:
        return dataPrivacySections(inputs);
    case SettingsPanel::account:
        return {};
    }
    // Reached only by a value outside the enumerators. The switch has no `default`, so a compiler
    // that warns about unhandled cases can point at a newly added panel.
    return {};
}

} // namespace

std::vector<SettingsSection> SettingsRows::sections(SettingsPanel panel) const
{
    std::vector<SettingsSection> sections = allSections(panel, *this);
    // A heading goes together with its rows: with no features and an unknown account, the data
    // panel's three groups shrink to the one holding `localStorage`.
    std::erase_if(sections, [](const SettingsSection& section) { return section.rows.empty(); });
    return sections;
}

std::vector<SettingsRowId> SettingsRows::rows(SettingsPanel panel) const
{
    std::vector<SettingsRowId> rows;
    for (const SettingsSection& section : sections(panel))
        rows.insert(rows.end(), section.rows.begin(), section.rows.end());
    return rows;
}

} // namespace zorvi
