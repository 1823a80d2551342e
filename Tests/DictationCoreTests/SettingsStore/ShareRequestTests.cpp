/*
 * Drives the share sheet from opening to closing with fakes for pictures, save dialogs and links,
 * and with timers moved by hand. A request is built from a deck of cards and a starting tag; moves
 * change its index, and button presses go through the fakes and may leave a toast. The fakes
 * record each call, and the fixture records each change the request reports, so tests can also
 * prove that something stayed silent. The last tests open the sheet through the settings store,
 * which owns the request and supplies its effects.
 */
#include "Insights/InsightsModel.h"
#include "SettingsStore/LinkOpenerPort.h"
#include "SettingsStore/SaveFilePort.h"
#include "SettingsStore/ShareImagePort.h"
#include "SettingsStore/ShareRequest.h"
#include "SettingsStore/StoreFixture.h"
#include "ShareCards/ShareDeck.h"
#include "TestSupport/ManualTimers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

// Pictures that can be made or not, and a record of what was copied.
class FakeShareImages final : public ShareImagePort {
public:
    std::optional<Bytes> png(const ShareCard& card, Lang, bool dark) override
    {
        drawn.push_back(card.fileName + (dark ? " dark" : " light"));
        return drawable ? std::optional<Bytes>(bytesOf("png")) : std::nullopt;
    }
    // The attempt is recorded before the result is known, so `copied` also lists copies that
    // returned false.
    bool copy(const ShareCard& card, Lang, bool dark) override
    {
        copied.push_back(card.fileName + (dark ? " dark" : " light"));
        return drawable;
    }

    bool drawable {true};
    std::vector<std::string> drawn;
    std::vector<std::string> copied;
};

// A save dialog whose answer the test gives later.
class FakeSaveFiles final : public SaveFilePort {
public:
    // Nothing is answered here: the callback is kept in `pending` until the test calls it, which
    // lets a request close first. A second save replaces the callback of the one before.
    void save(const std::string& suggestedName, Bytes data, std::function<void(Result)> done) override
    {
        suggested.push_back(suggestedName);
        saved = std::move(data);
        pending = std::move(done);
    }

    std::vector<std::string> suggested;
    Bytes saved;
    std::function<void(Result)> pending;
};

class FakeLinks final : public LinkOpenerPort {
public:
    bool open(const std::string& url) override
    {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

VoiceProfile shareVoice()
{
    VoiceProfile profile;
    profile.archetype = "The Narrator";
    return profile;
}

// Five cards: milestone, words, time saved, streak, voice.
ShareDeck fiveCards(bool arabic = false)
{
    // The deck's order fixes the indexes the tests use: milestone 0, words 1, time saved 2, streak
    // 3, voice 4. The streak, voice and milestone given here are what bring in those cards.
    InsightsModel model;
    model.wpm = 140;
    model.streak = 9;
    model.voice = VoiceReady {shareVoice()};
    return ShareDeck::make(model, 5000, std::nullopt, arabic, "2025-05", Milestone {MilestoneKind::words, 10000});
}

// One card: the month's words.
ShareDeck oneCard()
{
    // With a default model and no milestone only the words card remains, so index 0 is both the
    // first and the last.
    InsightsModel model;
    return ShareDeck::make(model, 1, std::nullopt, false, "2025-05");
}

class ShareRequestTests : public testing::Test {
protected:
    // Builds a request on the fixture's fakes and timers. The callback is attached after
    // construction, so `changes` holds only what happens later. Every request a test opens this
    // way reports to the same list.
    std::unique_ptr<ShareRequest> open(ShareDeck deck, ShareCardTag start, Lang lang = Lang::en)
    {
        auto request = std::make_unique<ShareRequest>(
            std::move(deck), start, lang, timers.after(), [this] { return "toast-" + std::to_string(++ids); },
            ShareEffects {images, files, links});
        request->onChange = [this](ShareRequest::Change change) { changes.push_back(change); };
        return request;
    }

    std::string toastText(const ShareRequest& request) const { return request.toast() ? request.toast()->text : ""; }

    ManualTimers timers;
    int ids {0};
    std::shared_ptr<FakeShareImages> images {std::make_shared<FakeShareImages>()};
    std::shared_ptr<FakeSaveFiles> files {std::make_shared<FakeSaveFiles>()};
    std::shared_ptr<FakeLinks> links {std::make_shared<FakeLinks>()};
    std::vector<ShareRequest::Change> changes;
};

TEST_F(ShareRequestTests, OpensAtTheRequestedCardOrTheFirst)
{
    EXPECT_EQ(open(fiveCards(), ShareCardTag::streak)->index(), 3);
    EXPECT_EQ(open(fiveCards(), ShareCardTag::milestone)->index(), 0);
    // A tag that the deck lacks falls back to the first card.
    EXPECT_EQ(open(oneCard(), ShareCardTag::voiceProfile)->index(), 0) << "no voice card in the deck";
    const auto last = open(fiveCards(), ShareCardTag::voiceProfile);
    EXPECT_EQ(last->window(), (ShareStrip::Range {1, 5}));
    EXPECT_EQ(last->selectedCard()->kind.tag(), ShareCardTag::voiceProfile);
}

TEST_F(ShareRequestTests, SelectionStaysInsideTheDeck)
{
    const auto request = open(fiveCards(), ShareCardTag::milestone);
    // Card 0 is already selected, and 5 and -1 lie just outside the valid range 0 to 4, so none of
    // the three reports a change.
    request->select(0);
    request->select(5);
    request->select(-1);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(request->canGoPrevious());
    EXPECT_TRUE(request->canGoNext());
    request->previous();
    EXPECT_EQ(request->index(), 0);
    request->select(4);
    // One entry in total shows that the earlier previous() at the first card was silent too, not
    // merely without effect on the index.
    EXPECT_EQ(changes, (std::vector {ShareRequest::Change::index}));
    EXPECT_FALSE(request->canGoNext());
    request->next();
    EXPECT_EQ(request->index(), 4);
    request->previous();
    EXPECT_EQ(request->index(), 3);

    const auto single = open(oneCard(), ShareCardTag::monthWords);
    EXPECT_FALSE(single->canGoPrevious());
    EXPECT_FALSE(single->canGoNext());
}

TEST_F(ShareRequestTests, ArrowKeysAndDragsFollowTheReadingDirection)
{
    // Starts on index 2, the middle card, so there is room to move both ways.
    const auto english = open(fiveCards(), ShareCardTag::timeSaved);
    english->arrowKey(ShareRequest::ArrowKey::right);
    EXPECT_EQ(english->index(), 3);
    english->arrowKey(ShareRequest::ArrowKey::left);
    EXPECT_EQ(english->index(), 2);
    english->dragEnded(-50, 10);
    EXPECT_EQ(english->index(), 3) << "a left drag brings the next card";
    english->dragEnded(50, -10);
    EXPECT_EQ(english->index(), 2);
    // Three drags that must not count: 30 is too short, 45 across is outweighed by 60 down, and 40
    // is still not enough although 50 was above.
    english->dragEnded(-30, 0);
    english->dragEnded(-45, 60);
    english->dragEnded(-40, 0);
    EXPECT_EQ(english->index(), 2) << "short or mostly vertical drags change nothing";

    const auto arabic = open(fiveCards(true), ShareCardTag::timeSaved, Lang::ar);
    arabic->arrowKey(ShareRequest::ArrowKey::right);
    EXPECT_EQ(arabic->index(), 1) << "Right goes back in Arabic";
    arabic->arrowKey(ShareRequest::ArrowKey::left);
    EXPECT_EQ(arabic->index(), 2);
    // The drag is mirrored along with the keys: a left drag, which moved forward in English, goes
    // back from 2 to 1 here.
    arabic->dragEnded(-50, 0);
    EXPECT_EQ(arabic->index(), 1);
    arabic->dragEnded(50, 0);
    EXPECT_EQ(arabic->index(), 2);

    const auto last = open(fiveCards(), ShareCardTag::voiceProfile);
    // The moves of the two earlier requests are in the same list, so it is emptied before checking
    // that a drag past the last card reports nothing.
    changes.clear();
    last->dragEnded(-80, 0);
    EXPECT_EQ(last->index(), 4);
    EXPECT_TRUE(changes.empty());
}

TEST_F(ShareRequestTests, ANewerMessageKeepsItsOwnThreeSeconds)
{
    const auto request = open(oneCard(), ShareCardTag::monthWords);
    request->perform(ShareAction::copyImage, false);
    EXPECT_EQ(toastText(*request), "Image copied");
    EXPECT_TRUE(request->toast()->check);
    // The first toast appears at 0 s and is due to go at 3 s; the second appears at 2 s and is due
    // at 5 s. The checks below fall at 3.5 s, after the first timer, and at 5 s.
    timers.advance(Seconds(2));
    request->perform(ShareAction::shareToX, false);
    EXPECT_EQ(toastText(*request), "The image is copied. Paste it into your post.");
    timers.advance(Seconds(1.5));
    EXPECT_EQ(toastText(*request), "The image is copied. Paste it into your post.") << "the first timer left it";
    timers.advance(Seconds(1.5));
    EXPECT_FALSE(request->toast());
    // The three changes are the first toast, its replacement and the final clearing. The outdated
    // timer must not report one of its own.
    EXPECT_EQ(std::count(changes.begin(), changes.end(), ShareRequest::Change::toast), 3);
}

TEST_F(ShareRequestTests, ATimerOutlivingItsSheetDoesNothing)
{
    auto request = open(oneCard(), ShareCardTag::monthWords);
    request->perform(ShareAction::copyImage, true);
    // The toast's timer is still waiting when the request is destroyed. Advancing past it must not
    // touch the dead object; the copy made earlier stays on record.
    request.reset();
    timers.advance(Seconds(5));
    EXPECT_EQ(images->copied, (std::vector<std::string> {"zorvi-words-2025-05.png dark"}));
}

TEST_F(ShareRequestTests, CopyAndShareButtons)
{
    const auto request = open(fiveCards(true), ShareCardTag::monthWords, Lang::ar);
    // Sharing does three things in one press: it copies the picture, opens the post address and
    // shows the toast. The flag passed to perform chooses the dark picture, as the recorded name
    // shows.
    request->perform(ShareAction::shareToLinkedIn, true);
    ASSERT_EQ(links->opened.size(), 1U);
    EXPECT_THAT(links->opened[0], testing::StartsWith("https://www.linkedin.com/feed/?shareActive=true&text="));
    EXPECT_EQ(links->opened[0], request->selectedCard()->linkedInURL());
    EXPECT_EQ(toastText(*request), "تم نسخ الصورة. الصقها في منشورك.");

    // Without a picture the address still opens, quietly.
    images->drawable = false;
    const auto failing = open(fiveCards(), ShareCardTag::streak);
    failing->perform(ShareAction::copyImage, false);
    failing->perform(ShareAction::shareToX, false);
    EXPECT_FALSE(failing->toast());
    ASSERT_EQ(links->opened.size(), 2U);
    EXPECT_EQ(links->opened[1], failing->selectedCard()->xURL());
    // Three attempts are listed: the LinkedIn share, the plain copy and the X share. The last two
    // failed but were still tried, because sharing attempts the copy before its result decides on
    // a toast.
    EXPECT_EQ(images->copied,
        (std::vector<std::string> {
            "zorvi-words-2025-05.png dark", "zorvi-streak-2025-05.png light", "zorvi-streak-2025-05.png light"}));
}

TEST_F(ShareRequestTests, SavingOffersTheCardsFileNameAndReportsOnlyFailures)
{
    const auto request = open(fiveCards(), ShareCardTag::monthWords);
    request->perform(ShareAction::savePng, true);
    EXPECT_EQ(files->suggested, (std::vector<std::string> {"zorvi-words-2025-05.png"}));
    EXPECT_EQ(files->saved, bytesOf("png"));
    // The test plays the dialog's part. Saved and cancelled both stay quiet, since the user has
    // just seen the outcome there; only a failure needs a message.
    files->pending(SaveFilePort::Result::saved);
    EXPECT_FALSE(request->toast());

    request->perform(ShareAction::savePng, true);
    files->pending(SaveFilePort::Result::cancelled);
    EXPECT_FALSE(request->toast());

    request->perform(ShareAction::savePng, true);
    files->pending(SaveFilePort::Result::failed);
    EXPECT_EQ(toastText(*request), "Couldn't save the image");
    EXPECT_FALSE(request->toast()->check);

    // A picture that cannot be drawn fails at once, without a dialog.
    images->drawable = false;
    const auto undrawable = open(fiveCards(), ShareCardTag::streak);
    undrawable->perform(ShareAction::savePng, false);
    EXPECT_EQ(toastText(*undrawable), "Couldn't save the image");
    // Still the three dialogs from the first request, so the undrawable picture never reached the
    // save port.
    EXPECT_EQ(files->suggested.size(), 3U);
}

TEST_F(ShareRequestTests, ASaveAnsweredAfterTheSheetClosedIsDropped)
{
    auto request = open(oneCard(), ShareCardTag::monthWords);
    request->perform(ShareAction::savePng, false);
    request.reset();
    // The fake outlives the request and still holds its callback. Calling it now must find the
    // request gone and return; getting past this line is the whole check.
    files->pending(SaveFilePort::Result::failed);
    SUCCEED();
}

TEST_F(ShareRequestTests, WithoutACardOrWithoutEffectsButtonsDoNothing)
{
    const auto empty = open(ShareDeck {}, ShareCardTag::monthWords);
    EXPECT_FALSE(empty->selectedCard());
    // With no card selected even saving stays silent, unlike the request below, which has a card
    // but no effects.
    for (const ShareAction action :
        {ShareAction::copyImage, ShareAction::savePng, ShareAction::shareToX, ShareAction::shareToLinkedIn})
        empty->perform(action, false);
    EXPECT_TRUE(images->copied.empty());
    EXPECT_TRUE(links->opened.empty());
    EXPECT_FALSE(empty->toast());

    // Built directly, because the fixture's open() always passes effects. Sharing then shows
    // nothing, while saving reports a failure since no picture can be made.
    ShareRequest bare(oneCard(), ShareCardTag::monthWords, Lang::en, timers.after(), [] { return "id"; });
    bare.perform(ShareAction::shareToX, false);
    EXPECT_FALSE(bare.toast());
    bare.perform(ShareAction::savePng, false);
    EXPECT_EQ(bare.toast()->text, "Couldn't save the image");
}

class SettingsStoreShareTests : public StoreFixture { };

TEST_F(SettingsStoreShareTests, TheStoreHoldsTheOpenSheetUntilItClosesOrTheUserSignsOut)
{
    std::vector<StoreChange> seen;
    // Replaces the recorder that the base fixture installed, so from here changes of every kind go
    // to `seen`.
    store->onChange = [&](StoreChange change) { seen.push_back(change); };
    // An empty deck is refused: the call returns false, no sheet is held and no change is
    // reported.
    EXPECT_FALSE(store->openShare(ShareDeck {}, ShareCardTag::monthWords, Lang::en)) << "nothing to share";
    EXPECT_FALSE(store->share());
    EXPECT_TRUE(seen.empty());

    ASSERT_TRUE(store->openShare(fiveCards(), ShareCardTag::timeSaved, Lang::ar));
    ASSERT_TRUE(store->share());
    EXPECT_EQ(store->share()->index(), 2);
    EXPECT_EQ(store->share()->lang(), Lang::ar);
    EXPECT_EQ(seen, (std::vector {StoreChange::share}));

    // A weak pointer watches the first request without keeping it alive, so it expires only if the
    // store really lets go of it.
    const std::weak_ptr<ShareRequest> first = store->share();
    store->openShare(oneCard(), ShareCardTag::monthWords, Lang::en);
    EXPECT_TRUE(first.expired()) << "a new request replaces the old one";
    store->closeShare();
    EXPECT_FALSE(store->share());
    store->closeShare();
    // Opening, replacing and closing make three changes. The second close finds no sheet and adds
    // none.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), StoreChange::share), 3);

    // Opened again so that signing out has a sheet to drop.
    store->openShare(oneCard(), ShareCardTag::monthWords, Lang::en);
    store->didSignOut();
    EXPECT_FALSE(store->share());
}

TEST_F(SettingsStoreShareTests, TheSheetsButtonsReachTheStoresEffects)
{
    auto links = std::make_shared<FakeLinks>();
    // The effects are set before the sheet opens. The save port may be null here because only
    // sharing is pressed.
    store->setShareEffects({std::make_shared<FakeShareImages>(), nullptr, links});
    store->openShare(oneCard(), ShareCardTag::monthWords, Lang::en);
    store->share()->perform(ShareAction::shareToX, false);
    EXPECT_EQ(links->opened.size(), 1U);
    // The id comes from the store fixture's own counter, which shows that the store passes its id
    // maker on to the request.
    EXPECT_EQ(store->share()->toast()->id, "toast-1");
}

} // namespace
} // namespace zorvi::test
