/*
 * Exercises the store's sheets and dictionary rows by performing an action, inspecting the request
 * it queued and answering that request by hand. Input that breaks a rule leaves an error on the
 * form and queues nothing, while accepted input keeps the sheet open until the answer comes. The
 * later tests cover row removal with undo, highlights timed by the fixture's clock, the spelling
 * map and finding the id of an added transform.
 */
#include "SettingsStore/StoreFixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace zorvi::test {
namespace {

// A letter with a combining accent: one character, two scalars, three bytes.
std::string accented(std::size_t count)
{
    std::string text;
    for (std::size_t index = 0; index < count; ++index)
        text += "e\u0301";
    return text;
}

class SettingsStoreSheetsTests : public StoreFixture {
protected:
    // Each test starts with a profile loaded at revision 5, so an answer built with profileAt(6)
    // stands for the newer profile a successful write returns.
    void SetUp() override { loadProfile(5); }

    // The form is filled after the sheet opens because opening resets the form. Submitting then
    // either queues a service call or sets form().error, and the tests look at one or the other.
    void submit(SheetKind sheet, const std::function<void(SheetForm&)>& fill)
    {
        store->open(std::move(sheet));
        store->editForm(fill);
        store->submitSheet();
    }

    Replacement correction(std::string id, std::string from, std::string to)
    {
        Replacement replacement;
        replacement.id = std::move(id);
        replacement.from = std::move(from);
        replacement.to = std::move(to);
        return replacement;
    }
};

TEST_F(SettingsStoreSheetsTests, anAddedWordIsSentTrimmedAndTheSheetClosesOnceSaved)
{
    submit(AddDictionarySheet {}, [](SheetForm& form) { form.term = "  Algorithms\n"; });
    FakeProfileService::Call add = service->next();
    EXPECT_EQ(add.name, "add");
    EXPECT_EQ(add.collection, ProfileCollection::dictionary);
    EXPECT_EQ(add.body, (Json::object_t {{"term", "Algorithms"}}));
    EXPECT_TRUE(store->sheet()) << "open until the service saved it";
    // The sheet reacts to this answer and not to the submit, so a refused write can still show its
    // reason in place.
    add.done(profileAt(6));
    EXPECT_FALSE(store->sheet());
}

TEST_F(SettingsStoreSheetsTests, wordsAreLimitedToFiftyCharactersAsTheUserSeesThem)
{
    // Fifty of these are 100 scalars and 150 bytes, so a limit counted in either unit would refuse
    // a word that is allowed.
    submit(AddDictionarySheet {}, [](SheetForm& form) { form.term = accented(50); });
    // next() also takes the call off the queue, which is why the loop below can expect calls to be
    // empty after each refused submit.
    EXPECT_EQ(service->next().body, (Json::object_t {{"term", accented(50)}}));

    struct Case {
        SheetForm::Mode mode;
        std::string term, from, to;
    };
    // The second case keeps from at exactly 50 characters, so the error can only come from the 51
    // in to.
    for (const Case& tooLong : std::vector<Case> {
             {SheetForm::Mode::recognise, accented(51), "", ""},
             {SheetForm::Mode::correct, "", accented(50), accented(51)},
         }) {
        submit(AddDictionarySheet {}, [&](SheetForm& form) {
            form.mode = tooLong.mode;
            form.term = tooLong.term;
            form.from = tooLong.from;
            form.to = tooLong.to;
        });
        EXPECT_EQ(store->form().error, "Words can be up to 50 characters.");
        EXPECT_TRUE(service->calls.empty());
    }
}

TEST_F(SettingsStoreSheetsTests, aSpellingNeedsTwoDifferentSidesButNoLengthLimit)
{
    submit(AddSpellingSheet {}, [](SheetForm& form) { form.from = form.to = "colour"; });
    EXPECT_EQ(store->form().error, "The two sides must be different.");
    // Opening the sheet again cleared the "colour" left in to by the previous submit, so this one
    // fails on the empty side and not on equal sides.
    submit(AddSpellingSheet {}, [](SheetForm& form) { form.from = "colour"; });
    EXPECT_EQ(store->form().error, "This can't be empty.");
    EXPECT_TRUE(service->calls.empty());

    // Sixty characters would be refused as a dictionary word, whose limit is 50, but a spelling is
    // accepted at this length.
    const std::string longSide(60, 'a');
    submit(AddSpellingSheet {}, [&](SheetForm& form) {
        form.from = longSide;
        form.to = "b";
    });
    FakeProfileService::Call patch = service->next();
    // The inner braces hold a pair that starts with a string, which nlohmann::json turns into an
    // object, so the expected value is a map from longSide to "b" and not a nested array.
    EXPECT_EQ(patch.body, (Json::object_t {{"spelling", {{longSide, "b"}}}}));
}

TEST_F(SettingsStoreSheetsTests, theEditSheetsOpenFilledAndSendTheirOwnFields)
{
    store->open(EditReplacementSheet {correction("r-1", "teh", "the")});
    EXPECT_EQ(store->form().mode, SheetForm::Mode::correct);
    EXPECT_EQ(store->form().from, "teh");
    EXPECT_EQ(store->form().to, "the");
    // Only one side is changed, yet the request carries both from and to.
    store->editForm([](SheetForm& form) { form.to = "they"; });
    store->submitSheet();
    FakeProfileService::Call edit = service->next();
    EXPECT_EQ(edit.collection, ProfileCollection::replacements);
    EXPECT_EQ(edit.id, "r-1");
    EXPECT_EQ(edit.body, (Json::object_t {{"from", "teh"}, {"to", "they"}}));

    DictionaryEntry entry;
    entry.id = "w-1";
    entry.term = "Zorvi";
    // Opening a word straight after a correction has to switch the mode back from correct to
    // recognise.
    store->open(EditWordSheet {entry});
    EXPECT_EQ(store->form().mode, SheetForm::Mode::recognise);
    EXPECT_EQ(store->form().term, "Zorvi");
    EXPECT_FALSE(store->form().error) << "opening resets the form";
}

TEST_F(SettingsStoreSheetsTests, aRefusedCorrectionKeepsTheSheetOpenWithTheReason)
{
    submit(AddDictionarySheet {}, [](SheetForm& form) {
        form.mode = SheetForm::Mode::correct;
        form.from = "teh";
        form.to = "the";
    });
    // The dictionary sheet serves two collections: in correct mode the same sheet writes to the
    // replacements and not to the dictionary.
    EXPECT_EQ(service->calls.front().collection, ProfileCollection::replacements);
    // fail() answers the waiting call and removes it, so the empty queue checked below proves that
    // the submit without a sheet added nothing.
    service->fail(ProfileAPIError::Validation {"duplicate", ""});
    EXPECT_EQ(store->form().error, "You already correct this word.");
    EXPECT_TRUE(store->sheet());

    store->setSheet(std::nullopt);
    store->submitSheet();
    EXPECT_TRUE(service->calls.empty()) << "no sheet, nothing to submit";
}

TEST_F(SettingsStoreSheetsTests, aSecondSubmitWhileTheFirstIsOnItsWaySendsNothing)
{
    submit(AddDictionarySheet {}, [](SheetForm& form) { form.term = "Zorvi"; });
    EXPECT_TRUE(store->form().saving);
    // The form's saving flag is still set from the first submit, and that is what makes this one a
    // no-op.
    store->submitSheet();
    ASSERT_EQ(service->calls.size(), 1U) << "Return pressed twice adds the word once";
    service->fail(ProfileAPIError::Validation {"duplicate", ""});
    EXPECT_FALSE(store->form().saving) << "a refusal lets the user try again";
    EXPECT_TRUE(store->sheet());
    // The form kept its term through the refusal, so it can be sent again without refilling. The
    // count is 1 because the refused call has already left the queue.
    store->submitSheet();
    EXPECT_EQ(service->calls.size(), 1U);
    service->answer(profileAt(6));
    EXPECT_FALSE(store->form().saving);
    EXPECT_FALSE(store->sheet());
}

TEST_F(SettingsStoreSheetsTests, anAnswerForAClosedSheetLeavesTheNextSheetAlone)
{
    submit(AddDictionarySheet {}, [](SheetForm& form) { form.term = "Zorvi"; });
    FakeProfileService::Call add = service->next();
    // The add is still unanswered when its sheet goes away. Its answer has to be matched to the
    // sheet that sent it, or it would close the spelling sheet opened next.
    store->setSheet(std::nullopt);
    store->open(AddSpellingSheet {});
    EXPECT_FALSE(store->form().saving) << "the new sheet's button is not held by the old add";
    add.done(profileAt(6));
    EXPECT_EQ(store->sheet(), SheetKind {AddSpellingSheet {}});
    EXPECT_FALSE(store->form().saving);
}

TEST_F(SettingsStoreSheetsTests, undoingARemovalAddsBackOnlyTheText)
{
    DictionaryEntry entry;
    entry.id = "w-1";
    entry.term = "Zorvi";
    // These three fields are set so that the exact body expected after the undo shows they are
    // left out: the word returns as a new entry with its term alone.
    entry.source = "import";
    entry.starred = true;
    entry.imported = true;
    store->remove(DictionaryRow::word(entry));
    FakeProfileService::Call removal = service->next();
    EXPECT_EQ(removal.name, "remove");
    EXPECT_EQ(removal.id, "w-1");
    removal.done(profileAt(6));
    // An assertion and not an expectation, because calling undo below without a toast or a
    // callback would crash the test.
    ASSERT_TRUE(store->toast() && store->toast()->undo);
    EXPECT_EQ(toastText(), "Removed");

    store->toast()->undo();
    FakeProfileService::Call add = service->next();
    EXPECT_EQ(add.collection, ProfileCollection::dictionary);
    EXPECT_EQ(add.body, (Json::object_t {{"term", "Zorvi"}}));

    store->remove(DictionaryRow::correction(correction("r-1", "teh", "the")));
    service->fail(ProfileAPIError::Server {500});
    EXPECT_EQ(toastText(), "Couldn't save. Is Zorvi running?") << "a failed removal offers no undo";
}

TEST_F(SettingsStoreSheetsTests, starringACorrectionEditsTheCorrections)
{
    // The kind of row picks the collection, and the body holds just the changed flag without the
    // texts of the pair.
    store->toggleStar(DictionaryRow::correction(correction("r-1", "teh", "the")));
    FakeProfileService::Call edit = service->next();
    EXPECT_EQ(edit.collection, ProfileCollection::replacements);
    EXPECT_EQ(edit.body, (Json::object_t {{"starred", true}}));
}

TEST_F(SettingsStoreSheetsTests, eachHighlightLastsTwoSecondsFromItsOwnStart)
{
    // With "a" lit at 0 s and "b" at 1 s, the tick at 2 s finds "b" one second old and keeps it.
    // The tick at 3 s clears it. Timing from the start of "a" would have ended "b" a second early.
    store->highlight("a");
    clock += std::chrono::seconds(1);
    store->highlight("b");
    clock += std::chrono::seconds(1);
    store->tick();
    EXPECT_EQ(store->highlightedRow(), "b");
    EXPECT_TRUE(store->awaitsTick());
    clock += std::chrono::seconds(1);
    store->tick();
    EXPECT_FALSE(store->highlightedRow());
    // With nothing highlighted there is nothing left to expire, so the store stops asking for
    // ticks.
    EXPECT_FALSE(store->awaitsTick());
}

TEST_F(SettingsStoreSheetsTests, theDictionaryIsEmptyOnlyWithoutWordsAndCorrections)
{
    EXPECT_TRUE(store->dictionaryIsEmpty());
    ProfileView view = profileAt(6);
    // A correction alone is enough, since this view adds no words.
    view.replacements = {correction("r-1", "teh", "the")};
    store->load();
    service->answer(view);
    EXPECT_FALSE(store->dictionaryIsEmpty());
}

TEST_F(SettingsStoreSheetsTests, choosingASpellingReplacesTheReverseEntry)
{
    ProfileView view = profileAt(6);
    view.settings.spelling = {{"colour", "color"}};
    store->load();
    service->answer(view);

    // The stored entry turns "colour" into "color". Adding the opposite beside it would leave two
    // rules that undo each other, so the sent map holds the new direction only.
    store->choose(SpellingPreset {"color", "colour", std::nullopt}, "colour");
    EXPECT_EQ(service->next().body, (Json::object_t {{"spelling", {{"color", "colour"}}}}));

    // The previous patch was taken from the service but not answered, so the store still works
    // from the loaded map. That is why "colour" to "color" is back in this body.
    store->choose(SpellingPreset {"okay", "okay", std::nullopt}, "okay");
    EXPECT_EQ(service->next().body, (Json::object_t {{"spelling", {{"colour", "color"}}}}))
        << "a pair of equal spellings leaves no entry";

    // No entry has "grey" in it, so the map goes out unchanged.
    store->removeSpelling("grey");
    EXPECT_EQ(service->next().body, (Json::object_t {{"spelling", {{"colour", "color"}}}}));
}

TEST_F(SettingsStoreSheetsTests, anAddedTransformIsFoundByItsNameAmongSeveralNewOnes)
{
    std::optional<std::string> added;
    std::optional<WriteOutcome> outcome;
    store->addTransform(TransformDraft {.name = " Shorter ", .prompt = "Make it shorter."},
        [&](WriteOutcome result, std::optional<std::string> id) {
            outcome = result;
            added = id;
        });
    FakeProfileService::Call add = service->next();
    EXPECT_EQ(add.collection, ProfileCollection::transforms);
    EXPECT_EQ(add.body.at("name"), "Shorter");
    // The answer carries the whole list and does not say which entry is new. The id is found by
    // comparing names without regard to case: "Shorter" was sent and "shorter" came back, which
    // gives t-mine and passes over t-other.
    ProfileView view = profileAt(6);
    CustomTransform other, mine;
    other.id = "t-other";
    other.name = "Longer";
    mine.id = "t-mine";
    mine.name = "shorter";
    view.transforms = {other, mine};
    add.done(view);
    EXPECT_EQ(outcome, WriteOutcome(WriteSaved {}));
    EXPECT_EQ(added, "t-mine");
}

} // namespace
} // namespace zorvi::test
