/*
 * Plays the user's actions on the style page (tones, app and website categories, the wizard, the
 * sign-off name) against a settings store and checks both the requests it sends and what it shows.
 * Control runs in one pattern: an action changes the store at once and queues a call in the fake
 * service, then the test answers or fails that call and looks at the store again. The order
 * matters, since a check made before the answer sees the pending edit and one made after it sees
 * the installed profile. The clock, the preferences and the service come from the shared fixture,
 * so a store made anew picks up what the former one left in the preferences.
 */
#include "Output/AppContext.h"
#include "SettingsStore/StoreFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi::test {
namespace {

// The service's answer to a write: the settings it now holds.
ProfileView withSettings(std::int64_t revision, const std::function<void(UserSettings&)>& edit)
{
    ProfileView view = profileAt(revision);
    edit(view.settings);
    return view;
}

// Starts each test signed in at revision 5 with one website row and one application row in the
// catalogue, and adds the helpers that install later profiles.
class SettingsStoreStylePageTests : public StoreFixture {
protected:
    void SetUp() override
    {
        // The last field is the category a row sits in while no override names its target, so
        // webmail starts in email and chat in personal. Overrides are keyed by the target, such as
        // app:chat, and not by the row's id.
        service->styleTargetAnswer = std::vector<StyleTarget> {
            {"webmail", "Webmail", "", {"site:mail.example.com"}, "email"},
            {"chat", "Chat", "", {"app:chat"}, "personal"},
        };
        loadProfile(5);
    }

    // Loads the profile at `revision` with the settings edited.
    void install(std::int64_t revision, const std::function<void(UserSettings&)>& edit)
    {
        // The load queues the request that the next line answers, so the two can't be swapped.
        // Callers pass a revision above the one the store already holds.
        store->load();
        service->answer(withSettings(revision, edit));
    }

    // Signed in again after a sign-out, with revision `revision`.
    void signBackIn(std::int64_t revision)
    {
        // Whatever was created before this point, such as the undo of a toast, belongs to the
        // session that ended, even though a profile is loaded again.
        store->didSignOut();
        loadProfile(revision);
    }

    // Answers the waiting settings write as the service would: the installed
    // settings with the patch laid over them, at the next revision.
    Json::object_t patchBody()
    {
        // Taking the call out of the queue lets a test check afterwards that nothing else was
        // sent.
        FakeProfileService::Call call = service->next();
        // An EXPECT, because ASSERT macros can't be used in a function that returns a value. A
        // wrong call is reported and the helper goes on.
        EXPECT_EQ(call.name, "patch");
        // Without an installed profile the patch is laid over a plain one at revision 0.
        ProfileView view = store->profile().value_or(profileAt(0));
        // Counted from the revision the store sent, so a write made on revision 5 is answered with
        // 6.
        view.revision = call.revision + 1;
        Json settings = Json::parse(view.settings.toJson().dump());
        // Each key of the patch replaces the whole value under it. A patch with tones {work:
        // formal} leaves no other tone behind, which is why the expected patches in these tests
        // carry complete maps.
        for (const auto& [key, value] : call.body)
            settings[key] = value;
        view.settings = UserSettings::fromJson(settings);
        // The store has handled the answer by the time the body is returned, so checks placed
        // after this helper see the saved state.
        call.done(view);
        return call.body;
    }
};

TEST_F(SettingsStoreStylePageTests, aToneAlreadyChosenSendsNothing)
{
    install(6, [](UserSettings& settings) { settings.tones = {{"work", "casual"}}; });
    store->chooseTone(Tone::casual, StyleCategory::work);
    EXPECT_TRUE(service->calls.empty());

    // A different tone does go out, which shows that the silence above came from the comparison
    // and not from a store that sends nothing.
    store->chooseTone(Tone::formal, StyleCategory::work);
    EXPECT_EQ(patchBody(), (Json::object_t {{"tones", {{"work", "formal"}}}}));
}

TEST_F(SettingsStoreStylePageTests, anEditShowsAtOnceAndStaysWhileTheServiceIsAway)
{
    // The first edit starts a request and the second waits behind it, so the single failure below
    // leaves both pending.
    store->setCleanupLevel(CleanupLevel::medium);
    store->chooseTone(Tone::excited, StyleCategory::email);
    EXPECT_EQ(store->style().cleanupLevel, CleanupLevel::medium) << "shown before the service answers";
    service->fail(ProfileAPIError::Unreachable {});
    EXPECT_EQ(store->style().selected(StyleCategory::email), Tone::excited);
    EXPECT_EQ(store->style().cleanupLevel, CleanupLevel::medium);
    EXPECT_EQ(toastText(), "");

    // The new store has loaded no profile, so the tone can come only from what the old store left
    // in the preferences.
    store = makeStore();
    EXPECT_EQ(store->style().selected(StyleCategory::email), Tone::excited) << "kept across a restart";
}

TEST_F(SettingsStoreStylePageTests, movingAnAppShowsItsNewCategoryWithTheRowHighlighted)
{
    // A copy taken before the move, because the row leaves the personal list. The at() call throws
    // if the catalogue row is missing, instead of reading past the end.
    const StyleApp chat = store->style().apps(StyleCategory::personal).at(0);
    store->moveApp(chat, StyleCategory::work);
    // Tab, highlight and list are checked while the request is still waiting, so they have to
    // follow the pending override.
    EXPECT_EQ(store->styleTab(), StyleCategory::work);
    EXPECT_EQ(store->highlightedRow(), "chat");
    EXPECT_EQ(store->style().apps(StyleCategory::work).at(0).id, "chat");
    EXPECT_EQ(patchBody(), (Json::object_t {{"categoryOverrides", {{"app:chat", "work"}}}}));
}

TEST_F(SettingsStoreStylePageTests, aTypedAddressMovesTheSitesExistingRow)
{
    store->openAddWebsite(StyleCategory::work);
    EXPECT_EQ(store->form().websiteCategory, StyleCategory::work);
    // Spaces, scheme, upper case, the www prefix, path and query all have to go: what remains is
    // mail.example.com, the target of the webmail row.
    store->editForm([](SheetForm& form) { form.website = " HTTPS://WWW.Mail.Example.com/inbox?id=3 "; });
    store->submitSheet();
    EXPECT_EQ(patchBody(), (Json::object_t {{"categoryOverrides", {{"site:mail.example.com", "work"}}}}));
    EXPECT_EQ(store->sheet(), std::nullopt);
    EXPECT_EQ(store->styleTab(), StyleCategory::work);
    EXPECT_EQ(store->highlightedRow(), "webmail") << "the catalogue's row, not a second one";
    // Moves the clock by exactly the highlight's duration, so the tick has to end it at the limit
    // and not just after it.
    clock += SettingsStore::highlightDuration;
    store->tick();
    EXPECT_EQ(store->highlightedRow(), std::nullopt);

    // A host the catalogue doesn't know gets a row of its own, whose id is the override key
    // itself.
    store->openAddWebsite(StyleCategory::email);
    store->editForm([](SheetForm& form) { form.website = "news.example.org"; });
    store->submitSheet();
    // The earlier override is sent again although it didn't change, because the map is written
    // whole.
    EXPECT_EQ(patchBody(),
        (Json::object_t {
            {"categoryOverrides", {{"site:mail.example.com", "work"}, {"site:news.example.org", "email"}}}}));
    EXPECT_EQ(store->highlightedRow(), "site:news.example.org");
    // The new site is the one row left in email, since webmail was moved to work above. The lookup
    // takes the bare host, without the site prefix.
    EXPECT_EQ(
        store->style().apps(StyleCategory::email), (std::vector<StyleApp> {*store->style().app("news.example.org")}));
}

// An installed application chosen in the sheet is placed by its desktop-file
// id: the catalogue's row is moved, another becomes the user's own row; a
// website typed beside it is not looked at.
TEST_F(SettingsStoreStylePageTests, aChosenApplicationIsPlacedByItsIdInsteadOfTheTypedWebsite)
{
    store->openAddWebsite(StyleCategory::work);
    // The id becomes the key app:chat, which the catalogue's chat row already has as its target.
    store->editForm([](SheetForm& form) { form.app = "chat"; });
    store->submitSheet();
    EXPECT_EQ(patchBody(), (Json::object_t {{"categoryOverrides", {{"app:chat", "work"}}}}));
    EXPECT_EQ(store->highlightedRow(), "chat") << "the catalogue's row, not a second one";
    EXPECT_EQ(store->styleTab(), StyleCategory::work);

    store->openAddWebsite(StyleCategory::email);
    EXPECT_EQ(store->form().app, "") << "a new sheet starts with no application";
    // The text "two words" is refused when it stands alone, so a successful save shows that the
    // application took precedence.
    store->editForm([](SheetForm& form) {
        form.app = "org.example.Notes";
        form.website = "two words";
    });
    store->submitSheet();
    EXPECT_EQ(patchBody(),
        (Json::object_t {{"categoryOverrides", {{"app:chat", "work"}, {"app:org.example.Notes", "email"}}}}));
    EXPECT_EQ(store->sheet(), std::nullopt);
    EXPECT_EQ(store->highlightedRow(), "app:org.example.Notes");
    // The row's name falls back to the id without its prefix. It is read from the back because the
    // catalogue's webmail row still sits in email ahead of it.
    EXPECT_EQ(store->style().apps(StyleCategory::email).back(),
        (StyleApp {"app:org.example.Notes", "org.example.Notes", {"app:org.example.Notes"}, std::nullopt}));
}

TEST_F(SettingsStoreStylePageTests, aWebsiteThatIsNoHostIsRefusedWithoutARequest)
{
    store->openAddWebsite(StyleCategory::personal);
    store->editForm([](SheetForm& form) { form.website = "two words"; });
    store->submitSheet();
    EXPECT_EQ(store->form().error, "Enter a website like example.com");
    EXPECT_TRUE(service->calls.empty());

    // The blank field leaves the earlier error standing. The error is then removed by hand, so
    // that the last check sees one raised by "example" itself, a name without a dot.
    store->editForm([](SheetForm& form) { form.website = "  "; });
    store->validateWebsiteField();
    EXPECT_EQ(store->form().error, "Enter a website like example.com") << "validation never clears an error";
    store->setFormError(std::nullopt);
    store->editForm([](SheetForm& form) { form.website = "example"; });
    store->validateWebsiteField();
    EXPECT_EQ(store->form().error, "Enter a website like example.com");
}

TEST_F(SettingsStoreStylePageTests, aWebsiteTheServiceRefusesKeepsTheSheetOpen)
{
    // The code "invalid" concerns what was typed and gets the website text, while "too_many" falls
    // back to the general failure.
    const std::pair<std::string, std::string> refusals[] = {
        {"invalid", "Enter a website like example.com"},
        {"too_many", "Couldn't save. Is Zorvi running?"},
    };
    // Both rounds use the same store. Since the first refusal drops its change, the second submit
    // starts from an empty pending change.
    for (const auto& [code, message] : refusals) {
        store->openAddWebsite(StyleCategory::work);
        store->editForm([](SheetForm& form) { form.website = "example.com"; });
        store->submitSheet();
        service->fail(ProfileAPIError::Validation {code, ""});
        EXPECT_EQ(store->form().error, message) << code;
        EXPECT_TRUE(store->sheet().has_value());
        EXPECT_TRUE(store->pendingStyle().isEmpty()) << "the refused change is dropped";
        EXPECT_EQ(toastText(), "") << "the form says it";
    }
}

TEST_F(SettingsStoreStylePageTests, aWebsiteSavedLaterClosesTheSheetAtOnce)
{
    store->openAddWebsite(StyleCategory::work);
    store->editForm([](SheetForm& form) { form.website = "example.com"; });
    store->submitSheet();
    // An unreachable service isn't a refusal: the override stays pending, the sheet closes, and
    // the site already has its row.
    service->fail(ProfileAPIError::Unreachable {});
    EXPECT_EQ(store->sheet(), std::nullopt);
    EXPECT_EQ(store->pendingStyle().overrides, (std::map<std::string, std::string> {{"site:example.com", "work"}}));
    EXPECT_EQ(store->style().app("example.com")->id, "site:example.com");
}

TEST_F(SettingsStoreStylePageTests, removingOwnWebsiteOffersAnUndoToItsFormerCategory)
{
    // One override places the user's own site, the other only moves a catalogue site. Removing
    // applies to the first kind.
    const auto both = [](UserSettings& settings) {
        settings.categoryOverrides = {{"site:example.com", "email"}, {"site:mail.example.com", "work"}};
    };
    install(6, both);
    store->removeWebsite("mail.example.com");
    store->removeWebsite("unknown.example.com");
    EXPECT_TRUE(service->calls.empty()) << "catalogue sites and unknown hosts are not removed";

    // A removal has no marker of its own in the request: the map is sent without the key, so two
    // entries become one.
    store->removeWebsite("example.com");
    EXPECT_EQ(
        service->calls.front().body, (Json::object_t {{"categoryOverrides", {{"site:mail.example.com", "work"}}}}));
    service->answer(withSettings(7, [](UserSettings& settings) {
        settings.categoryOverrides = {{"site:mail.example.com", "work"}};
    }));
    EXPECT_EQ(toastText(), "Removed");
    // Asserted because the next line calls it.
    ASSERT_TRUE(store->toast()->undo);
    // The undo puts the site back under email, the category it had before the removal, and again
    // sends the whole map.
    store->toast()->undo();
    EXPECT_EQ(service->calls.front().body,
        (Json::object_t {{"categoryOverrides", {{"site:example.com", "email"}, {"site:mail.example.com", "work"}}}}));
    service->answer(withSettings(8, both));
    EXPECT_EQ(store->style().apps(StyleCategory::email).back().id, "site:example.com");

    store->removeWebsite("example.com");
    service->answer(profileAt(9));
    // Copied out of the toast so that it can still be called after the sign-out, whatever becomes
    // of the toast.
    const auto staleUndo = store->toast()->undo;
    signBackIn(10);
    staleUndo();
    EXPECT_TRUE(service->calls.empty()) << "an undo from before a sign-out does nothing";
}

TEST_F(SettingsStoreStylePageTests, aRemovalThatIsNotSavedOffersNoUndo)
{
    install(6, [](UserSettings& settings) { settings.categoryOverrides = {{"site:example.com", "email"}}; });
    store->removeWebsite("example.com");
    // The removal stays pending, so the site is gone from the page although the service still has
    // it. Without a completed save there is no toast to carry an undo.
    service->fail(ProfileAPIError::Unreachable {});
    EXPECT_FALSE(store->toast());
    EXPECT_EQ(store->style().app("example.com"), std::nullopt) << "removed here, sent later";
}

TEST_F(SettingsStoreStylePageTests, theWizardSavesEachPickAndClosesWhenDone)
{
    store->wizardNext();
    EXPECT_EQ(store->wizard(), std::nullopt) << "nothing happens without an open wizard";

    store->openWizard();
    // The intro step stands for no category, so a tone picked there is ignored and the wizard
    // stays where it is.
    store->wizardChoose(Tone::casual);
    EXPECT_EQ(store->wizard(), StyleWizard {StyleWizard::Step::intro});
    EXPECT_TRUE(service->calls.empty());

    store->wizardNext();
    // A pick is sent at once without moving the wizard on, so the step is still personal.
    store->wizardChoose(Tone::veryCasual);
    EXPECT_EQ(store->wizard()->step, StyleWizard::Step::personal);
    EXPECT_EQ(patchBody(), (Json::object_t {{"tones", {{"personal", "very_casual"}}}}));
    // Goes forward, back and forward again over a step that has its tone, to show that moving
    // alone writes nothing.
    store->wizardNext();
    store->wizardBack();
    EXPECT_EQ(store->wizard()->step, StyleWizard::Step::personal);
    store->wizardNext();
    EXPECT_EQ(store->wizard()->step, StyleWizard::Step::work);
    EXPECT_TRUE(service->calls.empty()) << "the personal tone was already picked";

    // Skipping gives the categories without a tone the formal one and closes the wizard. The
    // personal pick is kept, so the patch holds very_casual once and formal three times.
    store->wizardSkip();
    EXPECT_EQ(store->wizard(), std::nullopt);
    EXPECT_EQ(patchBody(),
        (Json::object_t {
            {"tones", {{"personal", "very_casual"}, {"work", "formal"}, {"email", "formal"}, {"other", "formal"}}}}));
}

TEST_F(SettingsStoreStylePageTests, signingOutClosesTheWizard)
{
    store->openWizard();
    store->didSignOut();
    EXPECT_EQ(store->wizard(), std::nullopt);
}

TEST_F(SettingsStoreStylePageTests, theSignOffNameIsWrittenTrimmedAndOnlyWhenItChanges)
{
    store->setSignOffNameDraft("  Yasser \n");
    store->commitSignOffName();
    // The styles object is written whole, so its untouched starting part goes along as an empty
    // object.
    EXPECT_EQ(
        patchBody(), (Json::object_t {{"styles", {{"starting", Json::object()}, {"signOff", {{"name", "Yasser"}}}}}}));

    // Revision 7, because the write above was answered with 6.
    install(7, [](UserSettings& settings) { settings.styles.signOff.name = "Yasser"; });
    // Compared after trimming, so the trailing space makes no difference and no request is sent.
    store->setSignOffNameDraft("Yasser ");
    store->commitSignOffName();
    EXPECT_TRUE(service->calls.empty());

    // A blank draft clears the name: the sign-off is sent as an empty object and not as an empty
    // string.
    store->setSignOffNameDraft("   ");
    store->commitSignOffName();
    EXPECT_EQ(patchBody(), (Json::object_t {{"styles", {{"starting", Json::object()}, {"signOff", Json::object()}}}}));
}

TEST_F(SettingsStoreStylePageTests, anUnchangedNameReplacesASnippetSignOff)
{
    store->load();
    // Name and snippet are both set here, and the snippet decides. That is why writing the same
    // name again still changes something.
    ProfileView view = withSettings(6, [](UserSettings& settings) { settings.styles.signOff = {"Yasser", "s1"}; });
    view.snippets.push_back(Snippet {});
    view.snippets.back().id = "s1";
    service->answer(view);
    EXPECT_TRUE(store->signOffUsesSnippet());
    store->setSignOffNameDraft("Yasser");
    store->commitSignOffName();
    // The snippet id is left out of the patch, which turns the sign-off back into a name.
    EXPECT_EQ(
        patchBody(), (Json::object_t {{"styles", {{"starting", Json::object()}, {"signOff", {{"name", "Yasser"}}}}}}));

    bool saved = false;
    // Choosing a snippet drops the name in turn. The profile holds just s1, and s2 is sent all the
    // same. The callback runs when the answer arrives, inside the helper.
    store->setSignOff("s2", [&](bool result) { saved = result; });
    EXPECT_EQ(
        patchBody(), (Json::object_t {{"styles", {{"starting", Json::object()}, {"signOff", {{"snippetId", "s2"}}}}}}));
    EXPECT_TRUE(saved);
}

TEST_F(SettingsStoreStylePageTests, theToneLabelNamesTheToneOfTheApplicationsCategory)
{
    // The chat context is matched by its application id. The webmail one runs in a browser and is
    // matched by its host.
    const AppContext chat {"chat", "", std::nullopt, false, std::nullopt};
    const AppContext webmail {"browser", "", "mail.example.com", false, std::nullopt};
    EXPECT_EQ(store->toneLabel(chat), std::nullopt) << "no tone chosen for personal";

    install(6, [](UserSettings& settings) { settings.tones = {{"email", "excited"}}; });
    // This tone's request stays unanswered, so the first label below needs the pending change and
    // the second the installed profile.
    store->chooseTone(Tone::casual, StyleCategory::personal);
    EXPECT_EQ(store->toneLabel(chat), "Casual · Personal") << "the pending tone counts";
    EXPECT_EQ(store->toneLabel(webmail), "Excited! · Email");

    store = makeStore();
    store->setLanguage(Lang::ar);
    EXPECT_EQ(store->toneLabel(webmail), "متحمّس! · إيميل") << "from the cache before the profile arrives";
}

} // namespace
} // namespace zorvi::test
