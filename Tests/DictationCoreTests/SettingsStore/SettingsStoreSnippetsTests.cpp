/*
 * Tests the store's snippets from cue lookups and direct writes up to the editor that saves by
 * itself. An edit waits in the editor's state until the manual timers pass the quiet period or the
 * editor is left, then goes through the store to the fake service, whose answer carries a whole
 * profile. That profile updates the store, gives a new snippet its id and can close an editor
 * whose snippet is gone. Sign-out and the end of the store are tested as interruptions of this
 * path.
 */
#include "SettingsStore/SnippetEditorModel.h"
#include "SettingsStore/StoreFixture.h"
#include "TestSupport/Snippets.h"

#include <nlohmann/json.hpp>

namespace zorvi::test {
namespace {

ProfileView withSnippets(std::int64_t revision, std::vector<Snippet> snippets)
{
    ProfileView view = profileAt(revision);
    view.snippets = std::move(snippets);
    return view;
}

class SettingsStoreSnippetsTests : public StoreFixture {
protected:
    // Revision 5 is the one that later writes must send along. One snippet is plain and the other
    // has rich text, so both kinds are present from the start.
    void SetUp() override
    {
        store->load();
        service->answer(withSnippets(
            5, {makeSnippet("s1", "sig", "Best, Sam"), makeSnippet("s2", "hours", "Hours: 9", "**Hours:** 9")}));
    }

    // Passing nullopt opens the editor on a new snippet without an id. The store shares ownership
    // of the model, so a test may drop its own pointer while the editor stays open.
    std::shared_ptr<SnippetEditorModel> openEditor(const std::optional<Snippet>& edited)
    {
        auto model = std::make_shared<SnippetEditorModel>(edited, *store);
        model->onChange = [this] { ++modelChanges; };
        store->setSnippetEditor(model);
        return model;
    }

    // Advances by exactly the autosave delay, so an edit made just before becomes due.
    void quiet() { timers.advance(SnippetEditorState::autosaveDelay); }

    int modelChanges {0};
};

TEST_F(SettingsStoreSnippetsTests, lookupsGiveTheFirstSnippetOfEachCueInTheCuesOrder)
{
    store->load();
    service->answer(withSnippets(6,
        {makeSnippet("s1", "a", "A"), makeSnippet("s2", "b", "B", "**B**"), makeSnippet("s3", "b", "second B"),
            makeSnippet("s4", "Sig", "S")}));
    // "b" is in the profile twice and gives "B" from s2, not the text of s3. "missing" has no
    // match, and neither does "sig", because the stored cue is "Sig" and case counts. Five cues
    // therefore give three texts, with the repeated "b" answered twice.
    EXPECT_EQ(store->snippetTexts({"b", "a", "missing", "b", "sig"}), (std::vector<std::string> {"B", "A", "B"}));
    // Snippet "a" has no rich text, so it is skipped here although its plain text is found above.
    EXPECT_EQ(store->richSnippets({"a", "b"}), (std::vector<RichSnippetSource> {{"B", "**B**"}}));

    store->didSignOut();
    EXPECT_TRUE(store->snippetTexts({"a"}).empty());
    EXPECT_TRUE(store->richSnippets({"b"}).empty());
}

TEST_F(SettingsStoreSnippetsTests, richIsSentAsNullOnlyToClearIt)
{
    struct Case {
        SnippetFields fields;
        Json::object_t body;
    };
    // The last field asks for the formatting to be cleared. Without rich text, true sends an
    // explicit null and false leaves the key out, so an edit that does not mean to touch the
    // formatting does not mention it.
    const std::vector<Case> cases {
        {{"sig", "Best", std::nullopt, true}, {{"cue", "sig"}, {"text", "Best"}, {"rich", nullptr}}},
        {{"sig", "Best", std::nullopt, false}, {{"cue", "sig"}, {"text", "Best"}}},
        {{"sig", "Best", "**Best**", false}, {{"cue", "sig"}, {"text", "Best"}, {"rich", "**Best**"}}},
    };
    for (const Case& test : cases) {
        store->editSnippet("s1", test.fields, [](SnippetWrite) {});
        FakeProfileService::Call edit = service->next();
        EXPECT_EQ(edit.name, "edit");
        EXPECT_EQ(edit.collection, ProfileCollection::snippets);
        EXPECT_EQ(edit.id, "s1");
        EXPECT_EQ(edit.revision, 5);
        EXPECT_EQ(edit.body, test.body);
        // Failing each edit leaves the store at revision 5, which the next case expects to see in
        // its request.
        edit.done(std::make_exception_ptr(ProfileAPIError(ProfileAPIError::Server {500})));
    }
}

TEST_F(SettingsStoreSnippetsTests, writesAnswerWithTheNewIdOrTheRefusal)
{
    // All three writes are started before any is answered, and the answers below are given in the
    // same order, so each result has to reach its own callback.
    std::vector<SnippetWrite> answers;
    auto keep = [&answers](SnippetWrite write) { answers.push_back(std::move(write)); };
    store->addSnippet({"new", "Text", std::nullopt, false}, keep);
    store->addSnippet({"new", "Text", std::nullopt, false}, keep);
    store->editSnippet("s1", {"sig", "Best", std::nullopt, false}, keep);
    // The new id is read from the returned profile, where s9 carries the added cue.
    service->answer(withSnippets(6,
        {makeSnippet("s1", "sig", "Best, Sam"), makeSnippet("s2", "hours", "Hours: 9"),
            makeSnippet("s9", "new", "Text")}));
    service->fail(ProfileAPIError::Validation {"duplicate", "This cue is in use already."});
    service->fail(ProfileAPIError::Unreachable {});
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], (SnippetWrite {true, std::nullopt, "s9"}));
    EXPECT_EQ(answers[1], (SnippetWrite {false, "duplicate", std::nullopt}));
    // An unreachable service gives no reason, so the result is the default one, without an error
    // code or an id.
    EXPECT_EQ(answers[2], SnippetWrite {});
    EXPECT_EQ(toastText(), "") << "item writes leave their failures to the editor";
}

TEST_F(SettingsStoreSnippetsTests, anEditorSavesThroughTheStoreAfterTheQuietPeriod)
{
    auto model = openEditor(std::nullopt);
    EXPECT_EQ(store->snippetEditor(), model);
    EXPECT_FALSE(model->linkOpen());
    EXPECT_EQ(model->linkAddress(), "https://");
    const auto state = model->state();
    // The cue and the text are edited separately, but both fall within one quiet period and reach
    // the service as a single add.
    state->edit(std::string("addr"));
    state->edit(RichDoc::plain("1 Main St"));
    EXPECT_TRUE(service->calls.empty());
    quiet();
    FakeProfileService::Call add = service->next();
    EXPECT_EQ(add.name, "add");
    EXPECT_EQ(add.body, (Json::object_t {{"cue", "addr"}, {"text", "1 Main St"}}));
    add.done(withSnippets(6,
        {makeSnippet("s1", "sig", "Best, Sam"), makeSnippet("s2", "hours", "Hours: 9", "**Hours:** 9"),
            makeSnippet("s3", "addr", "1 Main St")}));
    // The state takes over the id from the answer. Without it the next change would be sent as a
    // second add and not as an edit of s3.
    EXPECT_EQ(state->snippetId(), "s3");
    EXPECT_EQ(state->status(), AutosaveStatus::saved);
    EXPECT_GT(modelChanges, 0);
    EXPECT_EQ(store->snippetEditor(), model) << "still open";

    state->edit(std::string("address"));
    quiet();
    FakeProfileService::Call edit = service->next();
    EXPECT_EQ(edit.name, "edit");
    EXPECT_EQ(edit.id, "s3");
}

TEST_F(SettingsStoreSnippetsTests, closingTheEditorStillSavesItsLastChange)
{
    auto model = openEditor(makeSnippet("s1", "sig", "Best, Sam"));
    model->state()->edit(RichDoc::plain("Best, Sam Lee"));
    timers.advance(Seconds(0.3));
    // No timer is advanced after this, so the save checked below does not depend on the quiet
    // period ending once the editor is closed.
    store->closeSnippetEditor();
    EXPECT_EQ(store->snippetEditor(), nullptr);
    // Dropping the test's own pointer shows that the store keeps the closing editor alive by
    // itself until its last write is answered.
    model.reset();
    EXPECT_EQ(store->closingSnippetEditors().count(), 1u);
    FakeProfileService::Call edit = service->next();
    EXPECT_EQ(edit.body, (Json::object_t {{"cue", "sig"}, {"text", "Best, Sam Lee"}}));
    edit.done(withSnippets(6, {makeSnippet("s1", "sig", "Best, Sam Lee")}));
    EXPECT_EQ(store->closingSnippetEditors().count(), 0u);
}

TEST_F(SettingsStoreSnippetsTests, deletingInTheEditorRemovesTheSnippetAndUndoBringsItBackFormatted)
{
    auto model = openEditor(makeSnippet("s2", "hours", "Hours: 9", "**Hours:** 9"));
    store->deleteSnippetInEditor();
    FakeProfileService::Call removal = service->next();
    EXPECT_EQ(removal.name, "remove");
    EXPECT_EQ(removal.collection, ProfileCollection::snippets);
    EXPECT_EQ(removal.id, "s2");
    EXPECT_EQ(store->snippetEditor(), model) << "open until the removal is saved";
    // The editor closes and the undo toast is checked only after this answer, since a removal may
    // still fail.
    removal.done(withSnippets(6, {makeSnippet("s1", "sig", "Best, Sam")}));
    EXPECT_EQ(store->snippetEditor(), nullptr);
    ASSERT_TRUE(store->toast() && store->toast()->undo);
    EXPECT_EQ(toastText(), "Removed");

    store->toast()->undo();
    FakeProfileService::Call add = service->next();
    EXPECT_EQ(add.collection, ProfileCollection::snippets);
    EXPECT_EQ(add.body, (Json::object_t {{"cue", "hours"}, {"text", "Hours: 9"}, {"rich", "**Hours:** 9"}}))
        << "with its formatting";
}

TEST_F(SettingsStoreSnippetsTests, aFailedDeleteLeavesTheEditorOpen)
{
    auto model = openEditor(makeSnippet("s1", "sig", "Best, Sam"));
    store->deleteSnippetInEditor();
    service->fail(ProfileAPIError::Server {500});
    EXPECT_EQ(store->snippetEditor(), model);
    EXPECT_EQ(toastText(), "Couldn't save. Is Zorvi running?");
}

TEST_F(SettingsStoreSnippetsTests, deletingWhatWasNeverSavedOrIsGoneSendsNothing)
{
    // A new snippet has no id to remove, so deleting just closes the editor and drops the draft
    // without saving it.
    openEditor(std::nullopt)->state()->edit(std::string("draft"));
    store->deleteSnippetInEditor();
    EXPECT_EQ(store->snippetEditor(), nullptr);

    // The profile from SetUp holds s1 and s2 only, so s7 stands for a snippet that was removed
    // elsewhere.
    openEditor(makeSnippet("s7", "old", "Removed elsewhere"));
    store->deleteSnippetInEditor();
    EXPECT_EQ(store->snippetEditor(), nullptr);
    EXPECT_TRUE(service->calls.empty());
}

TEST_F(SettingsStoreSnippetsTests, aProfileWithoutTheEditedSnippetClosesTheEditor)
{
    openEditor(makeSnippet("s1", "sig", "Best, Sam"));
    store->load();
    // The edited snippet is still in this profile, so a reload alone must not close its editor.
    // The next profile lacks s1 and does.
    service->answer(withSnippets(6, {makeSnippet("s1", "sig", "Best, Sam")}));
    EXPECT_NE(store->snippetEditor(), nullptr);
    store->load();
    service->answer(withSnippets(7, {makeSnippet("s2", "hours", "Hours: 9")}));
    EXPECT_EQ(store->snippetEditor(), nullptr);

    openEditor(std::nullopt);
    store->load();
    service->answer(withSnippets(8, {}));
    EXPECT_NE(store->snippetEditor(), nullptr) << "a new snippet cannot be gone";
}

TEST_F(SettingsStoreSnippetsTests, signingOutDropsTheEditorsWaitingDrafts)
{
    auto open = openEditor(makeSnippet("s1", "sig", "Best, Sam"));
    open->state()->edit(RichDoc::plain("one"));
    // Going back sends "one" at once, so "two" is typed while that write is unanswered and has to
    // wait behind it. Closing then leaves this editor among the closing ones with a draft still to
    // send.
    open->state()->back();
    open->state()->edit(RichDoc::plain("two"));
    store->closeSnippetEditor();
    auto second = openEditor(makeSnippet("s2", "hours", "Hours: 9"));
    // The second editor covers the other kind of waiting draft, one that is held only by its
    // autosave timer.
    second->state()->edit(std::string("opening hours"));

    store->didSignOut();
    EXPECT_EQ(store->closingSnippetEditors().count(), 0u);
    EXPECT_EQ(second->state()->status(), AutosaveStatus::idle);
    // The write of "one" was sent before the sign-out and is not the concern here. Clearing it
    // means that whatever shows up after the timers run is a leftover draft.
    service->calls.clear();
    timers.advance(Seconds(5));
    EXPECT_TRUE(service->calls.empty());
}

TEST_F(SettingsStoreSnippetsTests, anEditorThatOutlivesTheStoreIsToldItsSavesFail)
{
    auto model = openEditor(makeSnippet("s1", "sig", "Best, Sam"));
    // The state is held separately and is edited after the store is destroyed, so a save must find
    // out that the store is gone and not call into it.
    const auto state = model->state();
    store.reset();
    state->edit(std::string("sig2"));
    // Going back forces the save without waiting for the timer. It fails at once, and the change
    // stays marked as unsaved.
    state->back();
    EXPECT_EQ(state->status(), AutosaveStatus::failed);
    EXPECT_TRUE(state->hasUnsaved());
}

TEST_F(SettingsStoreSnippetsTests, snippetErrorsReadInTheStoresLanguage)
{
    EXPECT_EQ(store->snippetMessage(SnippetError::cueTooLong), "Cues can be up to 60 characters.");
    EXPECT_EQ(store->snippetMessage(SnippetError::full), "You have the maximum of 200 snippets.");
    ProfileView arabic = withSnippets(6, {});
    // The language comes with the profile, so the messages change once this answer is loaded, with
    // no new store needed.
    arabic.settings.uiLanguage = "ar";
    store->load();
    service->answer(arabic);
    EXPECT_EQ(store->snippetMessage(SnippetError::duplicateCue), "لديك اختصار بنفس العبارة.");
    EXPECT_EQ(store->snippetMessage(SnippetError::required), "لا يمكن ترك هذا فارغًا.");
}

} // namespace
} // namespace zorvi::test
