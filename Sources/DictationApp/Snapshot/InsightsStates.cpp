/*
 * Maps each insights row name to a setup that fills a settings store with sample figures and opens
 * the insights page on them. Looking a name up only builds closures; the figures are made when a
 * setup runs, because they depend on the language passed in then. A setup loads the sample profile
 * first, then gives the page model its figures, tab and hovered kind, and switches the store to
 * the page last.
 */
#include "Snapshot/InsightsStates.h"

#include "Insights/InsightsResponse.h"
#include "InsightsPage/InsightsPageModel.h"
#include "Models/SettingsStoreObject.h"
#include "Samples/SampleClock.h"
#include "Samples/SampleInsights.h"
#include "Samples/SampleProfile.h"
#include "Samples/SampleSetups.h"

#include <map>

namespace zorvi::app {

namespace {

using InsightsSample = std::function<InsightsModel(Lang)>;

TableSetup insightsPage(InsightsSample sample, int tab, std::optional<InsightsKind> hovered = {})
{
    // The setup is copied out of the lookup map and runs after that map is gone, so it holds the
    // sample maker, tab and hovered kind by value.
    return [sample = std::move(sample), tab, hovered](SettingsStoreObject& object, Lang lang) {
        SettingsStore& store = object.store();
        Samples::loadSample(store, Samples::sampleProfile(lang));
        InsightsPageModel& insights = store.insights();
        insights.setSample(sample(lang));
        insights.setTab(tab);
        insights.setHoveredKind(hovered);
        store.setPage(MainPage::insights);
    };
}

InsightsSample withDesktop(std::int64_t desktop, bool voice = false, LocalStorageMode mode = LocalStorageMode::store)
{
    return
        [=](Lang lang) { return Samples::insightsModel(lang, {.desktop = desktop, .withVoice = voice, .mode = mode}); };
}

InsightsModel emptyRecord(Lang lang)
{
    // An empty response is still a response, so the page draws a record without figures;
    // nothingArrived below has no record at all. The time and zone come from the samples and not
    // from the machine.
    return InsightsModel::make(InsightsResponse::empty, {}, Samples::sampleNow(), std::string(Samples::cairoZone),
        std::nullopt, std::nullopt, LocalStorageMode::store, lang == Lang::ar ? "ar" : "en");
}

InsightsModel nothingArrived(Lang lang)
{
    return Samples::insightsModel(lang, {.withRecord = false, .withLocalEntry = false});
}

} // namespace

TableSetup InsightsStates::setup(std::string_view name)
{
    // The rows with 1240 and 2150 differ in nothing but that figure, so the model itself must pick
    // locked or discover from it. The hidden row has the same figures and voice profile as the
    // ready one and differs only in its storage mode.
    const std::map<std::string_view, TableSetup> setups {
        {"insights-usage", insightsPage(withDesktop(48210), 0, InsightsKind::work)},
        {"insights-usage-empty", insightsPage(emptyRecord, 0)},
        {"insights-usage-placeholder", insightsPage(nothingArrived, 0)},
        {"insights-voice-placeholder", insightsPage(nothingArrived, 1)},
        {"insights-voice-locked", insightsPage(withDesktop(1240), 1)},
        {"insights-voice-ready", insightsPage(withDesktop(48210, true), 1)},
        {"insights-voice-discover", insightsPage(withDesktop(2150), 1)},
        {"insights-voice-hidden", insightsPage(withDesktop(48210, true, LocalStorageMode::never), 1)},
    };
    const auto found = setups.find(name);
    return found == setups.end() ? TableSetup {} : found->second;
}

} // namespace zorvi::app
