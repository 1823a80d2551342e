/*
 * Drives the transforms page through its public calls and checks when it writes, what it writes
 * and what it shows. PageBackend gives the page callbacks over plain fields: reads come straight
 * from those fields, while each write to the service is queued with its answer callback until the
 * test replies. Timers are manual, so an autosave goes out when the test advances them past the
 * pause. A typical test edits a draft, advances 0.6 seconds, inspects the queued write, answers it
 * and checks the status, the screen and the bound chords. Since answers can be held back, a test
 * can also delete, sign out or switch editors during a save.
 */
#include "TransformsPage/TransformsPageState.h"

#include "TestSupport/ManualTimers.h"

#include <deque>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi::test {
namespace {

using Status = AutosaveStatus;
using PageField = TransformsPageState::Field;

// The prompt is filled in because a draft with an empty one is held back from saving.
CustomTransform savedTransform(std::string id, std::string name)
{
    CustomTransform made;
    made.id = std::move(id);
    made.name = std::move(name);
    made.prompt = "Make it shorter.";
    return made;
}

// Gives a text of exactly this many words for the length limits: 10 words are too few for a
// sample, and 51 are too many for an instruction.
std::string pageSample(std::size_t words)
{
    std::string text;
    for (std::size_t index = 0; index < words; ++index)
        text += (index ? " " : "") + std::string("word");
    return text;
}

// The default shortcut set leaves this chord free, so it can be bound unless a test gives it to
// another action first.
const KeyChord ctrlAltT {{Modifier::leftControl, Modifier::leftAlt}, 20, std::nullopt};

// The page's backend as the test scripts it: every write waits for the test's answer.
class PageBackend {
public:
    // One queued call. Only what belongs to its kind is filled in: an add has no id, a remove has
    // no draft, and a patch has nothing but the settings it changes.
    struct Write {
        // "add", "edit", "remove", "patch".
        std::string kind;
        std::string id;
        TransformDraft draft;
        Json::object_t patch;
        TransformsPageState::Answer answer;
    };

    // The callbacks capture this, so the backend must outlive the page and must not be moved or
    // copied once they are handed out. They read the fields when called, which lets a test change
    // the list or the settings while an editor is open.
    TransformsPageState::Backend make()
    {
        return {
            .transforms = [this] { return transforms; },
            .settings = [this] { return settings; },
            .shortcuts = [this] { return shortcuts; },
            .applyShortcuts =
                [this](const ShortcutSet& set) {
                    // Takes effect at once, with no answer to wait for. The log grows even when
                    // the set is equal to the old one, so a test can spot a needless call.
                    shortcuts = set;
                    applied.push_back(set);
                },
            .rememberedChoice = [this] { return remembered; },
            .rememberChoice = [this](const std::optional<std::string>& id) { remembered = id; },
            .add =
                [this](const TransformDraft& draft, TransformsPageState::Answer answer) {
                    writes.push_back({"add", {}, draft, {}, answer});
                },
            .edit =
                [this](const std::string& id, const TransformDraft& draft, TransformsPageState::Answer answer) {
                    writes.push_back({"edit", id, draft, {}, answer});
                },
            .remove =
                [this](const std::string& id, TransformsPageState::Answer answer) {
                    writes.push_back({"remove", id, {}, {}, answer});
                },
            .patchSettings =
                [this](const Json::object_t& patch, TransformsPageState::Answer answer) {
                    writes.push_back({"patch", {}, {}, patch, answer});
                },
            .schedule = timers.after(),
        };
    }

    // Takes the oldest write without answering it, so the page goes on waiting for that answer.
    // at(0) throws when the queue is empty, which makes a missing write fail the test before
    // pop_front, where an empty queue would be undefined.
    Write next()
    {
        Write write = std::move(writes.at(0));
        writes.pop_front();
        return write;
    }
    // Answers the oldest write, and keeps an added transform in the list as the service would.
    Write answer(TransformWrite write)
    {
        // The write leaves the queue before its answer runs, because the page may queue another
        // write from inside that answer.
        Write taken = next();
        // Only a successful add that carries an id enters the list. Edits and settings patches
        // change nothing here, so a test that needs their effect sets the fields itself.
        if (taken.kind == "add" && write.ok && write.id) {
            CustomTransform made = savedTransform(*write.id, taken.draft.name);
            made.prompt = taken.draft.prompt;
            transforms.push_back(made);
        }
        if (taken.kind == "remove" && write.ok)
            std::erase_if(transforms, [&](const CustomTransform& item) { return item.id == taken.id; });
        // Runs after the list is updated, so a page that reads the transforms while handling the
        // answer sees the new state.
        taken.answer(write);
        return taken;
    }

    std::vector<CustomTransform> transforms;
    std::optional<UserSettings> settings {UserSettings {}};
    ShortcutSet shortcuts {ShortcutSet::defaults()};
    std::vector<ShortcutSet> applied;
    std::optional<std::string> remembered;
    std::deque<Write> writes;
    ManualTimers timers;
};

class TransformsPageStateTest : public testing::Test {
protected:
    TransformsPageStateTest()
    {
        // Attached once the page is built, so the counter and the log start with what the test
        // itself does.
        state->onChange = [this] { ++changes; };
        state->onRecordingChanged = [this](bool on) { recordings.push_back(on); };
    }

    // Leaves a valid draft whose save is waiting but not sent; the timers have to advance 0.6
    // seconds before the add is queued.
    void fillValidNewDraft()
    {
        state->openEditor(std::nullopt);
        state->setName("Shorter");
        state->setPrompt("Make it shorter.");
    }

    // The values are the success flag, the refusal code and the id. An add is answered with the id
    // of the new transform, the other writes without one.
    static TransformWrite saved(std::optional<std::string> id = std::nullopt) { return {true, std::nullopt, id}; }
    static TransformWrite refused(std::string code) { return {false, std::move(code), std::nullopt}; }

    PageBackend backend;
    // Built from the backend declared above it and destroyed before it, so the callbacks stay
    // valid for the page's whole life. Being held by pointer, the page can also be destroyed in
    // the middle of a test.
    std::unique_ptr<TransformsPageState> state {std::make_unique<TransformsPageState>(backend.make())};
    int changes {0};
    std::vector<bool> recordings;
};

TEST_F(TransformsPageStateTest, aNewTransformIsSavedOnceTheUserStopsTypingAndThenEditedUnderItsId)
{
    fillValidNewDraft();
    state->record(ctrlAltT);
    EXPECT_EQ(state->editorStatus(), Status::pending);
    // The pause is 0.6 seconds after the last edit: at 0.59 nothing has been sent, and the next
    // 0.01 completes it.
    backend.timers.advance(Seconds(0.59));
    EXPECT_TRUE(backend.writes.empty());
    backend.timers.advance(Seconds(0.01));
    ASSERT_EQ(backend.writes.size(), 1u);
    EXPECT_EQ(backend.writes[0].kind, "add");
    // The recorded chord is not among the fields; it goes into the shortcut set once the transform
    // has an id.
    EXPECT_EQ(backend.writes[0].draft.fields(),
        (Json::object_t {{"name", "Shorter"}, {"prompt", "Make it shorter."}, {"samples", Json::array()}}));
    EXPECT_EQ(state->editorStatus(), Status::saving);

    // The id in this answer turns the new draft into an existing transform, so the next change
    // goes out as an edit of t-1 and not as a second add.
    backend.answer(saved("t-1"));
    EXPECT_EQ(state->editingId(), "t-1");
    EXPECT_EQ(state->draft().id, "t-1");
    EXPECT_EQ(backend.shortcuts.customChord("t-1"), ctrlAltT) << "the chord recorded before the first save is bound";
    EXPECT_EQ(state->editorStatus(), Status::saved);

    state->setPrompt("Make it much shorter.");
    backend.timers.advance(Seconds(0.6));
    ASSERT_EQ(backend.writes.size(), 1u);
    EXPECT_EQ(backend.writes[0].kind, "edit");
    EXPECT_EQ(backend.writes[0].id, "t-1");
}

TEST_F(TransformsPageStateTest, aDraftWithErrorsIsNeverSentAndUntouchedFieldsAreNotToldOff)
{
    state->openEditor(std::nullopt);
    state->setName("Shorter");
    EXPECT_EQ(state->editorStatus(), Status::idle) << "the empty prompt holds the draft back";
    EXPECT_TRUE(state->errors().empty()) << "the prompt was never touched";

    // The draft becomes valid and its save is scheduled. After 0.3 seconds the name turns blank,
    // which drops the save altogether, so a further full second sends nothing. The name was
    // touched, so its error is shown, unlike that of the empty prompt before.
    state->setPrompt("Make it shorter.");
    backend.timers.advance(Seconds(0.3));
    state->setName(" ");
    backend.timers.advance(Seconds(1));
    EXPECT_TRUE(backend.writes.empty()) << "the waiting save was cancelled";
    EXPECT_EQ(state->editorStatus(), Status::idle);
    EXPECT_EQ(state->errors(), std::vector<TransformError> {{TransformError::NameRequired {}}});
}

TEST_F(TransformsPageStateTest, aChordErrorNeitherBlocksTheSaveNorShowsAmongTheErrors)
{
    fillValidNewDraft();
    state->record(ctrlAltT);
    // Meanwhile the chord went to another action.
    backend.shortcuts.bindings[ShortcutAction::pasteLast] = {ctrlAltT};
    // Proves that the validator does report the conflict; without it, the empty errors() below
    // would show nothing.
    ASSERT_FALSE(state->model().validate(state->draft()).empty());
    state->setPrompt("Make it shorter, please.");
    EXPECT_TRUE(state->errors().empty());
    backend.timers.advance(Seconds(0.6));
    ASSERT_EQ(backend.writes.size(), 1u);
    // The chord is checked again when the add is answered. By then pasteLast holds it, so the
    // transform is saved but stays without a chord.
    backend.answer(saved("t-1"));
    EXPECT_FALSE(backend.shortcuts.customChord("t-1")) << "a chord in use is not bound";
}

TEST_F(TransformsPageStateTest, theServicesRefusalIsShownOnceUntilTheNextEdit)
{
    backend.transforms = {savedTransform("t-1", "Shorter")};
    state->openEditor(std::nullopt);
    state->setName("Kinder");
    state->setPrompt("Be kind.");
    // The add leaves while the name is still free, so only the service can notice the clash at
    // first.
    backend.timers.advance(Seconds(0.6));
    // Another device added the same name meanwhile.
    backend.transforms.push_back(savedTransform("t-2", "kinder"));
    // The names differ only in case and still count as taken. The refusal and the validator now
    // both report NameTaken, and errors() has to merge them into one.
    backend.answer(refused("duplicate"));
    EXPECT_EQ(state->errors(), std::vector<TransformError> {{TransformError::NameTaken {}}})
        << "once, though the validator reports it too";
    EXPECT_EQ(state->editorStatus(), Status::failed);

    // An edit clears the refusal and starts a new save, which is then refused for a different
    // reason with an error of its own.
    state->setName("Kinder still");
    EXPECT_TRUE(state->errors().empty());
    backend.timers.advance(Seconds(0.6));
    backend.answer(refused("full"));
    EXPECT_EQ(state->errors(), std::vector<TransformError> {{TransformError::Full {}}});
    EXPECT_EQ(state->editorStatus(), Status::failed);
}

TEST_F(TransformsPageStateTest, editorErrorsFollowTheFieldsTheUserTouched)
{
    state->openEditor(std::nullopt);
    state->addSample();
    state->addSample();
    state->addSample();
    // Samples 0 and 2 get ten words each, while sample 1 stays empty and untouched and therefore
    // raises no error.
    state->setSample(0, pageSample(10));
    state->setSample(2, pageSample(10));
    state->setName("Notes");
    state->setPrompt("Write notes.");
    EXPECT_EQ(state->errors(),
        (std::vector<TransformError> {{TransformError::SampleTooShort {0}}, {TransformError::SampleTooShort {2}}}));

    // Removing sample 1 moves sample 2 to index 1, and its touched mark has to move with it. If
    // the mark stayed at 2, the error of the moved sample would vanish, because index 1 itself was
    // never touched.
    state->removeSample(1);
    EXPECT_EQ(state->touched(),
        (std::set<PageField> {PageField::name(), PageField::prompt(), PageField::sample(0), PageField::sample(1)}));
    EXPECT_EQ(state->errors(),
        (std::vector<TransformError> {{TransformError::SampleTooShort {0}}, {TransformError::SampleTooShort {1}}}));

    for (int index = 0; index < 5; ++index)
        state->addSample();
    EXPECT_EQ(state->draft().samples.size(), TransformsModel::maxSamples);
    // Index 9 is past the end, so both calls must leave the samples as they are.
    state->setSample(9, "out of range");
    state->removeSample(9);
    EXPECT_EQ(state->draft().samples.size(), TransformsModel::maxSamples);
}

TEST_F(TransformsPageStateTest, noNewEditorWhileEightTransformsExist)
{
    for (int index = 0; index < 8; ++index)
        backend.transforms.push_back(savedTransform("t-" + std::to_string(index), "N" + std::to_string(index)));
    // With eight in the list the call is ignored entirely: the screen stays and not even a change
    // is announced.
    state->openEditor(std::nullopt);
    EXPECT_EQ(state->screen(), TransformsPageState::Screen::list);
    EXPECT_EQ(changes, 0);
    // The limit applies to new transforms only, so an existing one still opens.
    state->openEditor(backend.transforms[3]);
    EXPECT_EQ(state->screen(), TransformsPageState::Screen::editor);
    EXPECT_EQ(state->draft().name, "N3");
}

TEST_F(TransformsPageStateTest, leavingTheEditorSendsAWaitingEditAtOnce)
{
    backend.transforms = {savedTransform("t-1", "Shorter")};
    // The chord is kept in the shortcut set under the transform's id, and opening the editor
    // copies it into the draft.
    backend.shortcuts.custom["t-1"] = ctrlAltT;
    state->openEditor(backend.transforms[0]);
    EXPECT_EQ(state->draft().shortcut, ctrlAltT);
    state->setPrompt("Shorter still.");
    // No timer is advanced here, so the edit can only have been sent by back itself.
    state->back();
    ASSERT_EQ(backend.writes.size(), 1u);
    EXPECT_EQ(backend.writes[0].kind, "edit");
    EXPECT_EQ(state->screen(), TransformsPageState::Screen::list);
}

TEST_F(TransformsPageStateTest, anEarlierRunFinishesItsSaveWithoutTouchingTheOpenEditor)
{
    fillValidNewDraft();
    state->record(ctrlAltT);
    backend.timers.advance(Seconds(0.6));
    // Opening another transform while the add is unanswered starts a separate run; the earlier one
    // keeps its own draft and chord until its answer comes.
    backend.transforms.push_back(savedTransform("t-0", "Other"));
    state->openEditor(backend.transforms.back());
    const TransformDraft open = state->draft();

    // This answer belongs to the earlier run. It gives t-1 its chord, but the draft and the id on
    // screen must remain those of t-0.
    backend.answer(saved("t-1"));
    EXPECT_EQ(backend.shortcuts.customChord("t-1"), ctrlAltT)
        << "the earlier run binds the chord recorded after its last edit";
    EXPECT_EQ(state->draft(), open);
    EXPECT_EQ(state->editingId(), "t-0");
}

TEST_F(TransformsPageStateTest, deletingForgetsTheChordAndTheRememberedChoiceAndAFailureKeepsTheEditorOpen)
{
    backend.transforms = {savedTransform("t-1", "Shorter")};
    backend.shortcuts.custom["t-1"] = ctrlAltT;
    backend.remembered = "custom:t-1";
    state->openEditor(backend.transforms[0]);

    state->deleteTransform();
    // A failed answer without a code. The remembered choice is dropped only once the removal
    // succeeds, so here it is kept and the same call can be tried again.
    backend.answer({false, std::nullopt, std::nullopt});
    EXPECT_EQ(state->screen(), TransformsPageState::Screen::editor);
    EXPECT_EQ(backend.remembered, "custom:t-1");

    state->deleteTransform();
    const auto removal = backend.answer(saved());
    EXPECT_EQ(removal.kind, "remove");
    EXPECT_EQ(removal.id, "t-1");
    EXPECT_EQ(state->screen(), TransformsPageState::Screen::list);
    // A successful removal also clears what is stored on this side: the chord under the plain id
    // and the remembered choice, which holds the id behind the custom: prefix.
    EXPECT_FALSE(backend.shortcuts.customChord("t-1"));
    EXPECT_EQ(backend.remembered, std::nullopt);
    EXPECT_EQ(state->editingId(), std::nullopt);
}

TEST_F(TransformsPageStateTest, aTransformDeletedWhileItsFirstSaveRunsIsDeletedOnceTheSaveAnswers)
{
    fillValidNewDraft();
    backend.timers.advance(Seconds(0.6));
    ASSERT_EQ(backend.writes.size(), 1u);
    // There is no id to remove yet, so the page closes the editor and holds the deletion back
    // until the add is answered.
    state->deleteTransform();
    EXPECT_EQ(state->screen(), TransformsPageState::Screen::list);

    // The answer brings the id, and the page queues the removal from inside it. The add was
    // already taken off the queue, so the one write left is the removal.
    backend.answer(saved("t-1"));
    ASSERT_EQ(backend.writes.size(), 1u) << "the add made the transform the user deleted";
    EXPECT_EQ(backend.writes[0].kind, "remove");
    EXPECT_EQ(backend.writes[0].id, "t-1");
    backend.answer(saved());
    EXPECT_TRUE(backend.transforms.empty());
    EXPECT_EQ(state->screen(), TransformsPageState::Screen::list);
}

TEST_F(TransformsPageStateTest, signingOutDropsWhatWaitsAndWhatAnswersLater)
{
    fillValidNewDraft();
    state->record(ctrlAltT);
    backend.timers.advance(Seconds(0.6));
    // Made while the add is unanswered, so this change waits behind that save and is not sent
    // alongside it.
    state->setPrompt("Changed while saving.");
    state->startRecording();
    state->signedOut();
    EXPECT_EQ(state->screen(), TransformsPageState::Screen::list);
    // The sign-out ends the recording, so the listener hears true and then false.
    EXPECT_EQ(recordings, (std::vector<bool> {true, false}));
    EXPECT_EQ(state->editingId(), std::nullopt);

    // The add succeeds late, and for a signed-in user this would bind the chord and send the
    // waiting change. Five seconds is well past the pause, so a leftover timer would show as well.
    backend.answer(saved("t-1"));
    backend.timers.advance(Seconds(5));
    EXPECT_TRUE(backend.writes.empty()) << "the change waiting behind the save is not sent";
    EXPECT_TRUE(backend.applied.empty()) << "an answer for the signed-out account binds nothing";
}

TEST_F(TransformsPageStateTest, recordingAChordChecksItAgainstTheSet)
{
    backend.transforms = {savedTransform("t-1", "Shorter")};
    state->openEditor(backend.transforms[0]);
    state->startRecording();
    EXPECT_TRUE(state->recording());
    // A chord the default set already uses, picked to cause the conflict.
    const KeyChord talk = backend.shortcuts.chords(ShortcutAction::pushToTalk).front();
    // A refused chord still ends the recording, but it reaches neither the draft nor the shortcut
    // set.
    state->record(talk);
    EXPECT_FALSE(state->recording());
    EXPECT_TRUE(state->shortcutError());
    EXPECT_EQ(state->draft().shortcut, std::nullopt);
    EXPECT_TRUE(backend.applied.empty());

    // record works without startRecording before it. The transform already has an id, so the chord
    // is bound at once, and the earlier error is cleared.
    state->record(ctrlAltT);
    EXPECT_FALSE(state->shortcutError());
    EXPECT_EQ(backend.shortcuts.customChord("t-1"), ctrlAltT);
    state->record(ctrlAltT);
    EXPECT_EQ(backend.applied.size(), 1u) << "an unchanged set is not applied again";

    state->clearShortcut();
    EXPECT_FALSE(backend.shortcuts.customChord("t-1"));
    EXPECT_EQ(state->draft().shortcut, std::nullopt);
    // Recording was already off when the later chords came, so the listener heard nothing more.
    EXPECT_EQ(recordings, (std::vector<bool> {true, false}));
    EXPECT_TRUE(backend.writes.empty()) << "a chord is never sent with the transform";
}

TEST_F(TransformsPageStateTest, thePolishScreenSendsSwitchesAtOnceAndInstructionsAfterAPause)
{
    backend.settings->polish.instructions = {"Use bullets"};
    state->openPolish();
    EXPECT_EQ(state->instructions(), std::vector<std::string> {"Use bullets"});
    // A switch is sent without a pause, and its patch names only the option that changed.
    state->setPolish(PolishOption::keepVoice, false);
    ASSERT_EQ(backend.writes.size(), 1u);
    EXPECT_EQ(Json(backend.next().patch), Json::parse(R"({"polish": {"keepVoice": false}})"));

    state->addInstruction();
    // Sent without the spaces around it. The patch carries the whole list of instructions, not
    // just the one that was edited.
    state->setInstruction(1, " No emoji ");
    EXPECT_EQ(state->instructionsStatus(), Status::pending);
    backend.timers.advance(Seconds(0.6));
    ASSERT_EQ(backend.writes.size(), 1u);
    EXPECT_EQ(
        Json(backend.writes[0].patch), Json::parse(R"({"polish": {"instructions": ["Use bullets", "No emoji"]}})"));
    backend.answer(saved());
    EXPECT_EQ(state->instructionsStatus(), Status::saved);

    // One entry over the limit holds back the whole list, including the valid one beside it.
    state->setInstruction(0, pageSample(51));
    EXPECT_EQ(state->instructionsStatus(), Status::idle) << "an instruction over the limit is not saved";
    backend.timers.advance(Seconds(1));
    EXPECT_TRUE(backend.writes.empty());

    // Dropping the long entry makes the list valid again. The empty entries added next count
    // towards the maximum, but they are left out of the patch, so only "No emoji" is sent.
    state->removeInstruction(0);
    for (int index = 0; index < 6; ++index)
        state->addInstruction();
    EXPECT_EQ(state->instructions().size(), PolishOptions::maxInstructions);
    state->back();
    ASSERT_EQ(backend.writes.size(), 1u) << "leaving sends the waiting list at once";
    EXPECT_EQ(Json(backend.writes[0].patch), Json::parse(R"({"polish": {"instructions": ["No emoji"]}})"));
}

TEST_F(TransformsPageStateTest, autoApplyReadsOnlyTransformsThatExistAndSendsTheChoice)
{
    backend.transforms = {savedTransform("t-1", "Shorter")};
    // t-9 is not in the list, so the page reads auto-apply as off and shows the remembered choice
    // in its place.
    backend.settings->autoApplyTransform = "custom:t-9";
    backend.remembered = "fusha";
    EXPECT_EQ(state->autoApply(), (AutoApply {false, "fusha"})) << "a deleted transform is not shown switched on";

    state->chooseAutoApply("custom:t-1");
    EXPECT_EQ(backend.remembered, "custom:t-1");
    EXPECT_TRUE(backend.writes.empty()) << "while off the choice is only remembered";
    state->setAutoApply(true);
    EXPECT_EQ(Json(backend.next().patch), Json::parse(R"({"autoApplyTransform": "custom:t-1"})"));

    // The patches were never applied to the settings, so the test stores the value itself. With
    // auto-apply on, a new choice is sent at once and not merely remembered.
    backend.settings->autoApplyTransform = "custom:t-1";
    state->chooseAutoApply("english");
    EXPECT_EQ(Json(backend.next().patch), Json::parse(R"({"autoApplyTransform": "english"})"));
    state->setAutoApply(false);
    EXPECT_EQ(Json(backend.next().patch), Json::parse(R"({"autoApplyTransform": null})"));

    backend.settings->autoApplyTransform.reset();
    // The remembered transform no longer exists, so switching on falls back to polish.
    backend.remembered = "custom:gone";
    state->setAutoApply(true);
    EXPECT_EQ(Json(backend.next().patch), Json::parse(R"({"autoApplyTransform": "polish"})"));

    state->chooseFromWand(std::nullopt);
    EXPECT_EQ(Json(backend.next().patch), Json::parse(R"({"autoApplyTransform": null})"));
    EXPECT_EQ(backend.remembered, "custom:gone") << "switching off from the wand keeps the choice";
    // Choosing from the wand remembers and sends in one step even though auto-apply is off, where
    // chooseAutoApply would only remember.
    state->chooseFromWand("professional");
    EXPECT_EQ(backend.remembered, "professional");
    EXPECT_EQ(Json(backend.next().patch), Json::parse(R"({"autoApplyTransform": "professional"})"));

    backend.settings.reset();
    EXPECT_EQ(state->autoApply(), (AutoApply {false, "professional"})) << "without a profile auto-apply reads as off";
}

TEST_F(TransformsPageStateTest, aSampleScreenIsShownWithoutSavingAnything)
{
    TransformDraft draft {.id = std::string("t-5"), .name = "Sample", .prompt = "", .samples = {}, .shortcut = {}};
    // Sets the page's state directly. Only the prompt is marked as touched, so its error is the
    // one that shows.
    state->loadSample({.screen = TransformsPageState::Screen::editor,
        .draft = draft,
        .touched = {PageField::prompt()},
        .status = Status::saved,
        .recording = true,
        .instructions = std::nullopt});
    EXPECT_EQ(state->screen(), TransformsPageState::Screen::editor);
    EXPECT_EQ(state->editingId(), "t-5");
    EXPECT_EQ(state->editorStatus(), Status::saved);
    EXPECT_EQ(state->errors(), std::vector<TransformError> {{TransformError::PromptRequired {}}});
    EXPECT_TRUE(state->recording());
    // Recording reads as on, yet the listener is not told, because nothing was actually started.
    EXPECT_TRUE(recordings.empty());
    backend.timers.advance(Seconds(5));
    EXPECT_TRUE(backend.writes.empty());
}

TEST_F(TransformsPageStateTest, anAnswerAfterThePageIsGoneStillEndsItsSave)
{
    fillValidNewDraft();
    backend.timers.advance(Seconds(0.6));
    // The page goes away while its add is unanswered, and the queued answer callback outlives it.
    state.reset();
    // Calling it must not reach into the destroyed page; it ends the save without binding a chord
    // or queuing another write.
    backend.answer(saved("t-1"));
    EXPECT_TRUE(backend.applied.empty());
    EXPECT_TRUE(backend.writes.empty());
}

} // namespace
} // namespace zorvi::test
