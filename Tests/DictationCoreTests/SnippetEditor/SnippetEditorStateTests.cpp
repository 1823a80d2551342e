/*
 * Runs the snippet editor's autosave against a backend and a clock that the test controls. An edit
 * makes the draft pending, the quiet period or a call to back turns it into a recorded Call, and
 * the test's answer moves the status on to saved or failed. At most one save is in flight, and
 * changes made meanwhile wait for its answer. ClosingSnippetEditors takes over editors whose last
 * save is still open and lets go of them once it is answered.
 */
#include "SnippetEditor/ClosingSnippetEditors.h"
#include "SnippetEditor/SnippetEditorState.h"
#include "TestSupport/ManualTimers.h"
#include "TestSupport/Snippets.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using Status = AutosaveStatus;

RichDoc plainDoc(const std::string& text)
{
    return RichDoc::plain(text);
}

// One paragraph with a single bold run. Its stored form wraps the text in two pairs of asterisks,
// which is four characters more than the text itself.
RichDoc boldDoc(const std::string& text)
{
    return {{{RichList::none(), {{text, true, false, std::nullopt}}}}};
}

// An editor over a backend whose adds and edits wait for the test to answer them.
class SnippetEditorStateTest : public testing::Test {
protected:
    // One save that the editor asked for. An empty id means an add, a set one an edit of that
    // snippet.
    struct Call {
        std::optional<std::string> id;
        SnippetFields fields;
        SnippetEditorState::Answer answer;
    };

    // Both handlers only record the request, so a save stays in flight until answer is called.
    // Time comes from the manual timers and passes only when a test advances them.
    std::shared_ptr<SnippetEditorState> editor(const std::optional<Snippet>& snippet = std::nullopt)
    {
        auto made = SnippetEditorState::make(snippet,
            {
                [this](const SnippetFields& fields, SnippetEditorState::Answer answer) {
                    calls.push_back({std::nullopt, fields, std::move(answer)});
                },
                [this](const std::string& id, const SnippetFields& fields, SnippetEditorState::Answer answer) {
                    calls.push_back({id, fields, std::move(answer)});
                },
                timers.after(),
            });
        made->onChange = [this] { ++changes; };
        return made;
    }

    // Answers the oldest open save. The call is taken out of the list before it is answered,
    // because the answer can start the next save at once and so append to the same list.
    void answer(SnippetWrite write)
    {
        ASSERT_FALSE(calls.empty());
        Call call = std::move(calls.front());
        calls.erase(calls.begin());
        call.answer(std::move(write));
    }

    void quiet() { timers.advance(SnippetEditorState::autosaveDelay); }

    test::ManualTimers timers;
    std::vector<Call> calls;
    int changes {0};
};

TEST_F(SnippetEditorStateTest, ANewSnippetIsAddedOnceBothFieldsAreFilled)
{
    auto state = editor();
    EXPECT_EQ(state->draft().doc, plainDoc(""));
    // The type picks the field: a string changes the cue, a RichDoc the text.
    state->edit(std::string("sig"));
    EXPECT_EQ(state->error(), std::nullopt) << "the text was not reached yet";
    EXPECT_EQ(state->status(), Status::idle);
    // Half a draft starts no save, however long the quiet period lasts.
    quiet();
    EXPECT_TRUE(calls.empty());

    state->edit(plainDoc("Best, Sam"));
    EXPECT_EQ(state->status(), Status::pending);
    quiet();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, std::nullopt);
    EXPECT_EQ(calls[0].fields, (SnippetFields {"sig", "Best, Sam", std::nullopt, false}));
    EXPECT_EQ(state->status(), Status::saving);
    answer({true, std::nullopt, "s1"});
    EXPECT_EQ(state->status(), Status::saved);
    // The id comes from the answer to the add; from here on the editor saves edits of that
    // snippet.
    EXPECT_EQ(state->snippetId(), "s1");

    // Spaces alone trim to an empty cue.
    state->edit(std::string("  "));
    EXPECT_EQ(state->error(), SnippetError::required) << "both fields were touched";
    EXPECT_EQ(state->status(), Status::idle);
    quiet();
    EXPECT_TRUE(calls.empty());
    EXPECT_GT(changes, 0);
}

TEST_F(SnippetEditorStateTest, AnExistingSnippetEmptiedShowsTheProblemAtOnce)
{
    auto state = editor(test::makeSnippet("s1", "sig", "Best"));
    // A stored snippet has had both fields filled before, so one edit is enough to show the
    // problem. The draft cannot be saved, so it does not count as unsaved either.
    state->edit(plainDoc(" \n "));
    EXPECT_EQ(state->error(), SnippetError::required);
    EXPECT_FALSE(state->hasUnsaved());
}

TEST_F(SnippetEditorStateTest, LimitsAreCountedInUtf16UnitsOnTheTrimmedCue)
{
    using Result = std::variant<SnippetFields, SnippetError>;
    const auto absent = SnippetEditorState::StoredRich::absent;
    EXPECT_EQ(
        SnippetEditorState::fields({std::string(61, 'c'), plainDoc("t")}, absent), Result(SnippetError::cueTooLong));
    // 63 characters as typed, but 60 after trimming, which is just within the limit.
    EXPECT_EQ(SnippetEditorState::fields({"  " + std::string(60, 'c') + "\n", plainDoc(" t ")}, absent),
        Result(SnippetFields {std::string(60, 'c'), " t ", std::nullopt, false}))
        << "the cue is trimmed, the text is not";
    // 31 emoji are 62 UTF-16 units.
    std::string emoji;
    for (int index = 0; index < 31; ++index)
        emoji += "\U0001F600";
    EXPECT_EQ(SnippetEditorState::fields({emoji, plainDoc("t")}, absent), Result(SnippetError::cueTooLong));
    EXPECT_EQ(
        SnippetEditorState::fields({"c", plainDoc(std::string(4001, 'a'))}, absent), Result(SnippetError::textTooLong));
    // The text alone is 3997 characters long; with the four asterisks of the bold form it reaches
    // 4001 and is refused.
    EXPECT_EQ(
        SnippetEditorState::fields({"c", boldDoc(std::string(3997, 'a'))}, absent), Result(SnippetError::textTooLong));
    // The same text passes as a plain document below, because only formatted text has a rich form
    // that can be invalid.
    EXPECT_EQ(SnippetEditorState::fields({"c", boldDoc("a < b")}, absent), Result(SnippetError::richInvalid));
    EXPECT_EQ(SnippetEditorState::fields({"c", plainDoc("a < b")}, absent),
        Result(SnippetFields {"c", "a < b", std::nullopt, false}));
    EXPECT_EQ(SnippetEditorState::fields({"", plainDoc("")}, absent), Result(SnippetError::required));
}

TEST_F(SnippetEditorStateTest, FormattingRemovedFromAStoredSnippetIsClearedOnce)
{
    auto state = editor(test::makeSnippet("s1", "hours", "Hours: 9", "**Hours:** 9"));
    EXPECT_TRUE(state->serverHasRich());
    // The length counts the stored markup, 12 characters here, and not the 8 of the plain text.
    EXPECT_EQ(state->length(), std::string("**Hours:** 9").size());
    state->edit(plainDoc("Hours: 10"));
    quiet();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, "s1");
    // The last field asks the service to clear its rich form. It is needed because the service
    // still has one and the draft does not; sending plain text alone would not say so.
    EXPECT_EQ(calls[0].fields, (SnippetFields {"hours", "Hours: 10", std::nullopt, true}));
    answer({true, std::nullopt, "s1"});
    // Changes only once the save has succeeded, so the next edit no longer asks for clearing.
    EXPECT_FALSE(state->serverHasRich());

    state->edit(plainDoc("Hours: 11"));
    quiet();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].fields.clearRich);
}

TEST_F(SnippetEditorStateTest, TheServicesRefusalIsShownUntilTheNextChange)
{
    struct Case {
        std::string code;
        SnippetError error;
    };
    // A code the editor does not know falls back to the required error, so a refusal is never
    // shown without a message.
    for (const Case& test : std::vector<Case> {{"duplicate", SnippetError::duplicateCue},
             {"too_long", SnippetError::textTooLong}, {"invalid", SnippetError::richInvalid},
             {"full", SnippetError::full}, {"something_new", SnippetError::required}}) {
        auto state = editor(test::makeSnippet("s1", "sig", "Best"));
        state->edit(std::string("sig2"));
        // Leaving the editor sends the draft right away, without waiting for the quiet period.
        state->back();
        answer({false, test.code, std::nullopt});
        EXPECT_EQ(state->error(), test.error) << test.code;
        EXPECT_EQ(state->status(), Status::failed);
        EXPECT_FALSE(state->hasUnsaved()) << "a refused draft is not sent again";
        state->edit(std::string("sig3"));
        EXPECT_EQ(state->error(), std::nullopt);
    }
}

TEST_F(SnippetEditorStateTest, AFailedSaveIsSentAgainByTheNextFlush)
{
    auto state = editor(test::makeSnippet("s1", "sig", "Best"));
    state->edit(std::string("sig2"));
    state->back();
    // An empty answer means failure without a reason from the service. Unlike a refusal, it leaves
    // the draft unsaved, so the next call to back sends it again.
    answer({});
    EXPECT_EQ(state->status(), Status::failed);
    EXPECT_EQ(state->error(), std::nullopt) << "no error of its own for a failure";
    EXPECT_TRUE(state->hasUnsaved());
    state->back();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fields.cue, "sig2");
}

TEST_F(SnippetEditorStateTest, AChangeDuringTheFirstAddIsSavedAsAnEdit)
{
    auto state = editor();
    state->edit(std::string("sig"));
    state->edit(plainDoc("Best"));
    quiet();
    state->edit(plainDoc("Best, Sam"));
    // The quiet period ends while the add is still open. A second request now would have no id and
    // would add the snippet twice.
    quiet();
    ASSERT_EQ(calls.size(), 1u) << "one save at a time";
    answer({true, std::nullopt, "new-id"});
    // The answer supplies the id and sends the waiting change at once, without another quiet
    // period.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, "new-id");
    EXPECT_EQ(calls[0].fields.text, "Best, Sam");
}

TEST_F(SnippetEditorStateTest, ClosingKeepsTheEditorUntilItsLastSaveAnswers)
{
    ClosingSnippetEditors closing;
    auto state = editor(test::makeSnippet("s1", "sig", "Best"));
    // Watches the lifetime without prolonging it.
    std::weak_ptr<SnippetEditorState> watched = state;
    state->edit(plainDoc("Best, Sam"));
    timers.advance(Seconds(0.3));
    closing.close(state);
    // From here on only the closing list keeps the editor alive, so the checks below show when it
    // lets go.
    state.reset();
    ASSERT_EQ(calls.size(), 1u) << "closing within the quiet period still saves";
    EXPECT_EQ(calls[0].fields.text, "Best, Sam");
    EXPECT_EQ(closing.count(), 1u);
    EXPECT_FALSE(watched.expired());
    answer({true, std::nullopt, "s1"});
    EXPECT_EQ(closing.count(), 0u);
    EXPECT_TRUE(watched.expired());
    // The timer of the edit may still come due, but the draft was already sent on closing and must
    // not be sent twice.
    timers.advance(Seconds(1));
    EXPECT_TRUE(calls.empty());

    // An editor with nothing in flight is not kept.
    auto idle = editor(test::makeSnippet("s2", "b", "c"));
    closing.close(idle);
    EXPECT_EQ(closing.count(), 0u);
}

TEST_F(SnippetEditorStateTest, SignOutDropsWaitingDraftsButLetsSavesInFlightAnswer)
{
    ClosingSnippetEditors closing;
    auto state = editor(test::makeSnippet("s1", "sig", "Best"));
    state->edit(plainDoc("one"));
    state->back();
    // Waits behind the save of the first text, so closing now leaves one save in flight and one
    // draft waiting.
    state->edit(plainDoc("two"));
    closing.close(state);
    EXPECT_EQ(closing.count(), 1u);
    closing.signedOut();
    EXPECT_EQ(closing.count(), 0u);
    // The test still owns the editor, so the second text is missing because sign-out dropped it
    // and not because the editor was destroyed.
    answer({true, std::nullopt, "s1"});
    timers.advance(Seconds(1));
    EXPECT_TRUE(calls.empty()) << "the waiting draft was dropped";

    auto open = editor(test::makeSnippet("s2", "b", "c"));
    open->edit(plainDoc("d"));
    open->signedOut();
    EXPECT_EQ(open->status(), Status::idle);
    timers.advance(Seconds(1));
    EXPECT_TRUE(calls.empty());
}

TEST_F(SnippetEditorStateTest, AnAnswerForAGoneEditorOnlyEndsTheSave)
{
    auto state = editor(test::makeSnippet("s1", "sig", "Best"));
    state->edit(plainDoc("x"));
    state->back();
    // The recorded answer outlives the editor. Calling it must neither reach into the destroyed
    // object nor start another save.
    state.reset();
    answer({true, std::nullopt, "s1"});
    EXPECT_TRUE(calls.empty());
}

TEST_F(SnippetEditorStateTest, DeletingClosesOnlyAfterTheSnippetIsRemoved)
{
    auto fresh = editor();
    fresh->edit(std::string("a"));
    int closed = 0;
    bool asked = false;
    // Without an id there is nothing to ask the service for, so the editor closes at once.
    fresh->deleteSnippet([&](const std::string&, std::function<void(bool)>) { asked = true; }, [&] { ++closed; });
    EXPECT_FALSE(asked) << "a snippet never saved has nothing to remove";
    EXPECT_EQ(closed, 1);

    auto saved = editor(test::makeSnippet("s1", "sig", "Best"));
    saved->edit(plainDoc("changed"));
    std::function<void(bool)> removed;
    std::string removedId;
    // The removal is kept open by storing its callback. The editor may close only when that
    // reports success, since after a failure the snippet still exists.
    saved->deleteSnippet(
        [&](const std::string& id, std::function<void(bool)> done) {
            removedId = id;
            removed = std::move(done);
        },
        [&] { ++closed; });
    EXPECT_EQ(removedId, "s1");
    removed(false);
    EXPECT_EQ(closed, 1) << "a failed removal leaves the editor open";
    removed(true);
    EXPECT_EQ(closed, 2);
    quiet();
    EXPECT_TRUE(calls.empty()) << "the waiting change of a deleted snippet is dropped";
}

TEST_F(SnippetEditorStateTest, GoneAndAddedIdsFollowTheIds)
{
    const std::vector<Snippet> list {
        test::makeSnippet("s1", "a", "x"), test::makeSnippet("s2", "b", "y"), test::makeSnippet("s3", "c", "z")};
    // A snippet that was never saved has no id, so even an empty list does not make it gone.
    EXPECT_FALSE(editor()->isGone({}));
    EXPECT_FALSE(editor(test::makeSnippet("s2", "b", "y"))->isGone(list));
    EXPECT_TRUE(editor(test::makeSnippet("s9", "b", "y"))->isGone(list));

    // One id is new, so it is the added one even though its cue differs.
    EXPECT_EQ(SnippetEditorState::addedId({"s1", "s2"}, list, "other"), "s3");
    // Both s2 and s3 are new here, so the cue decides. When it matches neither, the answer is
    // empty and not a guess.
    EXPECT_EQ(SnippetEditorState::addedId({"s1"}, list, "c"), "s3");
    EXPECT_EQ(SnippetEditorState::addedId({"s1"}, list, "other"), std::nullopt);
    // The cue belongs to s1, but that id was known before, so a match on the cue alone is not
    // enough.
    EXPECT_EQ(SnippetEditorState::addedId({"s1", "s2", "s3"}, list, "a"), std::nullopt);
}

} // namespace
} // namespace zorvi
