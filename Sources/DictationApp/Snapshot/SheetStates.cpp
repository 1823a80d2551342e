/*
 * Builds a snapshot state for each edit sheet, from the sheet's kind, an optional change to its
 * form and an optional error. When an image is drawn, the store is filled with the sample profile,
 * the sheet is opened, its form is edited, and the view is made last over that finished state.
 */
#include "Snapshot/SheetStates.h"

#include "Interface/L10n.h"
#include "Models/SettingsStoreObject.h"
#include "Samples/SampleProfile.h"
#include "Samples/SampleSetups.h"
#include "Windows/SheetView.h"

namespace zorvi::app {

namespace {

constexpr QSize sheetSize {440, 420};

// What the add sheet offers on the snapshot desktop (no icons are drawn in images).
std::vector<InstalledApps::App> sampleInstalledApps()
{
    return {{"org.example.Chat", "Chat"}, {"org.example.Mail", "Mail"}, {"org.example.Notes", "Notes"}};
}

// The error is put straight into the form, not reached by submitting it, so a change to the checks
// of the input does not show in these images.
SnapshotState sheetState(
    std::string name, SheetKind kind, std::function<void(SheetForm&)> setup = {}, std::optional<K> error = std::nullopt)
{
    return {std::move(name), sheetSize,
        [kind = std::move(kind), setup = std::move(setup), error](SettingsStoreObject& object, Lang lang) -> QWidget* {
            SettingsStore& store = object.store();
            Samples::loadSample(store, Samples::sampleProfile(lang));
            object.setInstalledApps(&sampleInstalledApps);
            store.open(kind);
            // The setup runs first and the error is written after it, so an error passed to this
            // function wins over one the setup leaves.
            store.editForm([&](SheetForm& form) {
                if (setup)
                    setup(form);
                // The error as the sheet would show it, in the image's language.
                if (error)
                    form.error = std::string(L10n::t(*error, lang));
            });
            return new SheetView(object, kind);
        }};
}

} // namespace

std::vector<SnapshotState> SheetStates::states()
{
    // The filled-in values are plain form fields; the application chosen in the last state must be
    // an identifier from the sample list above.
    return {
        sheetState("sheet-recognise", AddDictionarySheet {}),
        sheetState("sheet-correct", AddDictionarySheet {},
            [](SheetForm& form) {
                form.mode = SheetForm::Mode::correct;
                form.from = "الروئس";
                form.to = "ROAS";
            }),
        sheetState(
            "sheet-duplicate", AddDictionarySheet {}, [](SheetForm& form) { form.term = "roas"; }, K::errDuplicateWord),
        sheetState("sheet-spelling", AddSpellingSheet {},
            [](SheetForm& form) {
                form.from = "بردو";
                form.to = "برضه";
            }),
        sheetState("sheet-addwebsite", AddWebsiteSheet {}, [](SheetForm& form) { form.websiteFocused = true; }),
        sheetState(
            "sheet-addwebsite-error", AddWebsiteSheet {}, [](SheetForm& form) { form.website = "portal client"; },
            K::errWebsite),
        sheetState("gallery-sheet-addapp", AddWebsiteSheet {}, [](SheetForm& form) { form.app = "org.example.Notes"; }),
    };
}

} // namespace zorvi::app
