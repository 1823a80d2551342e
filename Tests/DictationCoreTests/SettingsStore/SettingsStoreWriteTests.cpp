/*
 * Checks how the settings store carries out writes and reports their end, for each way of writing
 * and each kind of refusal. A write waits for a first load if none has happened, is sent with the
 * current revision, is retried once after a conflict, and ends in a callback along with a toast, a
 * form error or a change of the sync state. Most tests start a write, then answer the queued calls
 * in order. Toast timing, sign-out, language and undo are covered too, since they share the same
 * store state and clock.
 */
#include "SettingsStore/StoreFixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace zorvi::test {
namespace {

using testing::ElementsAre;

// The English texts that several tests expect. This first one is shown when a write meets a second
// conflict.
const std::string couldntSave = "Your profile changed. Check it and try again.";
const std::string serverUnreachable = "Zorvi's server isn't running yet. Try again in a moment.";
const std::string generalFailure = "Couldn't save. Is Zorvi running?";
const std::string duplicateWord = "This word is already in your dictionary.";

// The ways to write. The recomputed ones build their patch from the settings at hand, and the
// quiet one shows no toast while the service is away.
enum class Flavour { general, item, recomputed, recomputedQuiet };
// The two duplicate cases get the same answer from the service. They differ in whether a sheet is
// open in the store to show the error.
enum class Refusal { secondConflict, unreachable, duplicateInSheet, duplicateWithoutSheet, serverError };

RecentItem learned(std::string id)
{
    RecentItem item;
    item.id = std::move(id);
    return item;
}

class SettingsStoreWriteTests : public StoreFixture {
protected:
    // Returns a function of the revision, so the store can send the same patch again at a newer
    // one. It holds its own pointer to the service, so it stays valid when a test puts another in
    // the fixture.
    SettingsStore::WriteBody patchBody(Json::object_t patch = {{"autoLearn", true}})
    {
        return [service = service, patch](std::int64_t revision, ProfileRetry::Done done) {
            service->patchSettings(patch, revision, std::move(done));
        };
    }

    // Starts a write of the flavour; its outcome lands in `outcome` (the
    // general write only tells whether it saved).
    void startWrite(Flavour flavour)
    {
        auto record = [this](WriteOutcome result) { outcome = result; };
        switch (flavour) {
        case Flavour::general:
            store->write(patchBody(), [this](bool saved) { savedFlag = saved; });
            break;
        case Flavour::item:
            store->writeItemOutcome(patchBody(), record);
            break;
        case Flavour::recomputed:
        case Flavour::recomputedQuiet:
            // The function ignores the settings it is given, so all flavours send the same patch
            // and differ just in how they report.
            store->writeRecomputedOutcome(
                [](const UserSettings&) {
                    return Json::object_t {{"autoLearn", true}};
                },
                flavour == Flavour::recomputed ? SettingsStore::Offline::toast : SettingsStore::Offline::quiet, record);
            break;
        }
    }

    // Empty means that the callback hasn't run, which a plain false couldn't tell apart from a
    // failed write.
    std::optional<WriteOutcome> outcome;
    std::optional<bool> savedFlag;
};

// One row of the table below: a write, the answer it gets and all the traces it should leave in
// the store.
struct RefusalCase {
    Flavour flavour;
    Refusal refusal;
    std::string toast;
    std::optional<std::string> formError;
    // None for the general write, which answers only false.
    std::optional<WriteOutcome> outcome;
    bool unreachable;
    bool chipFailed;
};

TEST_F(SettingsStoreWriteTests, eachFlavourReportsEachRefusalItsOwnWay)
{
    const WriteOutcome failed = WriteFailed {};
    const WriteOutcome duplicate = WriteInvalid {"duplicate"};
    // The general write puts a duplicate into the open form and otherwise into a toast. The item
    // write shows a toast just for the second conflict and leaves the rest to its caller. The
    // quiet write is silent about duplicates and an absent service, but still shows a server
    // error.
    const std::vector<RefusalCase> cases {
        {Flavour::general, Refusal::secondConflict, couldntSave, std::nullopt, std::nullopt, false, false},
        {Flavour::general, Refusal::unreachable, serverUnreachable, std::nullopt, std::nullopt, true, true},
        {Flavour::general, Refusal::duplicateInSheet, "", duplicateWord, std::nullopt, false, false},
        {Flavour::general, Refusal::duplicateWithoutSheet, generalFailure, std::nullopt, std::nullopt, false, false},
        {Flavour::general, Refusal::serverError, generalFailure, std::nullopt, std::nullopt, false, true},
        {Flavour::item, Refusal::secondConflict, couldntSave, std::nullopt, failed, false, false},
        {Flavour::item, Refusal::unreachable, "", std::nullopt, failed, true, true},
        {Flavour::item, Refusal::duplicateInSheet, "", std::nullopt, duplicate, false, false},
        {Flavour::item, Refusal::duplicateWithoutSheet, "", std::nullopt, duplicate, false, false},
        {Flavour::item, Refusal::serverError, "", std::nullopt, failed, false, true},
        {Flavour::recomputed, Refusal::secondConflict, couldntSave, std::nullopt, failed, false, false},
        {Flavour::recomputed, Refusal::unreachable, serverUnreachable, std::nullopt, failed, true, true},
        {Flavour::recomputed, Refusal::duplicateInSheet, "", duplicateWord, duplicate, false, false},
        {Flavour::recomputed, Refusal::duplicateWithoutSheet, generalFailure, std::nullopt, duplicate, false, false},
        {Flavour::recomputed, Refusal::serverError, generalFailure, std::nullopt, failed, false, true},
        {Flavour::recomputedQuiet, Refusal::secondConflict, couldntSave, std::nullopt, failed, false, false},
        {Flavour::recomputedQuiet, Refusal::unreachable, "", std::nullopt, failed, true, true},
        {Flavour::recomputedQuiet, Refusal::duplicateInSheet, "", std::nullopt, duplicate, false, false},
        {Flavour::recomputedQuiet, Refusal::duplicateWithoutSheet, "", std::nullopt, duplicate, false, false},
        {Flavour::recomputedQuiet, Refusal::serverError, generalFailure, std::nullopt, failed, false, true},
    };
    for (const RefusalCase& expected : cases) {
        SCOPED_TRACE(testing::Message() << "flavour " << static_cast<int>(expected.flavour) << ", refusal "
                                        << static_cast<int>(expected.refusal));
        // A new service and store for each row, so that no call, sheet or toast from the row
        // before can be mistaken for this one's.
        service = std::make_shared<FakeProfileService>();
        store = makeStore();
        outcome.reset();
        savedFlag.reset();
        // Loaded before the sheet is opened and the write begins, so the write goes out at once at
        // revision 5.
        loadProfile(5);
        if (expected.refusal == Refusal::duplicateInSheet)
            store->setSheet(AddDictionarySheet {});

        startWrite(expected.flavour);
        switch (expected.refusal) {
        case Refusal::secondConflict:
            // The first conflict leads to a retry, the second ends the write. A single one would
            // leave a call in the queue.
            service->conflict(profileAt(6));
            service->conflict(profileAt(7));
            break;
        case Refusal::unreachable:
            service->fail(ProfileAPIError::Unreachable {});
            break;
        case Refusal::duplicateInSheet:
        case Refusal::duplicateWithoutSheet:
            service->fail(ProfileAPIError::Validation {"duplicate", "Already there."});
            break;
        case Refusal::serverError:
            service->fail(ProfileAPIError::Server {500});
            break;
        }

        // Nothing may be left waiting: the other refusals aren't retried.
        EXPECT_TRUE(service->calls.empty());
        EXPECT_EQ(toastText(), expected.toast);
        EXPECT_EQ(store->form().error, expected.formError);
        if (expected.flavour == Flavour::general)
            EXPECT_EQ(savedFlag, false);
        else
            EXPECT_EQ(outcome, expected.outcome);
        EXPECT_EQ(store->unreachable(), expected.unreachable);
        // The chip fails for an absent service and for a server error. A conflict or a refused
        // value means the service did answer, so it doesn't count.
        EXPECT_EQ(store->syncChip() == SyncChip::failed, expected.chipFailed);
        // The last conflict brings the service's profile at 7, which is installed although the
        // write failed. The other refusals bring none, so 5 stays.
        EXPECT_EQ(store->profile()->revision, expected.refusal == Refusal::secondConflict ? 7 : 5);
    }
}

TEST_F(SettingsStoreWriteTests, aRetriedConflictInstallsTheServiceProfileFirstOnlyWhenThePatchIsRecomputed)
{
    loadProfile(5);
    startWrite(Flavour::general);
    // The conflict brings revision 8, which is used for the retry but not installed. The one
    // profile installed is the answer, 9.
    service->conflict(profileAt(8));
    FakeProfileService::Call retry = service->next();
    EXPECT_EQ(retry.revision, 8);
    retry.done(profileAt(9));
    EXPECT_THAT(installed, ElementsAre(9));
    EXPECT_EQ(savedFlag, true);
    EXPECT_EQ(toastText(), "");

    installed.clear();
    ProfileView conflicting = profileAt(10);
    conflicting.settings.autoLearn = true;
    Json::object_t sentOn;
    // The patch is the opposite of the current setting, so its value tells which settings it was
    // computed from. The conflicting profile has autoLearn on, so the retry must send false.
    store->writeRecomputedOutcome(
        [&sentOn](const UserSettings& settings) {
            sentOn = {{"autoLearn", !settings.autoLearn}};
            return sentOn;
        },
        SettingsStore::Offline::toast, [this](WriteOutcome result) { outcome = result; });
    service->conflict(conflicting);
    // Revision 10 is installed before the retry is looked at, because the patch has to be computed
    // from it.
    EXPECT_THAT(installed, ElementsAre(10));
    retry = service->next();
    EXPECT_EQ(retry.revision, 10);
    EXPECT_EQ(retry.body, (Json::object_t {{"autoLearn", false}})) << "computed again on the service's settings";
    retry.done(profileAt(11));
    EXPECT_THAT(installed, ElementsAre(10, 11));
    EXPECT_EQ(outcome, WriteOutcome(WriteSaved {}));
    EXPECT_EQ(store->syncChip(), SyncChip::synced);
}

TEST_F(SettingsStoreWriteTests, aWriteBeforeTheFirstLoadWaitsForItAndIsThenSent)
{
    // No revision is known yet, so the store asks for the profile first and holds the write back.
    startWrite(Flavour::general);
    ASSERT_EQ(service->calls.size(), 1u);
    EXPECT_EQ(service->calls.front().name, "get");
    service->answer(profileAt(4));
    // The answer to the load sends the held write, with the revision that just arrived.
    ASSERT_EQ(service->calls.size(), 1u);
    FakeProfileService::Call patch = service->next();
    EXPECT_EQ(patch.name, "patch");
    EXPECT_EQ(patch.revision, 4);
    patch.done(profileAt(5));
    EXPECT_EQ(savedFlag, true);
}

TEST_F(SettingsStoreWriteTests, aWriteWhoseLoadFailsIsNotSentAndSaysTheServerIsNotRunning)
{
    for (Flavour flavour : {Flavour::general, Flavour::item, Flavour::recomputed, Flavour::recomputedQuiet}) {
        // Set before the store is made, because no profile will load here and the preferences are
        // the one source for the language.
        defaults->set(CachedSettings::uiLanguageKey, "ar");
        store = makeStore();
        startWrite(flavour);
        service->fail(ProfileAPIError::Unreachable {});
        EXPECT_TRUE(service->calls.empty());
        // The item write shows the toast here, although it stays silent when the service goes away
        // after a load. Just the quiet flavour says nothing.
        EXPECT_EQ(toastText(), flavour == Flavour::recomputedQuiet ? "" : "خادم زورفي لم يعمل بعد. حاول بعد لحظة.");
    }
}

TEST_F(SettingsStoreWriteTests, answersArrivingAfterASignOutInstallNothing)
{
    loadProfile(5);
    // Leaves two calls open at the sign-out, a write and an undo, each with its own answer to
    // come.
    startWrite(Flavour::recomputed);
    store->undo(learned("r-1"));
    store->didSignOut();
    // The record of installs and the preferences are emptied after the sign-out, so whatever
    // appears in them later can come only from the late answers.
    installed.clear();
    defaults->removeAll();
    service->answer(profileAt(6));
    service->answer(profileAt(7));
    EXPECT_FALSE(store->profile());
    EXPECT_TRUE(installed.empty());
    EXPECT_TRUE(defaults->keys().empty()) << "the old account's settings stay out of the cache";
    EXPECT_EQ(toastText(), "");
    // The write's callback still runs, with a failure, so its caller isn't left waiting.
    EXPECT_EQ(outcome, WriteOutcome(WriteFailed {}));

    loadProfile(1);
    EXPECT_EQ(store->syncChip(), SyncChip::synced) << "the dropped write no longer counts as running";
}

TEST_F(SettingsStoreWriteTests, aRefusalIsWordedForTheOpenSheet)
{
    struct Case {
        std::optional<SheetKind> sheet;
        SheetForm::Mode mode;
        std::string code;
        std::string text;
    };
    // In the dictionary sheet a duplicate is worded by the form's mode: one text for corrected
    // words, another for recognised ones. The website sheet has no text for a duplicate and falls
    // back to the general failure.
    const std::vector<Case> cases {
        {AddDictionarySheet {}, SheetForm::Mode::correct, "duplicate", "You already correct this word."},
        {AddDictionarySheet {}, SheetForm::Mode::recognise, "duplicate", duplicateWord},
        {AddDictionarySheet {}, SheetForm::Mode::recognise, "too_long", "Words can be up to 50 characters."},
        {AddSpellingSheet {}, SheetForm::Mode::recognise, "full",
            "Your dictionary is full (500). Remove some words to add more."},
        {AddSpellingSheet {}, SheetForm::Mode::recognise, "invalid", "This can't be empty."},
        {AddWebsiteSheet {}, SheetForm::Mode::recognise, "invalid", "Enter a website like example.com"},
        {AddWebsiteSheet {}, SheetForm::Mode::recognise, "duplicate", generalFailure},
    };
    loadProfile(1);
    for (const Case& refusal : cases) {
        SCOPED_TRACE(refusal.code);
        // Replaces the sheet of the round before, as one store serves all rounds. The mode is set
        // after it, and both before the refusal that is worded from them.
        store->setSheet(refusal.sheet);
        store->setFormMode(refusal.mode);
        startWrite(Flavour::general);
        service->fail(ProfileAPIError::Validation {refusal.code, ""});
        EXPECT_EQ(store->form().error, refusal.text);
    }
}

TEST_F(SettingsStoreWriteTests, eachToastKeepsItsOwnFiveSeconds)
{
    EXPECT_FALSE(store->awaitsTick()) << "a resting store needs no tick";
    store->showText("first");
    EXPECT_TRUE(store->awaitsTick());
    // The first toast would end at 5 seconds. The second, shown at 3, has to last until 8 and must
    // not inherit the earlier end.
    clock += std::chrono::seconds(3);
    store->showText("second");
    // Reaches 5 seconds, when the first toast's time is up. This tick must leave the second one
    // alone.
    clock += std::chrono::seconds(2);
    store->tick();
    EXPECT_EQ(toastText(), "second");
    // Stops at 7.999 seconds, one millisecond before the end. The toast goes when its five seconds
    // are full, not earlier.
    clock += std::chrono::milliseconds(2999);
    store->tick();
    EXPECT_EQ(toastText(), "second");
    EXPECT_TRUE(store->awaitsTick());
    clock += std::chrono::milliseconds(1);
    store->tick();
    EXPECT_FALSE(store->toast());
    EXPECT_FALSE(store->awaitsTick());
}

TEST_F(SettingsStoreWriteTests, choosingALanguageSwitchesAtOnceAndSavesItToTheProfile)
{
    loadProfile(3);
    store->setLanguage(Lang::ar);
    // Checked before the request is answered, so the switch doesn't depend on the save.
    EXPECT_EQ(store->lang(), Lang::ar);
    FakeProfileService::Call patch = service->next();
    EXPECT_EQ(patch.body, (Json::object_t {{"uiLanguage", "ar"}}));
    EXPECT_EQ(patch.revision, 3);
}

TEST_F(SettingsStoreWriteTests, anUndoInstallsTheAnswerOrSaysItFailed)
{
    loadProfile(3);
    store->undo(learned("r-1"));
    FakeProfileService::Call undo = service->next();
    EXPECT_EQ(undo.id, "r-1");
    // An undo is answered with a whole profile, which is installed like the answer to a write.
    undo.done(profileAt(4));
    EXPECT_THAT(installed, ElementsAre(4));
    EXPECT_EQ(toastText(), "Removed. It won't be learned again.");

    store->undo(learned("r-2"));
    // A refused undo installs nothing new and reports the general failure.
    service->fail(ProfileAPIError::NotFound {});
    EXPECT_EQ(toastText(), generalFailure);
    EXPECT_EQ(store->syncChip(), SyncChip::synced) << "an undo is no write of the bookkeeping";
}

} // namespace
} // namespace zorvi::test
