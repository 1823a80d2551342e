/*
 * Puts a settings store into one fixed, repeatable state per function, each showing a particular
 * page, panel or import preview. The page and panel setups load a sample profile first and then
 * lay the account, shortcuts, permissions or wizard over it. The import setups and
 * grantPermissions load no profile and work on the store as they find it. Profile, clock, account
 * and export answers come from the other sample sources, so a change there shows in each setup
 * that uses them.
 */
#include "Samples/SampleSetups.h"

#include "DataExport/DataExportPort.h"
#include "ProfileImport/ImportPreview.h"
#include "Samples/SampleClock.h"
#include "Samples/SampleImport.h"
#include "Samples/SampleProfile.h"
#include "Samples/SnapshotExport.h"
#include "SettingsStore/SettingsSubpanel.h"
#include "Shortcuts/KeyCode.h"
#include "Support/Bytes.h"
#include "Twins/InMemoryPermissions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zorvi::Samples {

namespace {

// The sample lists are constants: one that gives no preview is a fault of the samples.
ImportPreview samplePreview(ImportKind kind, const std::string& text, const ImportCurrent& current)
{
    // The result is a variant, and its preview is moved out of this local copy, which is not used
    // again.
    auto made = ImportPreview::make(kind, bytesOf(text), current);
    if (auto* preview = std::get_if<ImportPreview>(&made))
        return std::move(*preview);
    // Ending the process here spares the import setups a failure path of their own.
    std::fprintf(stderr, "zorvi: the sample %s list gives no preview\n", std::string(toRaw(kind)).c_str());
    std::abort();
}

} // namespace

void loadSample(SettingsStore& store, const ProfileView& profile, WithTargets targets, const HomeStats& stats)
{
    static const std::vector<StyleTarget> none;
    store.loadSample(
        profile, samplePresets(), stats, sampleNow(), targets == WithTargets::yes ? sampleTargets() : none);
}

AccountInfo sampleAccount(std::optional<AccountFeatures> features)
{
    return AccountInfo {
        .userId = std::string(SampleNames::userId),
        .email = std::string(SampleNames::email),
        .name = std::string(SampleNames::fullName),
        .features = features,
    };
}

AccountFeatures gateFeatures(bool gate)
{
    return AccountFeatures {.cloudStorage = gate, .context = gate, .improve = gate};
}

void accountSetup(SettingsStore& store, Lang lang, SyncChip chip)
{
    loadSample(store, sampleProfile(lang));
    store.loadSampleAccount(sampleAccount(), chip);
    store.showPanel(SettingsPanel::account);
}

std::shared_ptr<DataExportFlow> fixedExport(ExportStatus status, ExportRequestAnswer request)
{
    // The flow holds its port by reference: the port goes with the flow. It
    // reads the samples' clock: a ready export stays ready whatever the date.
    auto port = std::make_shared<SnapshotExport>(std::move(status), request);
    // The deleter's copy of the port keeps it alive: the flow is deleted while the deleter still
    // holds the port, so its reference never dangles. The last function ignores the delay and the
    // callback it is given, so work scheduled through it never runs.
    return std::shared_ptr<DataExportFlow>(
        new DataExportFlow(
            *port, [] { return sampleNow(); }, [](Seconds, std::function<void()>) {}),
        [port](DataExportFlow* flow) { delete flow; });
}

void panelSetup(
    SettingsStore& store, Lang lang, SettingsPanel panel, bool gate, std::optional<ExportStatus> exportStatus)
{
    loadSample(store, sampleProfile(lang));
    // Here the features are set and all follow the gate, whereas accountSetup leaves them unset.
    store.loadSampleAccount(sampleAccount(gateFeatures(gate)), SyncChip::synced);
    if (exportStatus) {
        // The store receives a copy of the pointer, so the local one can still be used to open the
        // panel. An export requested through this flow is answered with building.
        std::shared_ptr<DataExportFlow> flow = fixedExport(*exportStatus, ExportRequestAnswer::building);
        store.setDataExport(flow);
        flow->panelOpened();
    }
    store.showPanel(panel);
}

KeyChord sampleChord()
{
    return KeyChord {.modifiers = {Modifier::leftControl, Modifier::leftAlt}, .keyCode = KeyCode::digit6};
}

void shortcutsSetup(SettingsStore& store, Lang lang, ShortcutSet shortcuts, std::optional<int> hover)
{
    // A count of 2 gives the profile "t1" and "t2", so the chord bound to "t1" below names a
    // transform that exists.
    loadSample(store, transformsProfile(lang, 2, "polish"));
    store.showPanel(SettingsPanel::general);
    // A refusal leaves the set as it was; the fixed chord is always accepted.
    shortcuts.setCustom(
        KeyChord {.modifiers = {Modifier::leftControl, Modifier::leftAlt}, .keyCode = KeyCode::l}, "t1");
    // The set was taken by value, so the added chord does not show in the caller's own set.
    store.setShortcuts(std::move(shortcuts));
    // A hover of 2 names the row "shortcut-2"; without a value the store is told that no row is
    // hovered.
    store.setHovered(hover ? std::optional<std::string>("shortcut-" + std::to_string(*hover)) : std::nullopt);
    store.push(ShortcutsSubpanel {});
}

void grantPermissions(SettingsStore& store, std::vector<Permission> missing)
{
    auto permissions = std::make_shared<InMemoryPermissions>();
    // Grants whatever the list does not name, so an empty list grants all of them and a permission
    // listed twice changes nothing.
    for (const Permission permission : allPermissions)
        if (std::find(missing.begin(), missing.end(), permission) == missing.end())
            permissions->grantedNow.insert(permission);
    permissions->readable = true;
    store.setPermissionProbe(std::move(permissions));
}

// Unlike shortcutsSetup, this takes the profile from the caller, binds no chord of its own and
// leaves the hovered row alone.
void generalShortcuts(SettingsStore& store, const ProfileView& profile, ShortcutSet shortcuts)
{
    loadSample(store, profile);
    store.showPanel(SettingsPanel::general);
    grantPermissions(store);
    store.setShortcuts(std::move(shortcuts));
    store.push(ShortcutsSubpanel {});
}

void stylesSetup(
    SettingsStore& store, const ProfileView& profile, StyleCategory tab, bool banner, std::optional<StyleWizard> wizard)
{
    loadSample(store, profile, WithTargets::yes);
    store.setPage(MainPage::style);
    store.setStyleTab(tab);
    // The banner is only closed here, never opened: with the flag set, the store's own state
    // decides whether it shows.
    if (!banner)
        store.closeBanner("style");
    store.setWizard(std::move(wizard));
}

void sampleImport(SettingsStore& store)
{
    // The word list is compared with a reference derived from the store's present contents, while
    // the snippet list uses those contents directly. A profile meant to count in the preview has
    // to be loaded before this call.
    store.showImport(
        samplePreview(ImportKind::dictionary, wordsImportText(), wordsImportReference(store.importCurrent())),
        "words.csv");
}

void snippetsImport(SettingsStore& store)
{
    store.showImport(samplePreview(ImportKind::snippets, snippetsImportText(), store.importCurrent()), "snippets.json");
}

} // namespace zorvi::Samples
