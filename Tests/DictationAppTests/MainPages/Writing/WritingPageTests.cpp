/*
 * Drives the Writing page, its pair picker and the flow layout beneath the preview through real
 * widgets, without painting checks. A test hosts a page over a model bound to the fixture's store
 * object, then emits a control's signal and reads the request recorded by the service, or loads
 * another profile and reads which segment is selected. The picker and the layout are tested alone,
 * by hit position and by item geometry. Event processing matters here, because a profile change
 * reaches the page through posted events.
 */
#include "Kit/Controls/Segmented.h"
#include "Kit/PageKit/RTLFlow.h"
#include "MainPages/Writing/PairPicker.h"
#include "MainPages/Writing/WritingPage.h"
#include "MainPages/Writing/WritingPreviewCard.h"
#include "Models/WritingPageModel.h"
#include "Samples/SampleProfile.h"
#include "Samples/SampleSetups.h"
#include "Windows/WindowsTestSupport.h"

#include <QApplication>

namespace zorvi::app {
namespace {

class WritingPageTests : public test::WindowsFixture {
protected:
    // The model is stored before the page, which takes it by reference. The returned host is a
    // local of the test, so it goes before the fixture's model does; a second call would replace
    // the model under a page still shown.
    std::unique_ptr<test::KitHost> show(Lang lang = Lang::en)
    {
        model = std::make_unique<WritingPageModel>(*object);
        page = new WritingPage(*model);
        return std::make_unique<test::KitHost>(page, ThemeContext {.lang = lang}, QSize(1000, 900));
    }

    // Finds a control by object name, such as "writing-digits". A name without a match gives null,
    // which the callers dereference at once.
    Segmented* control(const char* key) const { return page->findChild<Segmented*>(QStringLiteral("writing-") + key); }

    std::unique_ptr<WritingPageModel> model;
    WritingPage* page {nullptr};
};

TEST_F(WritingPageTests, beforeAProfileTheDefaultsAreSelectedAndThePreviewHasNineItems)
{
    const auto shown = show();
    EXPECT_EQ(control("dialect")->selected(), 0);
    EXPECT_EQ(control("digits")->selected(), 0);
    EXPECT_EQ(control("englishTerms")->selected(), 0);
    const auto* preview = page->findChild<WritingPreviewCard*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->flow()->layout()->count(), 9) << "each article flows with its English word";
    EXPECT_EQ(preview->flow()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(control("digits")->layoutDirection(), Qt::LeftToRight) << "123 stays at the left";
}

TEST_F(WritingPageTests, aChoiceIsWrittenAndShownOnceTheStoreHasTheProfile)
{
    loadProfile();
    const auto shown = show(Lang::ar);
    Q_EMIT control("dialect")->segmentClicked(1);
    ASSERT_FALSE(service->calls.empty());
    const auto& sent = service->calls.back();
    EXPECT_EQ(sent.name, "patch");
    // The body holds the changed setting alone, not the whole settings object.
    EXPECT_EQ(Json(sent.body).dump(), R"({"dialect":"egyptian"})");

    ProfileView profile = Samples::sampleProfile(Lang::ar);
    profile.settings.dialect = "somewhere";
    Samples::loadSample(core(), profile);
    // processEvents leaves deleteLater requests pending, which is why deferred deletes are flushed
    // separately afterwards.
    QApplication::processEvents();
    // The page built before goes too, so that the control found is the new page's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(control("dialect")->selected(), -1) << "an unknown dialect selects no segment";
}

TEST_F(WritingPageTests, thePairPickerKeepsThePreferredSpellingAtTheRightInBothLanguages)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        auto* picker = new PairPicker("عشان", "علشان", PairPicker::Side::none);
        test::KitHost host(picker, ThemeContext {.lang = lang}, QSize(200, 36));
        // In a picker 200 wide, x 150 lies in the right half and x 20 in the left; neither answer
        // may depend on the language.
        EXPECT_EQ(picker->sideAt(QPointF(150, 10)), PairPicker::Side::preferred);
        EXPECT_EQ(picker->sideAt(QPointF(20, 10)), PairPicker::Side::variant);
    }
}

TEST(RTLFlow, wrapsOnlyPastTheWidthAndMirrorsInRightToLeft)
{
    QWidget holder;
    auto* flow = new RTLFlow(7, 6, &holder);
    EXPECT_EQ(flow->heightForWidth(100), 0) << "no items, no height";
    std::vector<QWidget*> items;
    for (const int width : {40, 53, 30}) {
        auto* item = new QWidget(&holder);
        item->setFixedSize(width, 20);
        flow->addWidget(item);
        items.push_back(item);
    }
    // 40 + 7 + 53 = 100 ends exactly at the edge and stays in the row.
    flow->setGeometry(QRect(0, 0, 100, 46));
    EXPECT_EQ(items[1]->geometry(), QRect(47, 0, 53, 20));
    // The second row starts at y 26: an item height of 20 plus the line gap of 6.
    EXPECT_EQ(items[2]->geometry(), QRect(0, 26, 30, 20));
    flow->setGeometry(QRect(0, 0, 99, 72));
    EXPECT_EQ(items[1]->geometry(), QRect(0, 26, 53, 20)) << "one point short moves it down";

    holder.setLayoutDirection(Qt::RightToLeft);
    flow->setGeometry(QRect(0, 0, 100, 46));
    // QRect::right() is left + width - 1, so the edge of a 100 wide rectangle is 99.
    EXPECT_EQ(items[0]->geometry().right(), 99) << "the first item touches the right edge";
}

} // namespace
} // namespace zorvi::app
