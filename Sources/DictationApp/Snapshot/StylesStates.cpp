/*
 * Answers a state name with a setup that fills a store for the style screens, or with an empty one
 * when the name is not in its table. Each row combines a profile, a tab, a banner flag and perhaps
 * a wizard step. The lookup happens at once, but the profile is built only when the returned
 * function runs, because it depends on the language of the image.
 */
#include "Snapshot/StylesStates.h"

#include "Models/SettingsStoreObject.h"
#include "Samples/SampleProfile.h"
#include "Samples/SampleSetups.h"

#include <map>
#include <optional>

namespace zorvi::app {

namespace {

struct StylesRow {
    Samples::StyleProfileOptions profile;
    StyleCategory tab;
    bool banner;
    // Left empty by the rows that show no wizard.
    std::optional<StyleWizard> wizard {};
};

StyleWizard wizardAt(StyleWizard::Step step)
{
    return StyleWizard {step};
}

} // namespace

TableSetup StylesStates::setup(std::string_view name)
{
    const Samples::StyleProfileOptions tones {.tones = true, .snippetSignOff = false, .cleanup = "light"};
    const Samples::StyleProfileOptions noTones {.tones = false, .snippetSignOff = false, .cleanup = "light"};
    // Rows that spell out their own options leave some fields unnamed, and those take the defaults
    // of `StyleProfileOptions`. The wizard rows use the profile without tones for the intro and
    // personal steps, and the one with tones from the work step on.
    const std::map<std::string_view, StylesRow> rows {
        {"style-personal", {tones, StyleCategory::personal, true}},
        {"style-work", {tones, StyleCategory::work, false}},
        {"style-email", {tones, StyleCategory::email, false}},
        {"style-other", {tones, StyleCategory::other, false}},
        {"style-notones", {noTones, StyleCategory::personal, true}},
        {"style-cleanup-end", {{.tones = true, .cleanup = "medium"}, StyleCategory::work, false}},
        {"style-email-snippet-end", {{.tones = true, .snippetSignOff = true}, StyleCategory::email, false}},
        {"style-wizard-intro", {noTones, StyleCategory::personal, true, wizardAt(StyleWizard::Step::intro)}},
        {"style-wizard-personal", {noTones, StyleCategory::personal, true, wizardAt(StyleWizard::Step::personal)}},
        {"style-wizard-work", {tones, StyleCategory::personal, true, wizardAt(StyleWizard::Step::work)}},
        {"style-wizard-email", {tones, StyleCategory::personal, true, wizardAt(StyleWizard::Step::email)}},
        {"style-wizard-other", {tones, StyleCategory::personal, true, wizardAt(StyleWizard::Step::other)}},
    };
    const auto found = rows.find(name);
    // The empty setup lets `setupFor` go on to the next module.
    if (found == rows.end())
        return {};
    // The row is copied into the function because the map is local and gone by the time the setup
    // is called.
    return [row = found->second](SettingsStoreObject& store, Lang lang) {
        Samples::stylesSetup(store.store(), Samples::stylesProfile(lang, row.profile), row.tab, row.banner, row.wizard);
    };
}

} // namespace zorvi::app
