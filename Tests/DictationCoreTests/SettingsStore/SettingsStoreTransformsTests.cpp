/*
 * Covers text transforms as the settings store offers them: which one applies to a dictation, how
 * errors are worded, how the page's edits become requests, and how its shortcut is recorded. The
 * page talks to the store through a backend of functions, the store writes to the fake service,
 * and the answered profile flows back to the page. Some state lives outside the profile: the
 * remembered choice is in the preferences and shortcuts go through a callback to the application.
 * The recording tests feed key events straight into the store, where press and release order
 * decides the result.
 */
#include "Interface/L10n.h"
#include "SettingsStore/StoreFixture.h"
#include "ShortcutDisplay/ShortcutEditor.h"
#include "Shortcuts/KeyCode.h"
#include "Support/Defaults.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi::test {
namespace {

class SettingsStoreTransformsTests : public StoreFixture {
protected:
    // A profile with one transform of the user's own. Its id is t-1 here, while settings refer to
    // it as custom:t-1.
    ProfileView withShorter(std::int64_t revision)
    {
        ProfileView view = profileAt(revision);
        CustomTransform shorter;
        shorter.id = "t-1";
        shorter.name = "Shorter";
        shorter.prompt = "Make it shorter.";
        view.transforms = {shorter};
        return view;
    }
};

TEST_F(SettingsStoreTransformsTests, theDictationIsTransformedOnlyByATransformThatExists)
{
    // No profile is loaded yet, so the cache has to supply both the setting and the list of known
    // ids. The setting alone isn't enough.
    UserSettings cached;
    cached.autoApplyTransform = "custom:t-1";
    store->cache().update(cached);
    EXPECT_EQ(store->autoApplyTransform(), std::nullopt) << "no cached transform has that id";
    store->cache().setCustomTransformIds({"t-1"});
    EXPECT_EQ(store->autoApplyTransform(), "custom:t-1") << "before the profile loads, the cache answers";

    struct Case {
        std::optional<std::string> setting;
        std::optional<std::string> expected;
    };
    // The id t-2 isn't in the profile's list, so the setting counts as unset. The value fusha
    // lacks the custom prefix and is returned without being in that list.
    for (const Case& item : {Case {"custom:t-1", "custom:t-1"}, Case {"custom:t-2", std::nullopt},
             Case {"fusha", "fusha"}, Case {std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(item.setting.value_or("none"));
        ProfileView view = withShorter(7);
        view.settings.autoApplyTransform = item.setting;
        store->load();
        service->answer(view);
        EXPECT_EQ(store->autoApplyTransform(), item.expected);
    }
}

TEST_F(SettingsStoreTransformsTests, errorsReadInTheStoresLanguage)
{
    EXPECT_EQ(store->transformMessage({TransformError::SampleTooLong {3}}), "A sample can be up to 500 words.");
    EXPECT_EQ(store->transformMessage({TransformError::Shortcut {ShortcutInUse {}}}),
        L10n::shortcutError(ShortcutInUse {}, Lang::en));
    EXPECT_EQ(store->instructionMessage(PolishInstructionError::tooLong), "An instruction can be up to 50 words.");
    // The language changes through the loaded profile this time, so messages have to follow the
    // store's current language and not the one it started with.
    ProfileView view = profileAt(3);
    view.settings.uiLanguage = "ar";
    store->load();
    service->answer(view);
    EXPECT_EQ(store->transformMessage({TransformError::Full {}}), "وصلت إلى الحد الأقصى من التحويلات (8).");
}

TEST_F(SettingsStoreTransformsTests, thePageSavesThroughTheStoreAndRemembersItsChoiceInThePreferences)
{
    loadProfile(4);
    std::vector<ShortcutSet> proposed;
    // The application installs what the store proposes.
    store->onApplyShortcuts = [&](const ShortcutSet& set) {
        proposed.push_back(set);
        store->setShortcuts(set);
    };
    // A page built on the backend alone, separate from the one the store owns.
    TransformsPageState page {store->transformsPageBackend()};

    page.openEditor(std::nullopt);
    // The spaces around the name are trimmed before it is sent, as the body of the add shows.
    page.setName(" Shorter ");
    page.setPrompt("Make it shorter.");
    const KeyChord chord {{Modifier::leftControl, Modifier::leftShift}, 31, std::nullopt};
    page.record(chord);
    // Edits are saved from a timer, so time has to move on before there is an add to take from the
    // queue.
    timers.advance(Seconds(0.6));
    FakeProfileService::Call add = service->next();
    EXPECT_EQ(add.name, "add");
    EXPECT_EQ(add.collection, ProfileCollection::transforms);
    EXPECT_EQ(add.revision, 4);
    EXPECT_EQ(Json(add.body), Json::parse(R"({"name": "Shorter", "prompt": "Make it shorter.", "samples": []})"));
    // The answer brings the id t-1. The chord can be proposed only now, since shortcuts are kept
    // by transform id and a new transform has none.
    add.done(withShorter(5));
    EXPECT_EQ(page.editingId(), "t-1");
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(proposed[0].customChord("t-1"), chord);

    // The choice is remembered in the local preferences, apart from the profile setting that the
    // switch writes next.
    page.chooseAutoApply("custom:t-1");
    EXPECT_EQ(defaults->string(SettingsStore::autoApplyChoiceKey), "custom:t-1");
    page.setAutoApply(true);
    FakeProfileService::Call patch = service->next();
    EXPECT_EQ(Json(patch.body), Json::parse(R"({"autoApplyTransform": "custom:t-1"})"));
    ProfileView on = withShorter(6);
    on.settings.autoApplyTransform = "custom:t-1";
    patch.done(on);
    EXPECT_TRUE(page.autoApply().enabled);

    page.deleteTransform();
    FakeProfileService::Call removal = service->next();
    EXPECT_EQ(removal.name, "remove");
    EXPECT_EQ(removal.id, "t-1");
    ProfileView gone = profileAt(7);
    // The answer still names the deleted transform, as a service that doesn't tidy the setting
    // would. The store has to treat it as off by itself.
    gone.settings.autoApplyTransform = "custom:t-1";
    removal.done(gone);
    // A deletion cleans up in three places: the page returns to its list, the remembered choice is
    // erased and the chord is released.
    EXPECT_EQ(page.screen(), TransformsPageState::Screen::list);
    EXPECT_FALSE(defaults->string(SettingsStore::autoApplyChoiceKey));
    EXPECT_FALSE(store->shortcuts().customChord("t-1"));
    EXPECT_FALSE(page.autoApply().enabled) << "the setting names a transform that is gone";
    EXPECT_EQ(store->autoApplyTransform(), std::nullopt);
}

TEST_F(SettingsStoreTransformsTests, aRefusedAddAnswersItsCodeAndAStoreThatIsGoneAnswersNotSaved)
{
    loadProfile(4);
    const TransformsPageState::Backend backend = store->transformsPageBackend();
    std::vector<TransformWrite> answers;
    backend.add({.name = "Shorter", .prompt = "p"}, [&](TransformWrite write) { answers.push_back(write); });
    service->fail(ProfileAPIError::Validation {"duplicate", "taken"});
    // The page gets the bare code and not a finished sentence.
    EXPECT_EQ(answers, (std::vector<TransformWrite> {{false, std::string("duplicate"), std::nullopt}}));

    // The backend outlives the store here, so its functions can't rely on one. A write still calls
    // back, with an empty result, and the getters answer with an empty list and the default
    // shortcuts.
    store.reset();
    backend.patchSettings({{"autoApplyTransform", nullptr}}, [&](TransformWrite write) { answers.push_back(write); });
    EXPECT_EQ(answers.back(), TransformWrite {});
    EXPECT_TRUE(backend.transforms().empty());
    EXPECT_EQ(backend.shortcuts(), ShortcutSet::defaults());
}

} // namespace
} // namespace zorvi::test

namespace zorvi::test {
namespace {

class SettingsStoreTransformRecordingTests : public StoreFixture { };

TEST_F(SettingsStoreTransformRecordingTests, theTransformEditorRecordsFromTheSameKeyTapAsThePanel)
{
    using Change = KeyChange;
    const auto key = [](int code, KeyChange change) { return TapInput {TapInput::Kind::key, code, change}; };
    // Collects what the application is told: true when a recording starts, false when it ends.
    std::vector<bool> told;
    store->onRecordShortcut = [&](bool recording) { told.push_back(recording); };
    TransformsPageState& page = store->transformsPage();
    page.openEditor(std::nullopt);

    // Left Ctrl goes down before the recording begins, so its release inside the recording belongs
    // to no chord.
    store->recordInput(key(KeyCode::leftCtrl, Change::press));
    page.startRecording();
    EXPECT_EQ(told, std::vector<bool> {true}) << "the application pauses its shortcuts";
    store->recordInput(key(KeyCode::leftCtrl, Change::release));
    EXPECT_TRUE(page.recording()) << "a key held before the recording started finishes nothing";
    // A modifier pressed and released alone is a complete chord. This one is taken, so the
    // recording ends with an error and the draft keeps no shortcut.
    store->recordInput(key(KeyCode::rightAlt, Change::press));
    store->recordInput(key(KeyCode::rightAlt, Change::release));
    EXPECT_FALSE(page.recording());
    EXPECT_EQ(told, (std::vector<bool> {true, false}));
    EXPECT_EQ(page.shortcutError(), std::optional<ShortcutError>(ShortcutInUse {})) << "talking uses right Alt";
    EXPECT_EQ(page.draft().shortcut, std::nullopt);

    page.startRecording();
    // Right Ctrl is released first but stays part of the chord: the result holds the modifiers
    // seen during the recording, not those down at the end.
    store->recordInput(key(KeyCode::rightCtrl, Change::press));
    store->recordInput(key(KeyCode::leftAlt, Change::press));
    store->recordInput(key(KeyCode::rightCtrl, Change::release));
    EXPECT_TRUE(page.recording()) << "not complete while a modifier is held";
    store->recordInput(key(KeyCode::leftAlt, Change::release));
    const KeyChord modifiers {{Modifier::rightControl, Modifier::leftAlt}, std::nullopt, std::nullopt};
    EXPECT_EQ(page.draft().shortcut, modifiers) << "every modifier held, once the last is released";

    page.startRecording();
    // Cancelling keeps the chord from the recording before.
    store->recordInput(key(KeyCode::escape, Change::press));
    EXPECT_FALSE(page.recording()) << "a plain Escape cancels";
    EXPECT_EQ(page.draft().shortcut, modifiers);

    page.startRecording();
    store->recordInput(key(KeyCode::leftShift, Change::press));
    // With Shift held, Escape ends the recording on its press, as an ordinary key does. A chord of
    // modifiers alone has to wait for the last release.
    store->recordInput(key(KeyCode::escape, Change::press));
    EXPECT_FALSE(page.recording());
    const KeyChord shiftEscape {{Modifier::leftShift}, KeyCode::escape, std::nullopt};
    EXPECT_EQ(page.draft().shortcut, shiftEscape) << "Escape with a modifier is a chord";
    EXPECT_FALSE(store->shortcutEditor().editing()) << "the panel's recorder was never involved";
}

} // namespace
} // namespace zorvi::test
