/*
 * Finds the setup of a writing or transforms row by its name. A setup is a callback that runs
 * later, when an image is built: it makes a sample profile in the image's language, loads it into
 * that image's store and chooses the page. The transforms rows share one struct of defaults and
 * give only the fields that differ; the writing rows share one callback and differ in how they
 * change the settings.
 */
#include "Snapshot/TransformsStates.h"

#include "Models/SettingsStoreObject.h"
#include "Samples/SampleProfile.h"
#include "Samples/SampleSetups.h"
#include "Text/Unicode.h"
#include "TransformsPage/TransformsPageState.h"

#include <map>

namespace zorvi::app {

namespace {

using Screen = TransformsPageState::Screen;

// The defaults describe the plain list row, which passes `{}`. The rows below use designated
// initializers, so they must name their fields in the order declared here.
struct TransformsRow {
    int count {1};
    std::optional<std::string> autoApply {"polish"};
    Screen screen {Screen::list};
    bool bannerClosed {false};
    // Made from the profile: the editor's draft and its touched fields.
    enum class Draft { none, firstTransform, newWithErrors };
    Draft draft {Draft::none};
    std::optional<AutosaveStatus> status {};
    bool recording {false};
};

TableSetup transformsState(TransformsRow row)
{
    // The row is copied into the callback, which runs after this function has returned.
    return [row](SettingsStoreObject& object, Lang lang) {
        SettingsStore& store = object.store();
        const ProfileView profile = Samples::transformsProfile(lang, row.count, row.autoApply);
        Samples::loadSample(store, profile);
        ShortcutSet shortcuts = ShortcutSet::defaults();
        // The shortcut is bound to the id "t1", so it is set only when the first transform has
        // that id. Otherwise the shortcuts stay at their defaults and a `firstTransform` row gets
        // no draft.
        const bool hasFirst = !profile.transforms.empty() && profile.transforms.front().id == "t1";
        if (hasFirst)
            (void)shortcuts.setCustom(Samples::sampleChord(), "t1");
        store.setShortcuts(shortcuts);
        store.setPage(MainPage::transforms);
        if (row.bannerClosed)
            store.closeBanner("transforms");

        TransformsPageState::Sample sample {
            .screen = row.screen,
            .status = row.status,
            .recording = row.recording,
            .instructions = profile.settings.polish.instructions,
        };
        if (row.draft == TransformsRow::Draft::firstTransform && hasFirst) {
            sample.draft = TransformDraft::of(profile.transforms.front(), Samples::sampleChord());
        } else if (row.draft == TransformsRow::Draft::newWithErrors) {
            // The draft takes the first transform's name in capitals, so the two differ at most in
            // case; without transforms the name is empty.
            const std::string taken = profile.transforms.empty() ? std::string() : profile.transforms.front().name;
            sample.draft = TransformDraft {
                .name = Unicode::uppercased(taken),
                .samples = {"Too short to learn from."},
            };
            using Field = TransformsPageState::Field;
            sample.touched = {Field::name(), Field::prompt(), Field::sample(0)};
        }
        store.transformsPage().loadSample(sample);
    };
}

// Changes its own copy, so the caller's settings stay as they were until it assigns the result.
UserSettings writingSettings(UserSettings settings, const std::function<void(UserSettings&)>& change)
{
    change(settings);
    return settings;
}

TableSetup writingState(std::function<void(UserSettings&)> change)
{
    return [change = std::move(change)](SettingsStoreObject& object, Lang lang) {
        SettingsStore& store = object.store();
        ProfileView profile = Samples::sampleProfile(lang);
        profile.settings = writingSettings(profile.settings, change);
        Samples::loadSample(store, profile);
        store.setPage(MainPage::writing);
    };
}

} // namespace

TableSetup TransformsStates::setup(std::string_view name)
{
    using Draft = TransformsRow::Draft;
    // Built anew on each call. The keys are views of string literals and stay valid, and the setup
    // is returned as a copy that outlives the map.
    const std::map<std::string_view, TableSetup> setups {
        {"writing-normal", writingState([](UserSettings&) {})},
        {"writing-changed", writingState([](UserSettings& settings) {
             // Assigning replaces the sample's whole list; it does not add to it.
             settings.spelling = {
                 {"عايز", "عاوز"},
                 {"دلوقت", "دلوقتي"},
                 {"كدا", "كده"},
                 {"علشان", "عشان"},
                 {"النهاردة", "النهارده"},
             };
             settings.digits = "arabic-indic";
             settings.englishTerms = "arabic";
         })},
        {"writing-gulf", writingState([](UserSettings& settings) { settings.dialect = "gulf"; })},
        {"transforms-list", transformsState({})},
        {"transforms-full", transformsState({.count = 8, .autoApply = std::nullopt, .bannerClosed = true})},
        {"transforms-polish", transformsState({.screen = Screen::polish})},
        {"transforms-editor",
            transformsState(
                {.screen = Screen::editor, .draft = Draft::firstTransform, .status = AutosaveStatus::saved})},
        {"transforms-editor-recording",
            transformsState({.screen = Screen::editor, .draft = Draft::firstTransform, .recording = true})},
        {"transforms-new-errors", transformsState({.screen = Screen::editor, .draft = Draft::newWithErrors})},
    };
    const auto found = setups.find(name);
    // An empty function tests false, which is how `tableState` knows to leave the store alone.
    return found == setups.end() ? TableSetup {} : found->second;
}

} // namespace zorvi::app
