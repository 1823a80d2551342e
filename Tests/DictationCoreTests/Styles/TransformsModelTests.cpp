/*
 * Exercises the rules for custom text transforms: their references, the check of a draft before it
 * is saved, and the lookup from shortcut to transform. A draft is checked against the model's
 * saved transforms and shortcuts, and validate() collects its errors in a fixed order instead of
 * stopping at the first. A draft without an id is a new transform and one with an id is an edit,
 * which changes the limit on their number and the name check. The helpers build minimal
 * transforms, drafts and samples with an exact number of words.
 */
#include "Styles/TransformDraft.h"
#include "Styles/TransformsModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi::test {
namespace {

CustomTransform transform(std::string id, std::string name)
{
    CustomTransform made;
    made.id = std::move(id);
    made.name = std::move(name);
    return made;
}

// The separator goes before each piece but the first, so three pieces with a space between give no
// leading or trailing space and the counts stay exact.
std::string repeatedPiece(std::size_t count, const std::string& piece, const std::string& between = "")
{
    std::string text;
    for (std::size_t index = 0; index < count; ++index)
        text += (index ? between : "") + piece;
    return text;
}

std::string sampleOfWords(std::size_t words)
{
    return repeatedPiece(words, "word", " ");
}

// Leaves the id unset, so validation treats the draft as new. The fixed prompt is valid, which
// keeps prompt errors out of the expected lists.
TransformDraft draftNamedOnly(std::string name)
{
    return {.name = std::move(name), .prompt = "Make it shorter."};
}

// Wraps one alternative of the error type, so the expected lists can name each error with its own
// data, such as a sample position.
TransformError draftError(auto problem)
{
    return TransformError {problem};
}

using DraftErrors = std::vector<TransformError>;

TEST(TransformsModelTests, refsNameCustomTransformsOnly)
{
    EXPECT_EQ(TransformsModel::ref("t-1"), "custom:t-1");
    EXPECT_EQ(TransformsModel::customId("custom:t-1"), "t-1");
    // A prefix with nothing behind it names no transform, and a built-in's bare name is not a
    // custom reference.
    EXPECT_EQ(TransformsModel::customId("custom:"), std::nullopt);
    EXPECT_EQ(TransformsModel::customId("polish"), std::nullopt);
    EXPECT_EQ(fromRaw<BuiltinTransform>("prompt_engineer"), BuiltinTransform::promptEngineer);
    EXPECT_EQ(fromRaw<BuiltinTransform>("Polish"), std::nullopt);
}

TEST(TransformsModelTests, theAddedIdIsTheOnlyNewOneElseTheOneNamedLikeTheDraft)
{
    const std::set<std::string> before {"old"};
    // A single new id is taken whatever its name: "new" is the answer although it is called X and
    // the old one is called B. With two new ids the name decides, ignoring case and outer spaces,
    // and without a match there is no answer.
    EXPECT_EQ(TransformsModel::addedId(before, {transform("old", "B"), transform("new", "X")}, "B"), "new");
    EXPECT_EQ(TransformsModel::addedId(before, {transform("a", "A"), transform("b", "B")}, " b "), "b");
    EXPECT_EQ(TransformsModel::addedId(before, {transform("a", "A"), transform("b", "B")}, "C"), std::nullopt);
    EXPECT_EQ(TransformsModel::addedId(before, {transform("old", "B")}, "B"), std::nullopt)
        << "an existing transform is never the added one";
}

TEST(TransformsModelTests, builtInsCarryTheirSlotsChordsAndOptionsFollowCaseOrder)
{
    TransformsModel model {{transform("t-1", "Shorter")}, ShortcutSet::defaults()};
    // Cards are matched to shortcut slots by position: index 0 goes with transform1 and index 4
    // with transform5. Reordering the built-ins would therefore change which chords a card shows.
    const auto cards = model.builtIns();
    ASSERT_EQ(cards.size(), 5u);
    EXPECT_EQ(cards[0].transform, BuiltinTransform::polish);
    EXPECT_EQ(cards[0].chords, model.shortcuts.chords(ShortcutAction::transform1));
    EXPECT_EQ(cards[4].chords, model.shortcuts.chords(ShortcutAction::transform5));

    const auto options
        = model.autoApplyOptions([](BuiltinTransform builtin) { return "name of " + toRawString(builtin); });
    // Five built-ins come first and the custom transform follows, so its index is 5. Its value is
    // the prefixed reference, while built-ins use their raw name.
    ASSERT_EQ(options.size(), 6u);
    EXPECT_EQ(options[1], (TransformOption {"prompt_engineer", "name of prompt_engineer"}));
    EXPECT_EQ(options[5], (TransformOption {"custom:t-1", "Shorter"}));

    EXPECT_TRUE(model.canAdd());
    model.custom.resize(TransformsModel::maxCustom);
    EXPECT_FALSE(model.canAdd());
}

TEST(TransformsModelTests, aDraftSendsItsSamplesTrimmedWithoutEmptyOnes)
{
    // Entries that are blank once trimmed are left out, so four samples become two and their order
    // is kept.
    const TransformDraft draft {.name = " Name ", .prompt = "\nPrompt\n", .samples = {"", "  one  ", " \n", "two"}};
    EXPECT_EQ(draft.fields(), (Json::object_t {{"name", "Name"}, {"prompt", "Prompt"}, {"samples", {"one", "two"}}}));
}

TEST(TransformsModelTests, aNewTransformBeyondEightIsFullButAnEditNever)
{
    TransformsModel model {{}, ShortcutSet::defaults()};
    for (int index = 0; index < 8; ++index)
        model.custom.push_back(transform("t-" + std::to_string(index), "Name " + std::to_string(index)));
    TransformDraft draft = draftNamedOnly("");
    // The list being full does not hide the missing name; both errors are reported.
    EXPECT_EQ(model.validate(draft),
        (DraftErrors {draftError(TransformError::Full {}), draftError(TransformError::NameRequired {})}));
    // With an id the draft replaces a saved transform and adds none, so only the name error
    // remains.
    draft.id = "t-3";
    EXPECT_EQ(model.validate(draft), (DraftErrors {draftError(TransformError::NameRequired {})}));
}

TEST(TransformsModelTests, nameAndPromptLimitsCountUtf16UnitsOfTheTrimmedText)
{
    const TransformsModel model {{}, ShortcutSet::defaults()};
    struct Case {
        const char* what;
        std::string name;
        std::string prompt;
        DraftErrors expected;
    };
    const std::string emoji = "\U0001F600"; // two UTF-16 units
    // The limits are 40 units for a name and 2000 for a prompt, counted after trimming. Bytes do
    // not matter: 40 Arabic letters take 80 bytes and pass. An emoji counts as two, so 20 fill a
    // name and one more letter makes 41; likewise 1000 emoji and a letter make a prompt of 2001.
    const std::vector<Case> cases {
        {"40 Latin letters", repeatedPiece(40, "a"), "p", {}},
        {"41 Latin letters", repeatedPiece(41, "a"), "p", {draftError(TransformError::NameTooLong {})}},
        {"40 Arabic letters, 80 bytes", repeatedPiece(40, "ب"), "p", {}},
        {"41 Arabic letters", repeatedPiece(41, "ب"), "p", {draftError(TransformError::NameTooLong {})}},
        {"20 emoji", repeatedPiece(20, emoji), "p", {}},
        {"20 emoji and a letter", repeatedPiece(20, emoji) + "a", "p", {draftError(TransformError::NameTooLong {})}},
        {"spaces around do not count", "  \n" + repeatedPiece(40, "a") + " \t", "p", {}},
        {"only spaces", " \n ", "p", {draftError(TransformError::NameRequired {})}},
        {"a prompt of 2000 Arabic letters", "n", repeatedPiece(2000, "ت"), {}},
        {"a prompt of 2001 units", "n", repeatedPiece(1000, emoji) + "a",
            {draftError(TransformError::PromptTooLong {})}},
        {"an empty prompt", "n", "\n\n", {draftError(TransformError::PromptRequired {})}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        EXPECT_EQ(model.validate({.name = item.name, .prompt = item.prompt}), item.expected);
    }
}

TEST(TransformsModelTests, aNameIsTakenByAnotherTransformWhateverItsCaseAndSpaces)
{
    // The second saved name has spaces around it, so KINDER matches only if both sides are trimmed
    // as well as compared without case.
    const TransformsModel model {{transform("t-1", "Shorter"), transform("t-2", " Kinder ")}, ShortcutSet::defaults()};
    EXPECT_EQ(model.validate(draftNamedOnly("  shorter ")), (DraftErrors {draftError(TransformError::NameTaken {})}));
    EXPECT_EQ(model.validate(draftNamedOnly("KINDER")), (DraftErrors {draftError(TransformError::NameTaken {})}));
    TransformDraft own = draftNamedOnly("Shorter");
    // A transform is left out of the comparison with itself by its id; without that, saving it
    // unchanged would be refused.
    own.id = "t-1";
    EXPECT_TRUE(model.validate(own).empty()) << "saving a transform under its own name";
}

TEST(TransformsModelTests, samplesAreCheckedByTheirPositionInTheDraft)
{
    const TransformsModel model {{}, ShortcutSet::defaults()};
    TransformDraft draft = draftNamedOnly("Notes");
    // Errors carry the index in the draft as typed, so the two blank entries push the 49-word
    // sample to 2 and the 501-word one to 3. Blank entries do not count towards the limit on
    // samples either: six entries with four filled are not too many.
    draft.samples = {"", "   ", sampleOfWords(49), sampleOfWords(501), sampleOfWords(50), sampleOfWords(500)};
    EXPECT_EQ(model.validate(draft),
        (DraftErrors {draftError(TransformError::SampleTooShort {2}), draftError(TransformError::SampleTooLong {3})}))
        << "empty entries are counted for positions and otherwise ignored; 50 and 500 words pass";

    draft.samples.assign(6, sampleOfWords(100));
    EXPECT_EQ(model.validate(draft), (DraftErrors {draftError(TransformError::TooManySamples {})}));

    // Having too many samples does not end the check. That error comes first, followed by one for
    // each short sample by position.
    draft.samples.assign(6, sampleOfWords(10));
    DraftErrors expected {draftError(TransformError::TooManySamples {})};
    for (std::size_t position = 0; position < 6; ++position)
        expected.push_back(draftError(TransformError::SampleTooShort {position}));
    EXPECT_EQ(model.validate(draft), expected);

    // Arabic words with bidirectional marks between them: marks are not words.
    draft.samples = {repeatedPiece(50, "كلمة", " \u200F ")};
    EXPECT_TRUE(model.validate(draft).empty());
}

TEST(TransformsModelTests, everyErrorComesInItsFixedOrder)
{
    TransformsModel model {{}, ShortcutSet::defaults()};
    for (int index = 0; index < 8; ++index)
        model.custom.push_back(transform("t-" + std::to_string(index), "Name " + std::to_string(index)));
    // The talk chord of the defaults is taken.
    const KeyChord taken = model.shortcuts.chords(ShortcutAction::pushToTalk).front();
    // The expected error wraps whatever the shortcut check itself reports for this chord, so the
    // draft has to pass that reason on unchanged. The assertion keeps the dereference below from
    // reading an empty optional.
    const auto chordError = model.shortcuts.validateCustom(taken, "");
    ASSERT_TRUE(chordError);

    // Breaks every part at once: eight transforms exist, " name 1 " equals "Name 1" after trimming
    // and folding, the prompt is empty, and there are six samples of which only the second is too
    // long. The errors come as full, name, shortcut, prompt, sample count, then samples by
    // position.
    TransformDraft draft {.name = " name 1 ", .prompt = "", .samples = {}, .shortcut = taken};
    for (int index = 0; index < 6; ++index)
        draft.samples.push_back(sampleOfWords(index == 1 ? 600 : 10));
    DraftErrors expected {draftError(TransformError::Full {}), draftError(TransformError::NameTaken {}),
        draftError(TransformError::Shortcut {*chordError}), draftError(TransformError::PromptRequired {}),
        draftError(TransformError::TooManySamples {})};
    for (std::size_t position = 0; position < 6; ++position) {
        if (position == 1)
            expected.push_back(draftError(TransformError::SampleTooLong {position}));
        else
            expected.push_back(draftError(TransformError::SampleTooShort {position}));
    }
    EXPECT_EQ(model.validate(draft), expected);
}

TEST(TransformsModelTests, aShortcutRunsItsSlotsBuiltInOrTheCustomTransformOfItsId)
{
    EXPECT_EQ(transformRef(ShortcutAction::transform1, std::nullopt), "polish");
    // A numbered slot has a fixed built-in, so an id passed along is disregarded. A custom
    // shortcut needs its id, and an action that runs no transform gives nothing even when an id is
    // present.
    EXPECT_EQ(transformRef(ShortcutAction::transform2, std::string("ignored")), "prompt_engineer");
    EXPECT_EQ(transformRef(ShortcutAction::transform3, std::nullopt), "fusha");
    EXPECT_EQ(transformRef(ShortcutAction::transform4, std::nullopt), "english");
    EXPECT_EQ(transformRef(ShortcutAction::transform5, std::nullopt), "professional");
    EXPECT_EQ(transformRef(ShortcutAction::customTransform, std::string("t-4")), "custom:t-4");
    EXPECT_EQ(transformRef(ShortcutAction::customTransform, std::nullopt), std::nullopt);
    EXPECT_EQ(transformRef(ShortcutAction::viewChanges, std::nullopt), std::nullopt);
    EXPECT_EQ(transformRef(ShortcutAction::pushToTalk, std::string("t-4")), std::nullopt);
}

TEST(TransformsModelTests, theBuiltInSamplesShowTheTextBeforeAndAfter)
{
    EXPECT_EQ(sample(BuiltinTransform::english).after, "The meeting was moved to tomorrow.");
    EXPECT_EQ(sample(BuiltinTransform::promptEngineer).after,
        "You are a content strategist.\nGoal: a Ramadan content plan for the brand.");
    EXPECT_EQ(sample(BuiltinTransform::professional).before, "ابعتلي الملف بسرعة");
}

TEST(TransformsModelTests, aDraftOfASavedTransformTakesItsFieldsAndTheChordGiven)
{
    CustomTransform saved = transform("t-1", "Shorter");
    saved.prompt = "Make it shorter.";
    saved.samples = {"one"};
    // The shortcut text stored with the transform is not read; the draft's chord is the one passed
    // in.
    saved.shortcut = "ignored";
    const KeyChord chord {{Modifier::leftControl}, 30, std::nullopt};
    EXPECT_EQ(TransformDraft::of(saved, chord),
        (TransformDraft {std::string("t-1"), "Shorter", "Make it shorter.", {"one"}, chord}));
}

} // namespace
} // namespace zorvi::test
