#pragma once

#include "DataExport/DataExportFlow.h"
#include "DataExport/ExportRequestAnswer.h"
#include "DataExport/ExportStatus.h"
#include "Interface/Lang.h"
#include "Profile/AccountInfo.h"
#include "Samples/SampleCatalogues.h"
#include "Settings/StyleWizard.h"
#include "Settings/SyncChip.h"
#include "SettingsStore/SettingsPanel.h"
#include "SettingsStore/SettingsStore.h"
#include "Shortcuts/KeyChord.h"
#include "Shortcuts/ShortcutSet.h"
#include "Styles/StyleCategory.h"

#include <memory>
#include <optional>

namespace zorvi::Samples {

// The setups below fill the fresh store of one snapshot image with sample
// values; nothing they make reaches the network, the user's files or a timer.

// Loads a sample profile with the sample presets, statistics (or the given
// ones) and clock; the style targets only when asked for.
enum class WithTargets { no, yes };
void loadSample(SettingsStore& store, const ProfileView& profile, WithTargets targets = WithTargets::no,
    const HomeStats& stats = sampleStats());

// The signed-in sample account ("user_sample"), with the features given.
AccountInfo sampleAccount(std::optional<AccountFeatures> features = std::nullopt);
// Cloud storage, context and improvement all offered (gate on), or none of them.
AccountFeatures gateFeatures(bool gate);

// The sample profile of the language and the sample account with the chip; the account panel.
void accountSetup(SettingsStore& store, Lang lang, SyncChip chip);

// The sample profile and account (chip synced, features by `gate`); with an
// export status, a data export over the fixed port, opened as if its panel
// showed; the panel shown. The device switches are the store's own.
void panelSetup(SettingsStore& store, Lang lang, SettingsPanel panel, bool gate,
    std::optional<ExportStatus> exportStatus = std::nullopt);

// A data export over a port that answers `status` and `request` at once; it
// never polls or expires by timer.
std::shared_ptr<DataExportFlow> fixedExport(ExportStatus status, ExportRequestAnswer request);

// Left Control + left Alt + 6: the chord of the sample transform "t1".
KeyChord sampleChord();

// The transforms profile with "t1" and "t2" and polish auto-applied; the
// general panel with its shortcuts sub-panel over `shortcuts`, "t1" bound to
// left Control + left Alt + L, the row "shortcut-<hover>" under the pointer.
void shortcutsSetup(SettingsStore& store, Lang lang, ShortcutSet shortcuts, std::optional<int> hover);

// The profile, every permission granted, the shortcuts; the general panel's shortcuts sub-panel.
void generalShortcuts(SettingsStore& store, const ProfileView& profile, ShortcutSet shortcuts);

// Every permission counts as granted, but those listed.
void grantPermissions(SettingsStore& store, std::vector<Permission> missing = {});

// The profile with the twelve style targets; the style page on the tab, its
// banner closed unless `banner`, the wizard at a step or closed.
void stylesSetup(SettingsStore& store, const ProfileView& profile, StyleCategory tab, bool banner,
    std::optional<StyleWizard> wizard);

// The dictionary page's import preview of the sample word list, "words.csv".
void sampleImport(SettingsStore& store);
// The snippets page's import preview of the sample snippet list, "snippets.json".
void snippetsImport(SettingsStore& store);

} // namespace zorvi::Samples
