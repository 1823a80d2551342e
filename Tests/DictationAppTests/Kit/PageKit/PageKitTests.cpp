/*
 * Checks the parts that pages and settings panels are made of: tab row, page header, back link,
 * settings row and key cap. Each test creates a widget and hands it to a KitHost, which shows it
 * off screen and owns it, and then reads geometry, symbols or drawn pixels. Presses arrive as
 * mouse or accessibility actions, and the callbacks note them in local variables. Where the
 * reading direction matters, the window is Arabic or the test runs in both languages.
 */
#include "AppTestSupport/EventLoop.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/KeyCapView.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/KitTestSupport.h"
#include "Kit/PageKit/PageTabRow.h"
#include "Kit/PageKit/PageTemplate.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "SettingsPanels/PanelKit/PanelHeader.h"
#include "SettingsPanels/PanelKit/SettingsCard.h"
#include "SettingsPanels/PanelKit/SettingsRow.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// The callback keeps the pointer, so the vector must outlive the row; the tests declare it before
// the host that owns the row.
PageTabs pageKitTabs(int selected, std::vector<int>* pressed)
{
    return PageTabs {.titles = {QStringLiteral("All"), QStringLiteral("Words"), QStringLiteral("Corrections")},
        .selected = selected,
        .onSelect = [pressed](int index) { pressed->push_back(index); }};
}

TEST(PageTabRowTests, everyTabReportsItsIndexAndOnlyTheSelectedOneHasTheAccentBar)
{
    std::vector<int> pressed;
    auto* row = new PageTabRow(pageKitTabs(1, &pressed));
    test::KitHost host(row, {}, QSize(400, 34));
    for (int index : {0, 1, 2})
        QTest::mouseClick(row, Qt::LeftButton, {}, row->tabRect(index).center().toPoint());
    EXPECT_EQ(pressed, (std::vector<int> {0, 1, 2})) << "the selected tab reports its press too";

    const QColor accent = Palette::light().accent;
    const QImage image = host.image();
    const QRectF selected = row->tabRect(1);
    // Row 33 is the last of the 34, where the accent bar lies. The last click was on tab 2, yet
    // tab 1 still has the bar: the row reports a press and leaves the change of selection to its
    // owner.
    EXPECT_TRUE(test::sameColour(image.pixelColor(static_cast<int>(selected.center().x()), 33), accent));
    EXPECT_FALSE(test::sameColour(image.pixelColor(static_cast<int>(row->tabRect(0).center().x()), 33), accent));
}

TEST(PageTabRowTests, aSelectionOutsideTheTitlesSelectsNoTab)
{
    std::vector<int> pressed;
    // Index 7 has no title among the three. The whole image is searched, so a bar drawn at a wrong
    // place would be found too.
    auto* row = new PageTabRow(pageKitTabs(7, &pressed));
    test::KitHost host(row, {}, QSize(400, 34));
    EXPECT_EQ(test::countColour(host.image(), Palette::light().accent), 0);
}

TEST(PageTabRowTests, inArabicTheFirstTabSitsOnTheRight)
{
    std::vector<int> pressed;
    auto* row = new PageTabRow(pageKitTabs(0, &pressed));
    test::KitHost host(row, {.appearance = Appearance::light, .lang = Lang::ar}, QSize(400, 34));
    EXPECT_GT(row->tabRect(0).x(), row->tabRect(1).x());
    // QRectF::right() is x plus width, so the edge is at 400 and not at 399 as with QRect.
    EXPECT_NEAR(row->tabRect(0).right(), 400, 1);
}

// A screen reader finds each tab as a page tab over its painted place, with
// the current one selected, and presses it as a pointer would.
TEST(PageTabRowTests, aScreenReaderFindsEachTabOverItsPlaceAndPressesIt)
{
    std::vector<int> pressed;
    auto* row = new PageTabRow(pageKitTabs(1, &pressed));
    test::KitHost host(row, {.appearance = Appearance::light, .lang = Lang::ar}, QSize(400, 34));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    ASSERT_EQ(list->childCount(), 3);
    for (int index = 0; index < 3; ++index) {
        QAccessibleInterface* tab = list->child(index);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->text(QAccessible::Name), row->tabs().titles[index]);
        EXPECT_EQ(static_cast<bool>(tab->state().selected), index == 1) << index;
        // Accessible rectangles are in screen coordinates, so the tab's place, rounded outwards to
        // whole pixels, is mapped from the row to the screen.
        const QRect painted(row->mapToGlobal(row->tabRect(index).toAlignedRect().topLeft()),
            row->tabRect(index).toAlignedRect().size());
        EXPECT_EQ(tab->rect(), painted) << "tab " << index << " lies over its title (the first at the right)";
        ASSERT_NE(tab->actionInterface(), nullptr);
        EXPECT_TRUE(tab->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    list->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The presses may be delivered by the event loop, so the test waits for both; the order 2, 0
    // shows that each tab carries its own index.
    EXPECT_TRUE(test::waitUntil([&] { return pressed.size() == 2; }, 2000));
    EXPECT_EQ(pressed, (std::vector<int> {2, 0}));
}

TEST(PageTemplateTests, aBarePageHasOnlyItsTitleAndContentSixteenApart)
{
    auto* content = new QWidget;
    content->setFixedHeight(50);
    auto* page = new PageTemplate({.title = QStringLiteral("Dictionary")}, content);
    test::KitHost host(page, {}, QSize(600, 300));
    EXPECT_TRUE(page->buttons().isEmpty());
    EXPECT_EQ(page->tabRow(), nullptr);
    // QRect::bottom() is the last row inside, one less than y plus height. With the title in rows
    // 0 to 29 the content would start at 46: 46 - 29 - 1 = 16.
    EXPECT_EQ(content->y() - page->titleLabel()->geometry().bottom() - 1, 16);
}

TEST(PageTemplateTests, headerButtonsTrailInOrderAndRunTheirActions)
{
    int added = 0;
    auto* page = new PageTemplate({.title = QStringLiteral("Dictionary"),
                                      .actions = {{.title = QStringLiteral("Add"),
                                                      .systemImage = "plus",
                                                      .kind = PageAction::Kind::primary,
                                                      .action = [&] { ++added; }},
                                          {.title = QStringLiteral("Import")}}},
        new QWidget);
    test::KitHost host(page, {}, QSize(600, 300));
    ASSERT_EQ(page->buttons().size(), 2);
    EXPECT_EQ(page->buttons()[0]->style().kind, AppButtonStyle::Kind::primary);
    // The second action names no kind and gets the secondary look; it has no callback either and
    // still gets its button.
    EXPECT_EQ(page->buttons()[1]->style().kind, AppButtonStyle::Kind::secondary);
    EXPECT_LT(page->buttons()[0]->x(), page->buttons()[1]->x());
    // In a page 600 wide the last column is 599, which is what QRect::right() gives for a button
    // at the end.
    EXPECT_EQ(page->buttons()[1]->geometry().right(), 599) << "the buttons sit at the trailing end";
    EXPECT_EQ(page->buttons()[0]->height(), 32);
    QTest::mouseClick(page->buttons()[0], Qt::LeftButton);
    EXPECT_EQ(added, 1);
}

TEST(PanelHeaderTests, theBackChevronIsChosenPerLanguageAndNeverMirroredAgain)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        int back = 0;
        auto* header = new PanelHeader(
            QStringLiteral("Microphone"), PanelHeader::Link {QStringLiteral("General"), [&] { ++back; }});
        test::KitHost host(header, {.appearance = Appearance::light, .lang = lang}, QSize(500, 80));
        EXPECT_EQ(header->backChevron()->shownSymbol(), lang == Lang::ar ? "chevron.right" : "chevron.left");
        // The chevron leads the back title: left of it in English, right of it in Arabic.
        const int chevronX = header->backChevron()->mapTo(header, QPoint()).x();
        const int titleX = header->backLabel()->mapTo(header, QPoint()).x();
        EXPECT_EQ(chevronX < titleX, lang == Lang::en);
        QTest::mouseClick(header->backButton(), Qt::LeftButton);
        EXPECT_EQ(back, 1);
        EXPECT_EQ(header->backButton()->accessibleName(), QStringLiteral("General"));
    }
}

TEST(SettingsRowTests, onlyRowsThatAreNotLastDrawTheSeparator)
{
    for (const auto position : {SettingsRow::Position::inside, SettingsRow::Position::last}) {
        auto* card = new SettingsCard;
        auto* row = new SettingsRow(QStringLiteral("Sounds"), std::nullopt, position, new KeyCapView("Ctrl"));
        card->addRow(row);
        test::KitHost host(card, {}, QSize(400, 52));
        EXPECT_EQ(row->height(), 52) << "a row without a subtitle keeps the least height";
        const QImage image = host.imageOf(*row);
        // A strip of 300 pixels from the lowest row, starting at 20. More than 250 of them must
        // have the divider's colour when the row is not the last; the limit leaves room for an
        // inset.
        const int dividerPixels = test::countColour(image.copy(20, 51, 300, 1), Palette::light().divider, 2);
        EXPECT_EQ(dividerPixels > 250, position == SettingsRow::Position::inside);
        // The title is in the middle of the row.
        const QRect title = row->titleLabel()->geometry();
        EXPECT_NEAR(title.center().y(), 26, 2);
    }
}

TEST(KeyCapViewTests, aCapIsAsWideAsItsNameAndArabicSizesAreLarger)
{
    auto* shortCap = new KeyCapView(QStringLiteral("V"));
    // Without a size the host takes the size hint of the tree.
    test::KitHost english(shortCap, {});
    auto* longCap = new KeyCapView(QStringLiteral("Space"));
    test::KitHost other(longCap, {});
    EXPECT_LT(shortCap->sizeHint().width(), longCap->sizeHint().width());
    EXPECT_EQ(shortCap->sizeHint().height(), 27) << "26 for the cap and 1 for its lower edge";
    auto* arabicCap = new KeyCapView(QStringLiteral("Space"));
    test::KitHost arabic(arabicCap, {.appearance = Appearance::light, .lang = Lang::ar});
    // The same name is compared in both languages, so the difference comes from the language and
    // not from the text.
    EXPECT_GT(arabicCap->sizeHint().width(), longCap->sizeHint().width());
}

} // namespace
} // namespace zorvi::app
