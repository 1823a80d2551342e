/*
 * Checks the home page by building it off screen over an in-memory history store and reading which
 * view stands in each of its slots: the teaching slot, the history slot, the reset bar and the
 * guide. A test puts the core, the account or the storage mode into a state, calls showPage, then
 * changes something or clicks, lets the events run and looks the view up again, because a change
 * can put another view in the slot. Open guides and loaded rows belong to the page model, which
 * outlives a page, so some tests drop the host and show a second page over the same model.
 */
#include "MainPages/Home/HomeTestSupport.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Fields/NaturalTextField.h"
#include "Kit/PageKit/PageTemplate.h"
#include "Kit/PageKit/SearchField.h"
#include "Kit/Status/NoticeBar.h"
#include "Kit/Status/TeachingBanner.h"
#include "Kit/Text/TextLabel.h"
#include "MainPages/Home/ChecklistCard.h"
#include "MainPages/Home/HistoryEmptyView.h"
#include "MainPages/Home/HistoryListView.h"
#include "MainPages/Home/HistoryOffCard.h"
#include "MainPages/Home/QuietGuideView.h"
#include "MainPages/Home/StatsStrip.h"
#include "Onboarding/HomeBanner.h"
#include "Onboarding/PrivacyNotice.h"
#include "Profile/AccountInfo.h"

#include <QAccessible>

namespace zorvi::test {
namespace {

using app::HomePageModel;

class HomePageTest : public HomeFixture {
protected:
    // Null means either that the slot is empty or that it holds a view of another type. A test
    // that needs a truly empty slot therefore asks page->teachingView() itself.
    template <typename View> View* teaching() const { return qobject_cast<View*>(page->teachingView()); }
    template <typename View> View* historyShown() const { return qobject_cast<View*>(page->historyView()); }

    void closeAllBanners()
    {
        // May run when some of the banners are already closed, as in the checklist test, where the
        // styles banner was closed by its own button.
        for (const HomeBanner banner : {HomeBanner::stylesNotice, HomeBanner::soundLikeYou, HomeBanner::quietSpeaking})
            core().closeBanner(HomeBanners::key(banner));
    }

    void signInWith(AccountFeatures features)
    {
        core().setSignedIn(true);
        // The privacy test builds the key of the closed notice from this same user id, so the two
        // must change together.
        core().noteAccount(
            AccountInfo {.userId = "u-7", .email = "sara@example.com", .name = {}, .features = features});
    }
};

TEST_F(HomePageTest, ANewUserSeesTheEmptyStateTheChecklistAndZeroFigures)
{
    auto host = showPage();
    EXPECT_EQ(page->frame()->titleLabel()->text(), QStringLiteral("Home"));
    auto* empty = historyShown<app::HistoryEmptyView>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->line()->text(), QStringLiteral("Hold Right Alt and talk. Your dictations will show up here."));
    auto* card = teaching<app::ChecklistCard>();
    ASSERT_NE(card, nullptr);
    // One button for each item that can still be skipped; the checklist test below sees the count
    // fall from 3 to 2 after one skip.
    EXPECT_EQ(card->skipButtons().size(), 3);
    EXPECT_EQ(page->statsStrip()->stats(), HomeStats::empty);
    EXPECT_EQ(page->resetBar(), nullptr);
}

TEST_F(HomePageTest, WithoutATalkShortcutTheEmptyStateNamesTheDictationKey)
{
    ShortcutSet none = ShortcutSet::defaults();
    // The chords are copied out before the loop, since remove changes the set they were read from.
    const std::vector<KeyChord> talk = none.chords(ShortcutAction::pushToTalk);
    for (const KeyChord& chord : talk)
        none.remove(chord, ShortcutAction::pushToTalk);
    for (const auto& [lang, expected] :
        {std::pair {Lang::en, "Hold your dictation key and talk."}, std::pair {Lang::ar, "زر الإملاء"}}) {
        // The shortcuts are set after the swap because they belong to the store; set before it,
        // they would go with the old one. The host is local to the loop body, so the last round's
        // page is gone before its page model is destroyed here.
        replaceStore(lang);
        core().setShortcuts(none);
        auto host = showPage(lang);
        auto* empty = historyShown<app::HistoryEmptyView>();
        ASSERT_NE(empty, nullptr);
        // Only a part of the line is compared: the Arabic sample is just the name of the key, not
        // the whole sentence.
        EXPECT_TRUE(empty->line()->text().contains(QString::fromUtf8(expected))) << empty->line()->text().toStdString();
    }
}

// Where the desktop's shortcut service holds the talk key, the empty state
// names the key the user gave it there, and follows it when it changes.
TEST_F(HomePageTest, WhereTheDesktopHoldsTheTalkKeyTheEmptyStateNamesItsKey)
{
    // The page is shown before the desktop reports its keys, so the line has to change on a page
    // that is already up.
    auto host = showPage();
    core().setDesktopKeys(DesktopKeys {{{ShortcutAction::pushToTalk, "F9"}}});
    auto* empty = historyShown<app::HistoryEmptyView>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->line()->text(), QStringLiteral("Hold F9 and talk. Your dictations will show up here."));
    // A screen reader reads the same line.
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(empty->line());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(QAccessible::Name), empty->line()->text());

    // An empty set still means that the desktop holds the shortcuts, only without a known key. The
    // line then speaks of the desktop's talk key and does not fall back to Right Alt.
    core().setDesktopKeys(DesktopKeys {});
    empty = historyShown<app::HistoryEmptyView>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->line()->text(),
        QStringLiteral("Hold your desktop's talk key and talk. Your dictations will show up here."));
}

// While the keyring stays locked nothing is kept: the empty state says the
// history is paused and how it resumes, not that dictations will show up.
TEST_F(HomePageTest, APausedHistorySaysWhyAndHowItResumes)
{
    for (const auto& [lang, expected] : {
             std::pair {Lang::en,
                 "History is paused because your keyring is locked. Unlock it in your passwords app, and your new "
                 "dictations will show up here."},
             std::pair {Lang::ar,
                 "السجل متوقف مؤقتًا لأن حلقة المفاتيح مقفلة. افتح قفلها من تطبيق كلمات المرور، وستظهر "
                 "إملاءاتك الجديدة هنا."},
         }) {
        replaceStore(lang);
        auto host = showPage(lang);
        // Paused only once the page is up, so the test covers the change of the line and not just
        // its first text.
        core().setHistoryPaused(true);
        auto* empty = historyShown<app::HistoryEmptyView>();
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->line()->text(), QString::fromUtf8(expected));

        core().setHistoryPaused(false);
        empty = historyShown<app::HistoryEmptyView>();
        ASSERT_NE(empty, nullptr);
        // Checks only that the paused text is gone, which holds for both languages without
        // spelling out the usual line of each.
        EXPECT_FALSE(empty->line()->text().contains(QString::fromUtf8(expected))) << "the history opened again";
    }
}

TEST_F(HomePageTest, SkippingAndClosingTheChecklistGiveWayToTheBannersInTurn)
{
    auto host = showPage();
    auto* card = teaching<app::ChecklistCard>();
    ASSERT_NE(card, nullptr);
    // A skipped item loses its button; closing the card lets the first banner come.
    click(card->skipButtons().at(0));
    // The skip may rebuild the card, so the events run first and the card is looked up again
    // instead of reusing the old pointer.
    QApplication::processEvents();
    card = teaching<app::ChecklistCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->skipButtons().size(), 2);
    click(card->closeButton());
    QApplication::processEvents();
    EXPECT_EQ(teaching<app::ChecklistCard>(), nullptr);
    // The banners share one view type, so this lookup cannot tell which one is shown. What the
    // click does tells it: the first leads to the transforms page, the next to the style page with
    // the wizard open.
    auto* banner = teaching<app::TeachingBanner>();
    ASSERT_NE(banner, nullptr) << "styles banner";
    ASSERT_NE(banner->actionButton(), nullptr);

    // "Open Transforms" closes its banner and goes to the page.
    click(banner->actionButton());
    EXPECT_EQ(core().page(), MainPage::transforms);
    EXPECT_TRUE(core().banners().closed().contains("home.stylesNotice"));
    // The click moved the core to another page; it has to return home before the next banner is
    // looked up.
    core().setPage(MainPage::home);
    QApplication::processEvents();

    // "Start now" opens the wizard but keeps its banner.
    banner = teaching<app::TeachingBanner>();
    ASSERT_NE(banner, nullptr);
    click(banner->actionButton());
    EXPECT_EQ(core().page(), MainPage::style);
    EXPECT_TRUE(core().wizard().has_value());
    EXPECT_FALSE(core().banners().closed().contains("home.soundLikeYou"));

    closeAllBanners();
    QApplication::processEvents();
    EXPECT_EQ(page->teachingView(), nullptr) << "every banner closed";
}

TEST_F(HomePageTest, ThePrivacyNoticeTakesTheChecklistsPlaceUntilClosed)
{
    // Cloud storage is the feature that calls for the notice; the other two are off here and on in
    // the next test, and the notice shows both times.
    signInWith({.cloudStorage = true, .context = false, .improve = false});
    std::optional<SettingsPanel> opened;
    core().onOpenSettings = [&](std::optional<SettingsPanel> panel) { opened = panel; };
    auto host = showPage();
    auto* notice = teaching<app::TeachingBanner>();
    ASSERT_NE(notice, nullptr);
    click(notice->actionButton());
    // An empty optional never equals a value, so this also fails when the settings callback was
    // not called at all.
    EXPECT_EQ(opened, SettingsPanel::dataPrivacy);
    // The key is made from the user id, so the closing is remembered for this account and not for
    // whoever signs in next.
    EXPECT_TRUE(core().banners().closed().contains(PrivacyNotice::key("u-7")));
    QApplication::processEvents();
    EXPECT_NE(teaching<app::ChecklistCard>(), nullptr) << "the checklist comes back";
}

TEST_F(HomePageTest, ThePrivacyNoticeNeedsAnAccountWithCloudStorage)
{
    // Opening the notice without a settings action still closes it.
    signInWith({.cloudStorage = true, .context = true, .improve = true});
    auto host = showPage();
    auto* notice = teaching<app::TeachingBanner>();
    ASSERT_NE(notice, nullptr);
    click(notice->actionButton());
    QApplication::processEvents();
    EXPECT_NE(teaching<app::ChecklistCard>(), nullptr);

    // The page was built over the page model that replaceStore destroys, so the host has to go
    // first.
    host.reset();
    replaceStore();
    // The account went with the old store, so the sign-in is repeated. The other two features stay
    // as they were, which leaves cloud storage as the only one that differs.
    signInWith({.cloudStorage = false, .context = true, .improve = true});
    host = showPage();
    EXPECT_NE(teaching<app::ChecklistCard>(), nullptr) << "cloud storage off: no notice";
}

TEST_F(HomePageTest, EachStorageModeShowsTheHistoryOrTheOffCard)
{
    add(entry("a", "Budget review at ten"));
    std::optional<SettingsPanel> opened;
    core().onOpenSettings = [&](std::optional<SettingsPanel> panel) { opened = panel; };
    for (const LocalStorageMode shown : {LocalStorageMode::store, LocalStorageMode::day}) {
        // The history store and the home model read this member through lambdas, so assigning it
        // switches the mode without wiring anything again. It is set before showPage so that the
        // new page starts in that mode.
        mode = shown;
        auto host = showPage();
        ASSERT_NE(historyShown<app::HistoryListView>(), nullptr) << std::string(toRaw(shown));
        EXPECT_EQ(page->listView()->rowCount(), 1);
    }
    mode = LocalStorageMode::never;
    auto host = showPage();
    auto* off = historyShown<app::HistoryOffCard>();
    ASSERT_NE(off, nullptr);
    click(off->link());
    EXPECT_EQ(opened, SettingsPanel::dataPrivacy);
    // The search stays usable, and still shows the card.
    page->searchField()->field()->setText(QStringLiteral("budget"));
    // The signal is sent by hand to play the part of a user typing, next to the text set in the
    // field.
    Q_EMIT page->searchField()->field()->textTyped(QStringLiteral("budget"));
    QApplication::processEvents();
    EXPECT_NE(historyShown<app::HistoryOffCard>(), nullptr);
}

TEST_F(HomePageTest, ASearchWithoutAHitSaysSoWithTheQueryAsTyped)
{
    add(entry("a", "Café budget"));
    add(entry("b", "أخبار السوق"));
    auto host = showPage();
    // Sets the query on the model and not in the field, then lets the page catch up. The list view
    // is looked up again after each search, as the history slot may hold something else by then.
    const auto search = [&](const char* query) {
        home().setQuery(query);
        QApplication::processEvents();
    };
    search("  ");
    ASSERT_NE(page->listView(), nullptr);
    EXPECT_EQ(page->listView()->rowCount(), 2) << "spaces only keep every row";
    // Finds "Café budget" although both the case and the accent differ.
    search("CAFE");
    ASSERT_NE(page->listView(), nullptr);
    EXPECT_EQ(page->listView()->rowCount(), 1);
    search("اخبار");
    ASSERT_NE(page->listView(), nullptr);
    EXPECT_EQ(page->listView()->rowCount(), 1) << "diacritics and hamza folded";
    // The spaces around the word are kept in the message and in the field. As the query went to
    // the model, the last check also shows that the field takes its text from there.
    search(" zebra ");
    auto* line = page->historyView()->findChild<app::TextLabel*>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("No dictations match “ zebra ”."));
    EXPECT_EQ(page->searchField()->field()->text(), QStringLiteral(" zebra "));
}

TEST_F(HomePageTest, AnUnreadableHistoryIsToldUntilTheUserHasSeenIt)
{
    // The flag lives in the core. The bar's button clears it there, and the bar leaves the page
    // once the events have run.
    core().setHistoryReset(true);
    auto host = showPage();
    auto* bar = qobject_cast<app::NoticeBar*>(page->resetBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->label()->text(), QStringLiteral("Your History couldn't be read, so a new one was started."));
    click(bar->button());
    QApplication::processEvents();
    EXPECT_FALSE(core().historyReset());
    EXPECT_EQ(page->resetBar(), nullptr);
}

TEST_F(HomePageTest, TheGuideReplacesTheContentAndOutlivesAPageSwitch)
{
    // The checklist and the two earlier banners would take the teaching slot first; with them
    // closed, the quiet-speaking banner is the one that shows.
    core().closeBanner(HomeBanners::key(HomeBanner::stylesNotice));
    core().closeBanner(HomeBanners::key(HomeBanner::soundLikeYou));
    home().closeChecklist();
    auto host = showPage();
    auto* banner = teaching<app::TeachingBanner>();
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(banner->linkButton(), nullptr) << "the quiet-speaking banner has a link";
    click(banner->linkButton());
    QApplication::processEvents();
    ASSERT_NE(page->guideView(), nullptr);
    EXPECT_EQ(page->statsStrip(), nullptr);
    EXPECT_EQ(page->historyView(), nullptr);
    // The guide takes the place of the figures and the history, but the search field stays.
    EXPECT_NE(page->searchField(), nullptr);

    // The new page is built before the assignment destroys the old host, so for a moment two pages
    // share the model. That the guide is open is kept in the model, which is why the second page
    // shows it at once.
    host = showPage();
    auto* guide = qobject_cast<app::QuietGuideView*>(page->guideView());
    ASSERT_NE(guide, nullptr) << "still open on a new page";
    ASSERT_EQ(guide->numbers().size(), 4);
    EXPECT_EQ(guide->numbers().at(3)->text(), QStringLiteral("4"));
    click(guide->backButton());
    QApplication::processEvents();
    EXPECT_EQ(page->guideView(), nullptr);
    EXPECT_NE(page->statsStrip(), nullptr);
}

TEST_F(HomePageTest, TheFiguresFollowTheStore)
{
    auto host = showPage();
    HomeStats stats;
    stats.wordsToday = 1234567;
    // The last of the seven days is today, so it carries the same figure as wordsToday.
    stats.week = {0, 0, 0, 0, 0, 0, 1234567};
    core().setStats(stats);
    // No events run in between: the strip must hold the new figures as soon as setStats returns.
    EXPECT_EQ(page->statsStrip()->stats(), stats);
}

// The model outlives its page: coming back to the page lists the store again,
// so a dictation saved while the page was away joins the rows it held.
TEST_F(HomePageTest, ADictationSavedWhileThePageWasAwayJoinsTheRowsWhenItComesBack)
{
    add(entry("a", "Budget review at ten", 5));
    auto host = showPage();
    ASSERT_NE(page->listView(), nullptr);
    ASSERT_EQ(page->listView()->rowCount(), 1);
    // Takes the page away but leaves the page model, which still holds the one row it listed.
    host.reset();

    // Saved while another page showed: nothing told the model.
    add(entry("b", "Call the printer about the proofs", 1));
    host = showPage();
    ASSERT_NE(page->listView(), nullptr);
    EXPECT_EQ(page->listView()->rowCount(), 2);
    EXPECT_NE(page->listView()->rowView("b"), nullptr);
}

// The model's sections, before and after the first answer.
TEST_F(HomePageTest, TheHistoryIsBlankWhileItsFirstLoadIsOnItsWay)
{
    // Shared with the store's lambda, because the store is a fixture member and lives on after
    // this test's body has ended.
    auto held = std::make_shared<std::vector<std::function<void()>>>();
    // Wired like the fixture's store except for onMain, which keeps the work in a list instead of
    // running it. The first answer therefore waits until the test lets it through.
    history = std::make_shared<HistoryStore>(HistoryStore::Collaborators {
        .backend = backend,
        .mode = [this] { return mode; },
        .now = [this] { return clock; },
        .encoder = std::make_shared<HomeNoEncoder>(),
        .io = std::make_shared<InlineHistoryQueue>(),
        .encodeQueue = std::make_shared<InlineHistoryQueue>(),
        .onMain = [held](std::function<void()> work) { held->push_back(std::move(work)); },
    });
    history->start();
    // The model still points to the store from the fixture's constructor and must be given the new
    // one before the page is shown.
    home().setStore(history);
    add(entry("a", "hello"));
    auto host = showPage();
    // showPage has already run the pending events, so only the held answer keeps the section at
    // loading.
    EXPECT_EQ(page->model().section(), HomePageModel::Section::loading);
    EXPECT_EQ(historyShown<app::HistoryEmptyView>(), nullptr) << "not 'nothing dictated yet' while loading";
    for (auto& job : *held)
        job();
    QApplication::processEvents();
    EXPECT_EQ(page->model().section(), HomePageModel::Section::rows);
    EXPECT_NE(page->listView(), nullptr);
}

} // namespace
} // namespace zorvi::test
