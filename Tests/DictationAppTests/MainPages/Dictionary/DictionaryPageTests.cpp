/*
 * Exercises the dictionary page against a fake service: profiles are installed into the store, the
 * page is shown, and clicks or keys are sent to its widgets. Results are read at three levels,
 * namely the page model's rows and content kind, the store's search, filter, sort and sheet state,
 * and the calls recorded by the service. Store state such as a profile or filter is set before the
 * page is shown, or is followed by event processing when the page is already up. Widgets that come
 * and go, such as the sort menu, are asked for again after each change.
 */
#include "MainPages/Dictionary/DictionaryTestSupport.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Fields/NaturalTextField.h"
#include "Kit/PageKit/SearchField.h"
#include "Kit/Status/EmptyState.h"
#include "Kit/Status/NoticeBar.h"
#include "Kit/Text/TextLabel.h"
#include "MainPages/Dictionary/DictionaryListView.h"
#include "MainPages/Dictionary/LearnedList.h"
#include "MainPages/Dictionary/SortMenu.h"
#include "Text/BidiText.h"

#include <QMenu>
#include <algorithm>

namespace zorvi::test {
namespace {

using Content = app::DictionaryPageModel::Content;

// Kind and time are free strings, so tests can pass values that the page has to cope with, such as
// an unusual letter case or a date that does not parse.
RecentItem learnedItem(std::string id, std::string kind, std::string from, std::string to, std::string learnedAt)
{
    RecentItem item;
    item.id = std::move(id);
    item.kind = std::move(kind);
    item.from = std::move(from);
    item.to = std::move(to);
    item.learnedAt = std::move(learnedAt);
    return item;
}

class DictionaryPageTest : public DictionaryFixture {
protected:
    // Ids and texts are numbered from zero, so words(3) gives w0 to w2 with the texts word0 to
    // word2, with no duplicates at any count.
    std::vector<DictionaryEntry> words(std::size_t count)
    {
        std::vector<DictionaryEntry> list;
        for (std::size_t index = 0; index < count; ++index)
            list.push_back(word("w" + std::to_string(index), "word" + std::to_string(index)));
        return list;
    }

    // Reads the rows from the model, in their current sort order and after the filter and search,
    // and not from what is painted.
    std::vector<std::string> shownTexts()
    {
        std::vector<std::string> texts;
        for (const DictionaryRow& row : model().rows().all())
            texts.push_back(row.text);
        return texts;
    }
};

TEST_F(DictionaryPageTest, WhatStandsUnderTheToolbarFollowsTheProfileAndFilter)
{
    // One row describes the store state to set up and what the page must then show. An empty
    // optional means that no profile has been loaded.
    struct Case {
        const char* name;
        std::optional<ProfileView> profile;
        DictionaryFilter filter;
        std::string search;
        Content content;
        bool toolbar;
        bool warning;
    };
    // The cases mark the borders between states. Corrections alone are enough to leave the empty
    // state, and the full warning starts at exactly 500 words. A search without a match gives the
    // no-match line in the main list but not in the learned one, and a starred filter with no hits
    // gives an empty list instead of a message.
    const std::vector<Case> cases {
        {"no profile", std::nullopt, DictionaryFilter::all, "", Content::empty, false, false},
        {"no profile, learned", std::nullopt, DictionaryFilter::learned, "", Content::empty, false, false},
        {"corrections only", profileWith({}, {correction("r1", "teh", "the")}), DictionaryFilter::all, "",
            Content::rows, true, false},
        {"499 words", profileWith(words(499)), DictionaryFilter::all, "", Content::rows, true, false},
        {"500 words", profileWith(words(500)), DictionaryFilter::all, "", Content::rows, true, true},
        {"500 words, learned with a search", profileWith(words(500)), DictionaryFilter::learned, "zzz",
            Content::learned, true, true},
        {"a search without a match", profileWith(words(3)), DictionaryFilter::all, "zzz", Content::noMatches, true,
            false},
        {"starred, none starred", profileWith(words(3)), DictionaryFilter::starred, "", Content::rows, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets a new store, so a filter, search or profile from the case before cannot
        // leak into it.
        object = makeStore();
        if (test.profile)
            install(*test.profile);
        core().setDictionaryFilter(test.filter);
        core().setSearch(test.search);
        // The model is declared before the host and so is destroyed after it. The page refers to
        // the model and must not outlive it.
        app::DictionaryPageModel pageModel(*object, {});
        auto* view = new app::DictionaryPage(pageModel);
        KitHost host(view, app::ThemeContext {}, {1000, 1200});
        EXPECT_EQ(pageModel.content(), test.content);
        EXPECT_EQ(view->toolbar() != nullptr, test.toolbar);
        EXPECT_EQ(view->fullWarning() != nullptr, test.warning);
        if (test.content == Content::empty) {
            EXPECT_NE(qobject_cast<app::EmptyState*>(view->contentView()), nullptr);
        }
        if (test.content == Content::learned) {
            EXPECT_NE(qobject_cast<app::LearnedList*>(view->contentView()), nullptr);
        }
        if (test.filter == DictionaryFilter::starred) {
            // The list view exists even with nothing starred; its zero height is what shows that
            // no row or message takes up space.
            EXPECT_EQ(view->listView()->height(), 0) << "an empty area, no message";
        }
    }
}

TEST_F(DictionaryPageTest, TypingFiltersWithoutCaseOrAccentsAndTheNoMatchLineQuotesTheSearch)
{
    // The two hits come from different places, one word and the target text of one correction, and
    // both differ from the typed search in accent, one of them in case as well.
    install(profileWith(
        {word("d1", "Café Riche"), word("d2", "مُهَنْدِس"), word("d3", "Adwise")}, {correction("r1", "kafe", "CAFÉ")}));
    auto host = showPage();
    app::NaturalTextField* field = page->searchField()->field();
    QTest::keyClicks(field, "cafe");
    QApplication::processEvents();
    EXPECT_EQ(core().search(), "cafe");
    std::vector<std::string> found = shownTexts();
    // The order of the rows is not the point here, so they are sorted by bytes, which puts CAFÉ
    // before Café because capitals have smaller codes.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string> {"CAFÉ", "Café Riche"}));
    EXPECT_TRUE(page->searchField()->clearButton()->isVisible());
    // The same pointer must come back, because replacing the field while the user types would lose
    // focus and cursor position.
    EXPECT_EQ(page->searchField()->field(), field) << "the field stays while the rows change";

    core().setSearch("مهندس");
    QApplication::processEvents();
    EXPECT_EQ(shownTexts(), (std::vector<std::string> {"مُهَنْدِس"})) << "Arabic marks are ignored";

    // The trailing space is deliberate: it must survive in the quoted line, so the user sees
    // exactly what was searched for.
    core().setSearch("Zaru ");
    QApplication::processEvents();
    EXPECT_EQ(model().content(), Content::noMatches);
    EXPECT_EQ(model().noMatchesLine(), "No matches for \u201cZaru \u201d") << "quoted exactly, not trimmed";

    click(page->searchField()->clearButton());
    EXPECT_EQ(core().search(), "");
    // Clearing the search brings back all three words and the one correction, four rows in total.
    EXPECT_EQ(shownTexts().size(), 4u);
    EXPECT_FALSE(page->searchField()->clearButton()->isVisible());
}

TEST_F(DictionaryPageTest, InArabicALatinSearchIsIsolatedInTheNoMatchLine)
{
    replaceStore(Lang::ar);
    ProfileView profile = profileWith({word("d1", "كلمة")});
    // The profile carries a language of its own, so it is set to match the store, and the
    // assertion below confirms that Arabic is still in force after the install.
    profile.settings.uiLanguage = "ar";
    install(profile);
    ASSERT_EQ(core().lang(), Lang::ar);
    core().setSearch("zaru");
    // The Latin search text must sit in direction isolates inside the Arabic sentence, or the
    // quotation marks and nearby words could be reordered around it.
    EXPECT_NE(model().noMatchesLine().find(BidiText::isolate("zaru")), std::string::npos);
}

TEST_F(DictionaryPageTest, ChipsTheSortButtonAndEscapeDriveTheSortMenu)
{
    install(profileWith(words(3)));
    auto host = showPage();
    ASSERT_EQ(page->chips().size(), 4);
    ASSERT_NE(page->sortButton(), nullptr);

    click(page->sortButton());
    EXPECT_TRUE(core().sortMenuOpen());
    ASSERT_NE(page->sortMenu(), nullptr);
    // The third item is the alphabetical order. Choosing it sets the sort and closes the menu in
    // one step.
    click(page->sortMenu()->items().at(2));
    EXPECT_EQ(core().dictionarySort(), DictionarySort::az);
    EXPECT_FALSE(core().sortMenuOpen());

    click(page->sortButton());
    click(page->sortButton());
    EXPECT_FALSE(core().sortMenuOpen()) << "a second click closes it";

    click(page->sortButton());
    // Chip 1 is the starred filter and chip 3, used further down, is the learned one. Reordering
    // the chips means updating these positions.
    click(page->chips().at(1));
    EXPECT_EQ(core().dictionaryFilter(), DictionaryFilter::starred);
    EXPECT_FALSE(core().sortMenuOpen()) << "a chip closes the menu";

    click(page->sortButton());
    // The key goes to the search field, not to the menu, so Escape has to work while the focus is
    // still in the field.
    QTest::keyClick(page->searchField()->field(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(core().sortMenuOpen());

    // The menu is opened through the store, so the change to the learned filter is tested with a
    // menu that is open and must go away together with its button.
    core().setSortMenuOpen(true);
    click(page->chips().at(3));
    EXPECT_EQ(core().dictionaryFilter(), DictionaryFilter::learned);
    EXPECT_EQ(page->sortButton(), nullptr) << "no sort for learned items";
    EXPECT_EQ(page->sortMenu(), nullptr);
}

// Every item of the sort menu, with the filled row of the chosen order, lies
// inside the card it is drawn on, in both languages.
TEST_F(DictionaryPageTest, TheSortMenuHoldsItsItemsInsideItsCard)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        SCOPED_TRACE(static_cast<int>(lang));
        // The host from the previous round has already been destroyed at the end of the loop body,
        // so the store can be replaced without a page still using it.
        replaceStore(lang);
        ProfileView profile = profileWith(words(3));
        profile.settings.uiLanguage = lang == Lang::ar ? "ar" : "en";
        install(profile);
        // Opened before the page is shown, so the page is built with the menu already in place.
        core().setSortMenuOpen(true);
        auto host = showPage(lang);
        const app::SortMenu* menu = page->sortMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->items().size(), 3);
        // The card is in the menu's own coordinates and geometry() is relative to the parent of an
        // item, so the comparison holds while the items are direct children of the menu.
        const QRectF card = menu->shapeRect();
        for (const app::PlainButton* item : menu->items())
            EXPECT_TRUE(card.contains(QRectF(item->geometry()))) << item->accessibleName().toStdString();
    }
}

TEST_F(DictionaryPageTest, ARowStarsOpensItsSheetAndKeepsTheHoverOfTheRowEntered)
{
    install(profileWith({word("d1", "alpha", false, 3), word("d2", "beta")}, {correction("r1", "gama", "gamma")}));
    // Alphabetical order fixes the row numbers used below: 0 is alpha (d1), 1 is beta (d2) and 2
    // is the correction r1, listed under its target gamma.
    core().setDictionarySort(DictionarySort::az);
    auto host = showPage();
    app::DictionaryListView* list = page->listView();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(shownTexts(), (std::vector<std::string> {"alpha", "beta", "gamma"}));

    // The list draws its rows itself, so the star is hit through the rectangle that the list
    // reports and not through a child widget.
    click(list, list->rowRects(0).star.center().toPoint());
    ASSERT_EQ(service->calls.size(), 1u);
    EXPECT_EQ(service->calls.front().name, "edit");
    EXPECT_EQ(service->calls.front().id, "d1");
    EXPECT_FALSE(core().sheet().has_value()) << "the star does not open the sheet";

    // Two row heights down is the top of the third row, and 20 more pixels land inside it. Half
    // the width keeps the click off the star and the menu button.
    click(list, QPoint(list->width() / 2, app::DictionaryListView::rowHeight * 2 + 20));
    ASSERT_TRUE(core().sheet().has_value());
    const auto* edit = std::get_if<EditReplacementSheet>(&*core().sheet());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->replacement.id, "r1");
    EXPECT_EQ(core().form().from, "gama");
    // The sheet is cleared by hand so that the next check, that the menu button opens none, does
    // not see the old one.
    core().setSheet(std::nullopt);

    click(list, list->rowRects(1).more.center().toPoint());
    ASSERT_NE(list->openMenu(), nullptr);
    EXPECT_FALSE(core().sheet().has_value()) << "the menu button does not open the sheet";
    // The action is triggered directly, without a mouse click on the popup. The first action opens
    // the edit sheet for the row's word.
    list->openMenu()->actions().at(0)->trigger();
    ASSERT_TRUE(core().sheet().has_value());
    EXPECT_TRUE(std::holds_alternative<EditWordSheet>(*core().sheet()));
    list->openMenu()->close();

    // B's enter before A's leave: B stays marked.
    model().enterRow("d1");
    model().enterRow("d2");
    // Leaving a row clears the hover only if that row is still the marked one. Here d2 is marked
    // by the time d1 is left, so the late leave is ignored.
    model().leaveRow("d1");
    EXPECT_EQ(core().hovered(), "d2");
    model().leaveRow("d2");
    EXPECT_EQ(core().hovered(), std::nullopt);
}

TEST_F(DictionaryPageTest, ClosingTheBannerHidesItAtOnceAndOnTheNextVisit)
{
    install(profileWith(words(1)));
    auto host = showPage();
    ASSERT_NE(page->frame(), nullptr);
    model().closeBanner();
    QApplication::processEvents();
    EXPECT_FALSE(model().bannerShown());
    // The closed state is kept in the store under the page's name, not in the page, so a page
    // built later finds it there too.
    EXPECT_TRUE(core().banners().isClosed(MainPage::dictionary));
}

TEST_F(DictionaryPageTest, TheLearnedListDimsWhileLearningIsOffAndUndoesItems)
{
    ProfileView profile = profileWith(words(1));
    // Turned off before the install, so the list is built with its notice bar and dimmed rows from
    // the start.
    profile.settings.autoLearn = false;
    profile.recent = {
        learnedItem("x1", "spelling", "colour", "color", "2023-11-14T22:00:00Z"),
        learnedItem("x2", "Spelling", "teh", "the", "not a date"),
        learnedItem("x3", "dictionary", "zelamo", "Zelamo", ""),
    };
    install(profile);
    core().setDictionaryFilter(DictionaryFilter::learned);
    auto host = showPage();
    auto* list = qobject_cast<app::LearnedList*>(page->contentView());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->learningOffBar(), nullptr);
    ASSERT_NE(list->rows(), nullptr);
    EXPECT_NE(list->rows()->graphicsEffect(), nullptr) << "dimmed";

    // The kind is matched exactly: spelling has its own meaning, while Spelling with a capital
    // falls through to replacement.
    EXPECT_EQ(app::DictionaryPageModel::meaning(profile.recent[0]), K::meaningSpelling);
    EXPECT_EQ(app::DictionaryPageModel::meaning(profile.recent[1]), K::meaningReplacement) << "case counts";
    EXPECT_EQ(app::DictionaryPageModel::meaning(profile.recent[2]), K::meaningDictionary);
    // A time that cannot be read gives an empty string, so the item still gets its row, just
    // without a time.
    EXPECT_EQ(model().learnedWhen(profile.recent[1]), "");

    ASSERT_EQ(list->undoButtons().size(), 3);
    // The buttons follow the order of profile.recent, so position 1 belongs to x2, as the id in
    // the recorded call confirms.
    click(list->undoButtons().at(1));
    ASSERT_FALSE(service->calls.empty());
    EXPECT_EQ(service->calls.back().name, "undo");
    EXPECT_EQ(service->calls.back().id, "x2");

    click(list->learningOffBar()->button());
    EXPECT_EQ(service->calls.back().name, "patch");
    // The patch carries the changed setting and nothing else, so it cannot overwrite other
    // settings with old values. The last call is read because the undo is still in the list before
    // it.
    EXPECT_EQ(Json(service->calls.back().body).dump(), R"({"autoLearn":true})");
}

TEST_F(DictionaryPageTest, LearningOffWithoutItemsShowsTheBarAndTheUndimmedBox)
{
    ProfileView profile = profileWith(words(1));
    profile.settings.autoLearn = false;
    install(profile);
    core().setDictionaryFilter(DictionaryFilter::learned);
    auto host = showPage();
    auto* list = qobject_cast<app::LearnedList*>(page->contentView());
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->learningOffBar(), nullptr);
    ASSERT_NE(list->emptyBox(), nullptr);
    // Dimming marks items that learning no longer adds to. With no items there is nothing to dim,
    // so the empty box stays at full strength below the bar.
    EXPECT_EQ(list->emptyBox()->graphicsEffect(), nullptr);
}

} // namespace
} // namespace zorvi::test
