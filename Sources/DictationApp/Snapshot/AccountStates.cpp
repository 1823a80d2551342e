/*
 * Prepares sample stores for pictures of the account panel, the certificate sub-panel and the
 * delete-account sheet. A row name is looked up in a table of closures, and no store is touched
 * until the chosen closure is run with a store object and a language. The certificate closures
 * load the sample account first and lay the certificate data and the open sub-panel over it. The
 * delete sheets come as whole states instead, whose build step fills the store and then creates
 * the widget.
 */
#include "Snapshot/AccountStates.h"

#include "InsightsPage/InsightsPageModel.h"
#include "MainPages/Account/DeleteAccountSheetView.h"
#include "Models/AccountPanelModel.h"
#include "Models/SettingsStoreObject.h"
#include "Samples/SampleInsights.h"
#include "Samples/SampleSetups.h"
#include "Samples/SampleWindowRows.h"
#include "SettingsStore/SettingsSubpanel.h"

#include <map>

namespace zorvi::app {

namespace {

// The certificate row's data: the sample account has dictated 48,210 words.
void certificateSetup(SettingsStore& store, Lang lang)
{
    store.insights().setSample(Samples::linkedInModel(lang));
}

TableSetup account(SyncChip chip, bool certificate = false)
{
    return [chip, certificate](SettingsStoreObject& object, Lang lang) {
        Samples::accountSetup(object.store(), lang, chip);
        // The certificate data is added only on request, so the plain sync-chip rows keep just
        // what accountSetup loaded.
        if (certificate)
            certificateSetup(object.store(), lang);
    };
}

TableSetup certificatePanel(LinkedInVariant variant, std::optional<LinkedInField::FieldLabel> copied = {})
{
    return [variant, copied](SettingsStoreObject& object, Lang lang) {
        SettingsStore& store = object.store();
        Samples::accountSetup(store, lang, SyncChip::synced);
        certificateSetup(store, lang);
        store.push(LinkedInSubpanel {variant});
        // Runs for all three sub-panel rows; copied is empty except in linkedin-panel-copied,
        // which passes the name field.
        store.setLinkedInCopied(copied);
    };
}

} // namespace

TableSetup AccountStates::setup(std::string_view name)
{
    const std::map<std::string_view, TableSetup> setups {
        {"settings-account",
            [](SettingsStoreObject& object, Lang lang) {
                Samples::panelSetup(object.store(), lang, SettingsPanel::account, true);
            }},
        {"account-synced", account(SyncChip::synced)},
        {"account-syncing", account(SyncChip::syncing)},
        {"account-failed", account(SyncChip::failed)},
        {"account-linkedin-row", account(SyncChip::synced, true)},
        {"account-linkedin-row-only", account(SyncChip::synced, true)},
        {"linkedin-panel-words", certificatePanel(LinkedInWords {48210})},
        {"linkedin-panel-topuser", certificatePanel(LinkedInTopUser {202610})},
        {"linkedin-panel-copied", certificatePanel(LinkedInWords {48210}, LinkedInField::FieldLabel::name)},
    };
    const auto found = setups.find(name);
    // Returns a copy, as the map ends with this call; an unknown name gives an empty TableSetup.
    return found == setups.end() ? TableSetup {} : found->second;
}

std::vector<SnapshotState> AccountStates::deleteSheetStates()
{
    std::vector<SnapshotState> states;
    // The reference is not const, so that setup can be moved out of the row into its closure.
    for (Samples::DeleteSheetRow& row : Samples::deleteSheetStates()) {
        states.push_back(SnapshotState {
            .name = row.name,
            .size = {DeleteAccountSheetView::sheetWidth, 0},
            .build = [setup = std::move(row.setup)](SettingsStoreObject& object, Lang lang) -> QWidget* {
                SettingsStore& store = object.store();
                Samples::accountSetup(store, lang, SyncChip::synced);
                // The sheet is opened before its form is edited, and the view is built last, over
                // the finished store.
                store.openDeleteAccount();
                store.editForm([&](SheetForm& form) { setup(form, lang); });
                // The model lives as long as the image's store.
                return new DeleteAccountSheetView(*new AccountPanelModel(object, &object));
            },
        });
    }
    return states;
}

} // namespace zorvi::app
