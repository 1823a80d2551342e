/*
 * Builds the real view over a model and checks what the user would see: which widgets exist, where
 * they sit, what is enabled and which colours are painted. ViewHost sets up model, view and themed
 * host window in the order they need, and the tests then look widgets up by object name and click
 * them. Clicks travel from the button to the model, which records a verdict or sends out an
 * action, and the view is rebuilt when a verdict changes. The last tests take the working dots and
 * the diff text by themselves.
 */
#include "Kit/KitTestSupport.h"
#include "Kit/Theme/Palette.h"
#include "Samples/SampleWindowRows.h"
#include "ViewChangesWindow/ChangesIconButton.h"
#include "ViewChangesWindow/ChangesText.h"
#include "ViewChangesWindow/ViewChangesModel.h"
#include "ViewChangesWindow/ViewChangesView.h"
#include "ViewChangesWindow/WorkingDots.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

using namespace zorvi::app;

ViewChanges viewPolished(std::vector<std::string> missing = {})
{
    return ViewChanges("hey can you send it by friday", "Hi, could you send it by Friday?",
        {ViewChanges::Origin::Transform {"polish"}}, std::move(missing));
}

// The view over its own model in a window tree of the model's language.
struct ViewHost {
    // The model is filled before the view is built over it, so the first layout already has the
    // right state, width and language. The onAction callback captures this, so a ViewHost must
    // stay where it was constructed.
    ViewHost(ViewChangesState state, double width, Lang lang = Lang::en)
    {
        model.setLang(lang);
        model.setWidth(width);
        // Without animation the dots stand still, and a test does not depend on the moment it
        // runs.
        model.animate = false;
        model.setState(std::move(state));
        model.onAction = [this](const ViewChangesAction& action) { heard.push_back(action); };
        view = new ViewChangesView(model);
        host = std::make_unique<KitHost>(view, ThemeContext {.appearance = Appearance::light, .lang = lang},
            QSize(static_cast<int>(width), ViewChangesView::height));
        // Lets pending layout and show events run, since the tests read positions right after
        // construction.
        QApplication::processEvents();
    }

    // Gives null when no child has that name and type, which the tests use to check that a part is
    // left out. Look a widget up again after a press that rebuilds the view.
    template <typename T = QWidget> T* find(const char* name) const
    {
        return view->findChild<T*>(QString::fromLatin1(name));
    }
    // In the view's own coordinates, so that frames of widgets with different parents can be
    // compared. A missing widget gives a null rectangle.
    QRect frameOf(const char* name) const
    {
        const QWidget* widget = find(name);
        return widget == nullptr ? QRect() : QRect(widget->mapTo(view, QPoint(0, 0)), widget->size());
    }
    // The event loop runs after the click so that a rebuild it caused is done before the next
    // lookup.
    void press(const char* name)
    {
        QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton);
        QApplication::processEvents();
    }

    // Declared before host, so it is destroyed after it: the view shown there refers to this
    // model.
    ViewChangesModel model;
    ViewChangesView* view {nullptr};
    std::unique_ptr<KitHost> host;
    std::vector<ViewChangesAction> heard;
};

TEST(ViewChangesView, ColumnsStackBelow560AndTheFooterBelow480)
{
    const ViewChangesState ready {ViewChangesState::Ready {viewPolished()}};
    for (const Lang lang : {Lang::en, Lang::ar}) {
        // The three widths fall on the sides of both limits: 620 is above 560, 540 lies between
        // 480 and 560, and 470 is below 480.
        ViewHost wide(ready, 620, lang);
        EXPECT_TRUE(wide.find("sideBySideColumns"));
        EXPECT_EQ(wide.frameOf("originalColumn").top(), wide.frameOf("rewrittenColumn").top());

        ViewHost middle(ready, 540, lang);
        ASSERT_TRUE(middle.find("stackedColumns"));
        EXPECT_LT(middle.frameOf("originalColumn").bottom(), middle.frameOf("rewrittenColumn").top());
        // One footer row: the accept button sits level with the copy button.
        EXPECT_EQ(middle.frameOf("accept").center().y(), middle.frameOf("copy").center().y());

        ViewHost narrow(ready, 470, lang);
        const QRect icons = narrow.frameOf("iconGroup");
        const QRect texts = narrow.frameOf("textGroup");
        EXPECT_GT(narrow.frameOf("accept").top(), narrow.frameOf("copy").bottom());
        // The text buttons keep to the trailing side: right in English, left in Arabic.
        if (lang == Lang::en) {
            EXPECT_EQ(texts.right(), icons.right());
        } else {
            EXPECT_EQ(texts.left(), icons.left());
        }
        // Nothing falls out of the window.
        for (const ViewHost* host : {&wide, &middle, &narrow})
            EXPECT_LE(host->frameOf("accept").bottom(), ViewChangesView::height - 18);
    }
}

// At the narrowest width the two texts stacked in half the height each showed
// two lines of a three-line original: each shows whole, and the part that
// holds them scrolls; side by side each column scrolls its own text.
TEST(ViewChangesView, StackedTextsShowWholeAndTheirPartScrolls)
{
    // Optional, so that a renamed sample stops the test at the assertion instead of testing a
    // default state.
    std::optional<ViewChangesState> narrow;
    for (const Samples::ViewChangesRow& row : Samples::viewChangesStates())
        if (row.name == "changes-narrow")
            narrow = row.state;
    ASSERT_TRUE(narrow.has_value());
    for (const Lang lang : {Lang::en, Lang::ar}) {
        ViewHost host(*narrow, 324, lang);
        const QList<ChangesText*> texts = host.view->findChildren<ChangesText*>();
        ASSERT_EQ(texts.size(), 2);
        for (const ChangesText* text : texts) {
            // heightForWidth is what the text needs once wrapped at its present width; anything
            // less would cut lines off.
            EXPECT_GE(text->height(), text->heightForWidth(text->width()));
            // A scroll area puts its widget inside a viewport, so an area wrapped straight round
            // the text would be its grandparent.
            EXPECT_EQ(qobject_cast<QScrollArea*>(text->parentWidget()->parentWidget()), nullptr)
                << "no scroll area of its own";
        }
        auto* middle = host.find<QScrollArea>("scrolledMiddle");
        ASSERT_NE(middle, nullptr);
        EXPECT_GT(middle->verticalScrollBar()->maximum(), 0) << "the chips are further down";
        EXPECT_LE(host.frameOf("accept").bottom(), ViewChangesView::height - 18);
    }
    ViewHost wide(*narrow, 620);
    EXPECT_EQ(wide.find<QScrollArea>("scrolledMiddle"), nullptr);
}

// A scroll area sets the text it takes in to fill its background, which hid the
// rewritten column's own fill behind a white box.
TEST(ViewChangesView, EachColumnsFillShowsBehindItsText)
{
    ViewHost host({ViewChangesState::Ready {viewPolished()}}, 620);
    // A format without alpha, so that the pixels compare directly with the palette's colours.
    const QImage painted = host.view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const auto& [name, fill] : {std::pair {"originalColumn", Palette::light().window},
             std::pair {"rewrittenColumn", Palette::light().sidebar}}) {
        const auto* column = host.find(name);
        ASSERT_NE(column, nullptr);
        const auto* scroll = column->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        // Below the short text, inside the part that scrolls.
        const QPoint below = scroll->mapTo(host.view, QPoint(scroll->width() / 2, scroll->height() - 4));
        // The grab holds device pixels while the point is in widget units: at a ratio of 2, point
        // (100, 50) is pixel (200, 100).
        EXPECT_EQ(QColor(painted.pixel(below * painted.devicePixelRatio())).rgb(), fill.rgb()) << name;
    }
}

TEST(ViewChangesView, WhatEachStateEnables)
{
    struct Row {
        const char* name;
        ViewChangesState state;
        // copy, good, bad, retry, configure, undo, accept
        std::array<bool, 7> enabled;
    };
    const ViewChanges unchanged("Send it.", "Send it.\n ", {ViewChanges::Origin::Transform {"polish"}}, {});
    // Each row's flags follow the order of the buttons array below. Accept is the one button that
    // tells ready from unchanged, and configure is on in all four rows.
    const std::vector<Row> rows {
        {"working", {ViewChangesState::Working {{ViewChanges::Origin::Command {"x"}}}},
            {false, false, false, false, true, false, false}},
        {"ready", {ViewChangesState::Ready {viewPolished()}}, {true, true, true, true, true, true, true}},
        {"unchanged", {ViewChangesState::Ready {unchanged}}, {true, true, true, true, true, true, false}},
        {"failed", {ViewChangesState::Failed {"x"}}, {false, false, false, true, true, false, false}},
    };
    const std::array<const char*, 7> buttons {"copy", "good", "bad", "retry", "configure", "undo", "accept"};
    for (const Row& row : rows) {
        ViewHost host(row.state, 620);
        for (std::size_t index = 0; index < buttons.size(); ++index) {
            auto* button = host.find<QAbstractButton>(buttons[index]);
            ASSERT_NE(button, nullptr) << buttons[index];
            EXPECT_EQ(button->isEnabled(), row.enabled[index]) << row.name << " " << buttons[index];
            // With NoFocus, a click or the Tab key leaves the keyboard focus where it was.
            EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << buttons[index];
        }
    }
}

TEST(ViewChangesView, ATextThatOnlyGainedSpacesLooksGood)
{
    const ViewChanges unchanged("Send it.", "\n Send it.  ", {ViewChanges::Origin::Transform {"polish"}}, {});
    ViewHost host({ViewChangesState::Ready {unchanged}}, 620);
    EXPECT_TRUE(host.find("looksGood"));
    EXPECT_FALSE(host.find("originalColumn"));
    host.press("accept");
    EXPECT_TRUE(host.heard.empty());
}

TEST(ViewChangesView, TheNoteOfLostWordsShowsOnlyWhenWordsWereLost)
{
    // The temporary host lives to the end of the statement, so the pointer may be tested but not
    // kept.
    EXPECT_FALSE(ViewHost({ViewChangesState::Ready {viewPolished()}}, 620).find("checkNote"));
    // Lost pieces made of whitespace alone do not count as words.
    EXPECT_FALSE(ViewHost({ViewChangesState::Ready {viewPolished({" ", "\n"})}}, 620).find("checkNote"));
    ViewHost lost({ViewChangesState::Ready {viewPolished({"Sara"})}}, 620);
    ASSERT_TRUE(lost.find("checkNote"));
    EXPECT_LE(lost.frameOf("accept").bottom(), ViewChangesView::height - 18);
}

TEST(ViewChangesView, TheInstructionShowsOnlyWhileWorkingOnASpokenOne)
{
    EXPECT_TRUE(
        ViewHost({ViewChangesState::Working {{ViewChanges::Origin::Command {"shorter"}}}}, 620).find("instruction"));
    // An empty instruction has nothing to show, and a transform has no spoken words.
    EXPECT_FALSE(ViewHost({ViewChangesState::Working {{ViewChanges::Origin::Command {""}}}}, 620).find("instruction"));
    EXPECT_FALSE(
        ViewHost({ViewChangesState::Working {{ViewChanges::Origin::Transform {"polish"}}}}, 620).find("instruction"));
}

TEST(ViewChangesView, ButtonsAndChipsGoToTheModel)
{
    ViewHost host({ViewChangesState::Ready {viewPolished()}}, 620);
    host.press("good");
    EXPECT_EQ(host.model.feedback(), std::optional(true));
    // The view was rebuilt for the verdict: the new button is highlighted.
    EXPECT_TRUE(host.find<ChangesIconButton>("good")->highlighted());
    host.press("good");
    EXPECT_EQ(host.model.feedback(), std::nullopt);
    host.press("good");
    host.press("bad");
    EXPECT_EQ(host.model.feedback(), std::optional(false));

    host.press("copy");
    host.press("undo");
    // Fetched after the verdict presses, because those rebuilt the view and pointers from before
    // them would be stale.
    const QList<QAbstractButton*> chips = host.find("chips")->findChildren<QAbstractButton*>();
    ASSERT_EQ(chips.size(), 4);
    QTest::mouseClick(chips[1], Qt::LeftButton);
    // The verdicts are absent: they change the model's feedback and do not pass through onAction.
    EXPECT_EQ(host.heard,
        (std::vector<ViewChangesAction> {
            {ViewChangesAction::Copy {}}, {ViewChangesAction::Undo {}}, {ViewChangesAction::Transform {"list"}}}));
}

TEST(WorkingDotsPhase, TheBrightDotStepsOnAndStandsStillWhenNotAnimated)
{
    // Phase n puts full brightness on dot n, 0.55 on the next and 0.25 on the one after, wrapping
    // round, so each step turns the array one place to the right.
    EXPECT_EQ(WorkingDots::opacities(0), (std::array<double, 3> {1.0, 0.55, 0.25}));
    EXPECT_EQ(WorkingDots::opacities(1), (std::array<double, 3> {0.25, 1.0, 0.55}));
    EXPECT_EQ(WorkingDots::opacities(2), (std::array<double, 3> {0.55, 0.25, 1.0}));
    // A phase lasts 350 ms and three make a round. Thirty phases are ten whole rounds, so start is
    // at phase 0; 1050 ms later is three more phases, which is 0 again.
    const std::chrono::system_clock::time_point start {std::chrono::milliseconds(350 * 30)};
    EXPECT_EQ(WorkingDots::phaseAt(start), 0);
    EXPECT_EQ(WorkingDots::phaseAt(start + std::chrono::milliseconds(349)), 0);
    EXPECT_EQ(WorkingDots::phaseAt(start + std::chrono::milliseconds(350)), 1);
    EXPECT_EQ(WorkingDots::phaseAt(start + std::chrono::milliseconds(1050)), 0);
    EXPECT_EQ(WorkingDots(false).phase(), 0);
}

TEST(ChangesTextDiff, RemovedWordsAreStruckInTheirOwnColour)
{
    const ViewChanges changes("keep old words here", "keep new words here", {ViewChanges::Origin::Command {}}, {});
    auto* text = new ChangesText(changes.originalSpans());
    KitHost host(text, ThemeContext {.appearance = Appearance::light}, QSize(400, 40));
    const std::vector<QLineF> lines = text->strikeLines(400);
    ASSERT_EQ(lines.size(), 1U);
    const QImage image = host.imageOf(*text);
    const QColor strike = ChangesText::strikeColour(false);
    EXPECT_NE(strike, Palette::light().dangerInk);
    EXPECT_GT(countColour(image, strike, 8), 10);
    // The line runs over "old" only: it starts after "keep ".
    EXPECT_GT(lines[0].x1(), 20);
    EXPECT_LT(lines[0].x2(), 200);
    // Nothing is struck in the rewritten column.
    EXPECT_TRUE(ChangesText(changes.rewrittenSpans()).strikeLines(400).empty());
}

TEST(ChangesTextDiff, EachColumnRunsInItsOwnTextsDirection)
{
    const ViewChanges arabic("مرحبا يا صديقي", "أهلاً يا صديقي", {ViewChanges::Origin::Command {}}, {});
    // The direction comes from the text itself, as no host or language is given here.
    const ChangesText right(arabic.originalSpans());
    EXPECT_EQ(right.textDirection(), Qt::RightToLeft);
    // The struck word is the first one, on the right.
    const std::vector<QLineF> lines = right.strikeLines(400);
    ASSERT_EQ(lines.size(), 1U);
    // In a width of 400, a line starting beyond 300 lies within the rightmost quarter.
    EXPECT_GT(lines[0].x1(), 300);
    EXPECT_EQ(ChangesText(viewPolished().originalSpans()).textDirection(), Qt::LeftToRight);
    // A word of the other script struck in the middle of a line is one piece.
    const ViewChanges mixed("send مرحبا now", "send now", {ViewChanges::Origin::Command {}}, {});
    EXPECT_EQ(ChangesText(mixed.originalSpans()).strikeLines(400).size(), 1U);
}

} // namespace
} // namespace zorvi::test
