/*
 * Drives the transforms page through its list, editor and polish screens, by clicking widgets or
 * changing the store's page state, and then reads what is drawn. A page test loads a sample
 * profile, shows the page in an active window and keeps the returned host while it uses the page.
 * After a change settle() lets the page redraw, and widgets are looked up again because the old
 * ones may be gone. Rules such as word limits and the choice of an error are called directly. The
 * last two tests put a NaturalTextBox alone in a window to check its direction, error look, edit
 * reports and line spacing.
 */
#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/PageKit/PageTemplate.h"
#include "Kit/Status/TeachingBanner.h"
#include "Kit/Text/TextLabel.h"
#include "MainPages/Transforms/NaturalTextBox.h"
#include "MainPages/Transforms/PolishOptionsView.h"
#include "MainPages/Transforms/ShortcutBox.h"
#include "MainPages/Transforms/TransformCard.h"
#include "MainPages/Transforms/TransformEditorView.h"
#include "MainPages/Transforms/TransformsGroup.h"
#include "MainPages/Transforms/TransformsPage.h"
#include "MainPages/Transforms/TransformsSubHeader.h"
#include "MainPages/Transforms/WordCounter.h"
#include "Models/TransformsPageModel.h"
#include "Samples/SampleProfile.h"
#include "Samples/SampleSetups.h"
#include "TransformsPage/TransformsPageState.h"
#include "Windows/WindowsTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace zorvi::app {
namespace {

// Joins the words with single spaces and none at the ends, so words(3) is "word word word" and
// words(0) is empty. That makes it exact for testing a word limit from both sides.
std::string words(int count, std::string_view word = "word")
{
    std::string text;
    for (int index = 0; index < count; ++index)
        text += (index == 0 ? "" : " ") + std::string(word);
    return text;
}

class TransformsPageTests : public test::WindowsFixture {
protected:
    TransformsPageState& state() { return core().transformsPage(); }

    // Loads a profile with the given number of the user's own transforms. The shortcuts are set
    // last, so that nothing the sample load does can replace them.
    void load(int count, ShortcutSet shortcuts = ShortcutSet::defaults())
    {
        Samples::loadSample(core(), Samples::transformsProfile(Lang::en, count, "polish"));
        core().setShortcuts(std::move(shortcuts));
    }

    // Keep the returned host for the whole test: the page lives in its window, and the page member
    // is only a plain pointer. As a local of the test body the host goes before the fixture's
    // model, which the page refers to.
    std::unique_ptr<test::KitHost> show(Lang lang = Lang::en)
    {
        model = std::make_unique<TransformsPageModel>(*object);
        page = new TransformsPage(*model);
        auto host = std::make_unique<test::KitHost>(page, ThemeContext {.lang = lang}, QSize(1000, 1600));
        // The window takes the keyboard, so that the focus tests see it.
        host->root().activateWindow();
        QApplication::setActiveWindow(&host->root());
        QApplication::processEvents();
        return host;
    }

    // The page draws itself again once the event loop turns, and shows the new screen on the next turn.
    void settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // Searches the current screen on each call, so the result is good only until the next
    // settle().
    QList<TransformCard*> cards() const { return page->screen()->findChildren<TransformCard*>(); }
    // Gives null when a different kind of screen is showing, which lets a test ask which screen is
    // up.
    template <typename View> View* screenAs() const { return qobject_cast<View*>(page->screen()); }

    // Labels hidden inside the page are left out. Visibility is judged relative to the page, so
    // the result does not depend on the state of the window around it.
    QStringList texts() const
    {
        QStringList shown;
        for (const TextLabel* label : page->screen()->findChildren<TextLabel*>())
            if (label->isVisibleTo(page))
                shown.push_back(label->text());
        return shown;
    }

    // Finds a box by its object name, such as "name", "prompt" or "instruction-0". Gives null if
    // the current screen has no such box.
    NaturalTextBox* box(const QString& name) const { return page->screen()->findChild<NaturalTextBox*>(name); }

    std::unique_ptr<TransformsPageModel> model;
    TransformsPage* page {nullptr};
};

TEST_F(TransformsPageTests, theListHoldsTheBuiltInsThenTheUsersTransformsThenTheAddCard)
{
    load(2);
    const auto shown = show();
    const QList<TransformCard*> all = cards();
    // Five built-in transforms and the two loaded ones make seven. The add card is not a
    // TransformCard and is looked up by its object name.
    ASSERT_EQ(all.size(), 7);
    const QStringList names {"Polish", "Prompt Engineer", "Formal Arabic", "English", "Professional"};
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(all[index]->nameLabel()->text(), names[index]);
    // The user's transforms start at index 5, so card 6 is the second of them.
    EXPECT_EQ(
        all[6]->nameLabel()->text(), test::qs(Samples::transformsProfile(Lang::en, 2, "polish").transforms[1].name));
    EXPECT_NE(page->screen()->findChild<QWidget*>("transform-card-add"), nullptr);

    // Only the polish card and the user's own cards react to clicks.
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(all[index]->hasAction(), index == 0) << index;
    EXPECT_TRUE(all[5]->hasAction());
    all[0]->click();
    // The state changes with the click itself; the widgets follow only after settle().
    EXPECT_EQ(state().screen(), TransformsPageState::Screen::polish);
    settle();
    EXPECT_NE(screenAs<PolishOptionsView>(), nullptr);
}

TEST_F(TransformsPageTests, withEightTransformsNeitherTheHeaderActionNorTheAddCardShowsUntilOneIsDeleted)
{
    load(8);
    const auto shown = show();
    const auto* frame = page->screen()->findChild<PageTemplate*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->buttons().isEmpty());
    EXPECT_EQ(page->screen()->findChild<QWidget*>("transform-card-add"), nullptr);
    // Five built-ins and eight of the user's own. Eight is the limit, so both ways to add another
    // are gone.
    EXPECT_EQ(cards().size(), 13);

    // Deleting is played by loading a profile with one transform fewer, after which both ways to
    // add must return.
    ProfileView fewer = Samples::transformsProfile(Lang::en, 7, "polish");
    Samples::loadSample(core(), fewer);
    settle();
    EXPECT_EQ(page->screen()->findChild<PageTemplate*>()->buttons().size(), 1);
    EXPECT_NE(page->screen()->findChild<QWidget*>("transform-card-add"), nullptr);
}

TEST_F(TransformsPageTests, theBannerOffersAChipPerBoundSlotAndStaysClosedOnceClosed)
{
    ShortcutSet set = ShortcutSet::defaults();
    // The first slot belongs to polish. Clearing its chord leaves a transform that cannot be tried
    // by keyboard, so it gets no chip.
    set.bindings[ShortcutAction::transform1].clear();
    load(1, set);
    const auto shown = show();
    auto* banner = page->screen()->findChild<TeachingBanner*>();
    ASSERT_NE(banner, nullptr);
    ASSERT_EQ(banner->content().chips.size(), 1) << "polish has no chord: only the English chip";
    EXPECT_EQ(banner->content().chips[0].toStdString(), "Try: English Ctrl+Alt+4") << "the keys' names kept apart";

    banner->closeButton()->click();
    settle();
    EXPECT_EQ(page->screen()->findChild<TeachingBanner*>(), nullptr);
    // Coming back to the page finds it closed.
    TransformsPageModel again(*object);
    // This is a second model over the same object, so the closed state must be kept outside the
    // model that closed the banner.
    EXPECT_TRUE(again.bannerClosed());
}

TEST_F(TransformsPageTests, theEditorShowsItsLimitsAndOnlyTheFirstErrorOfAField)
{
    load(1);
    const auto shown = show();
    // An empty optional opens the editor for a new transform; an existing one is passed in to be
    // edited.
    state().openEditor(std::nullopt);
    settle();
    auto* editor = screenAs<TransformEditorView>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->header()->titleLabel()->text(), "New transform");
    EXPECT_EQ(page->screen()->findChild<AppButton*>("delete-transform"), nullptr) << "no delete before it exists";

    // Three spaces count as no name: the title falls back to its default and the field asks for a
    // name, while the filled prompt stays without an error.
    state().setName("   ");
    state().setPrompt("Rewrite it.");
    settle();
    EXPECT_EQ(screenAs<TransformEditorView>()->header()->titleLabel()->text(), "New transform");
    EXPECT_TRUE(texts().contains("Give it a name."));
    EXPECT_TRUE(box("name")->hasError());
    EXPECT_FALSE(box("prompt")->hasError());

    // Names are measured in UTF-16 units: 20 emoji are 40 units, one Arabic letter more is 41.
    struct Case {
        std::string name;
        bool tooLong;
    };
    std::string emoji;
    for (int index = 0; index < 20; ++index)
        emoji += "😀";
    std::string arabic;
    // An Arabic letter is two bytes in UTF-8 but one UTF-16 unit, so these 40 letters are 80 bytes
    // and must still be accepted. A limit counted in bytes would refuse them.
    for (int index = 0; index < 40; ++index)
        arabic += "ب";
    for (const Case& each :
        {Case {emoji, false}, Case {emoji + "ب", true}, Case {arabic, false}, Case {arabic + "ب", true}}) {
        state().setName(each.name);
        settle();
        EXPECT_EQ(texts().contains("A name can be up to 40 characters."), each.tooLong) << each.name;
        EXPECT_EQ(box("name")->hasError(), each.tooLong) << each.name;
    }
}

TEST_F(TransformsPageTests, samplesComeAndGoWithTheAddButtonAndTheirCountersFollowTheWordLimits)
{
    load(1);
    const auto shown = show();
    state().openEditor(std::nullopt);
    for (int index = 0; index < 5; ++index)
        state().addSample();
    settle();
    auto groups = page->screen()->findChildren<TransformsGroup*>();
    // The second group holds the samples; its add button disappears at five and returns once one
    // is removed.
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[1]->addButton(), nullptr) << "five samples: no sixth";
    state().removeSample(0);
    settle();
    groups = page->screen()->findChildren<TransformsGroup*>();
    ASSERT_NE(groups[1]->addButton(), nullptr);

    struct Case {
        std::string sample;
        bool ok;
    };
    // The limits are inclusive: 50 and 500 words pass, 49 and 501 do not. An empty sample or one
    // of blanks only passes as well, since it has no text to measure.
    for (const Case& each : {Case {words(49), false}, Case {words(50), true}, Case {words(500), true},
             Case {words(501), false}, Case {"", true}, Case {"  \n ", true}}) {
        EXPECT_EQ(TransformsPageModel::sampleCountOk(each.sample), each.ok) << each.sample.size();
    }
    // A sample's counter is never quiet; the instructions' counters are.
    EXPECT_EQ(WordCounter::colour(true, false), &Palette::successInk);
    // The first flag tells whether the count is within its limits, the second whether the counter
    // is quiet. Quiet mutes only a good count; a bad one keeps the danger colour either way.
    EXPECT_EQ(WordCounter::colour(true, true), &Palette::textMuted);
    EXPECT_EQ(WordCounter::colour(false, true), &Palette::dangerInk);
    EXPECT_EQ(WordCounter::colour(false, false), &Palette::dangerInk);
}

TEST_F(TransformsPageTests, aSampleErrorShowsUnderItsOwnSampleOnly)
{
    // Sample errors carry the index of their sample, and both here belong to sample 1. Where
    // several errors fit one field the earliest in the list wins, so sample 1 gives errors[0] and
    // the name gives errors[2], while sample 0 and the prompt have none.
    const std::vector<TransformError> errors {
        {TransformError::SampleTooShort {1}},
        {TransformError::SampleTooLong {1}},
        {TransformError::NameTaken {}},
        {TransformError::NameRequired {}},
    };
    EXPECT_FALSE(TransformsPageModel::sampleError(errors, 0));
    EXPECT_EQ(TransformsPageModel::sampleError(errors, 1), errors[0]);
    EXPECT_EQ(TransformsPageModel::nameError(errors), errors[2]);
    EXPECT_FALSE(TransformsPageModel::promptError(errors));
}

TEST_F(TransformsPageTests, recordingShowsPressKeysHidesTheRemoveButtonAndTellsTheApplication)
{
    load(1);
    std::vector<bool> told;
    // The callback is in place before recording starts, so the list catches both the start and the
    // end, in order.
    core().onRecordShortcut = [&](bool recording) { told.push_back(recording); };
    const auto shown = show();
    const CustomTransform first = core().profile()->transforms.front();
    // Works on a copy of the current set, binds the sample chord to the transform's id and hands
    // the set back. This comes before openEditor(), so the draft starts with that chord.
    ShortcutSet set = core().shortcuts();
    (void)set.setCustom(Samples::sampleChord(), first.id);
    core().setShortcuts(set);
    state().openEditor(first);
    settle();
    ShortcutBox* shortcut = screenAs<TransformEditorView>()->shortcutBox();
    EXPECT_NE(shortcut->removeButton(), nullptr);
    ASSERT_NE(page->screen()->findChild<AppButton*>("delete-transform"), nullptr);

    shortcut->box()->click();
    settle();
    // The click redraws the editor, so the shortcut box is looked up again before it is read.
    shortcut = screenAs<TransformEditorView>()->shortcutBox();
    EXPECT_TRUE(shortcut->recording());
    EXPECT_EQ(shortcut->removeButton(), nullptr);
    EXPECT_TRUE(texts().contains("Press keys…"));
    EXPECT_EQ(told, (std::vector<bool> {true}));

    // Focusing a text box ends the recording without a chord.
    box("prompt")->focusAt(0);
    settle();
    EXPECT_FALSE(state().recording());
    EXPECT_EQ(told, (std::vector<bool> {true, false}));
    // A recording that ends without keys must leave the chord the draft had before.
    EXPECT_EQ(state().draft().shortcut, Samples::sampleChord());
}

TEST_F(TransformsPageTests, typingKeepsTheFocusAndTheInsertionPointAcrossTheRedraw)
{
    load(1);
    const auto shown = show();
    state().openEditor(std::nullopt);
    settle();
    box("name")->focusAt(0);
    // Each key changes the draft and so asks for a redraw, which must not take the focus from the
    // box or move the caret.
    QTest::keyClicks(box("name")->editor(), "Tidy");
    settle();
    EXPECT_EQ(state().draft().name, "Tidy");
    ASSERT_TRUE(box("name")->hasTextFocus());
    // Four letters typed from position 0 leave the caret at 4. A box that was filled again without
    // restoring the caret could report another place.
    EXPECT_EQ(box("name")->cursorPosition(), 4);
    EXPECT_EQ(screenAs<TransformEditorView>()->header()->titleLabel()->text(), "Tidy");
}

TEST_F(TransformsPageTests, polishInstructionsAreLimitedToFiveAndFlagTooLongOnes)
{
    load(1);
    const auto shown = show();
    state().openPolish();
    for (int index = 0; index < 5; ++index)
        state().addInstruction();
    settle();
    auto groups = page->screen()->findChildren<TransformsGroup*>();
    // The instructions are the third group, index 2, and with five of them it offers no add
    // button.
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[2]->addButton(), nullptr);

    struct Case {
        std::string text;
        bool error;
    };
    // 401 letters without a space are a single word, far below 50, so this case is caught by
    // length and not by the word count. The same message is shown for both.
    const std::string longWords(401, 'x');
    for (const Case& each :
        {Case {words(50), false}, Case {words(51), true}, Case {longWords, true}, Case {"", false}}) {
        state().setInstruction(0, each.text);
        settle();
        EXPECT_EQ(box("instruction-0")->hasError(), each.error) << each.text.size();
        EXPECT_EQ(texts().contains("An instruction can be up to 50 words."), each.error) << each.text.size();
    }
    // Removing the fifth instruction, index 4, makes room again and the add button returns.
    state().removeInstruction(4);
    settle();
    EXPECT_NE(page->screen()->findChildren<TransformsGroup*>()[2]->addButton(), nullptr);
}

TEST(NaturalTextBox, followsTheDirectionOfItsTextAndDropsTheHaloOnError)
{
    auto* box = new NaturalTextBox({}, "أعطه اسمًا", 36, {1, 12});
    test::KitHost host(box, ThemeContext {}, QSize(400, 100));
    EXPECT_EQ(box->textDirection(), Qt::RightToLeft) << "an empty box reads as its placeholder";
    QString reported;
    QObject::connect(box, &NaturalTextBox::edited, box, [&](const QString& text) { reported = text; });
    box->focusAt(0);
    // One Latin letter is enough to turn the box to left-to-right, because from then on the text
    // decides and not the Arabic placeholder.
    QTest::keyClicks(box->editor(), "a");
    EXPECT_EQ(reported, "a");
    EXPECT_EQ(box->textDirection(), Qt::LeftToRight);

    // The ring is switched on first, so the checks below show that an error overrides it and not
    // merely that it was never there.
    box->setFocusedRing(true);
    EXPECT_TRUE(box->showsHalo());
    box->setHasError(true);
    EXPECT_FALSE(box->showsHalo());
    EXPECT_FALSE(box->showsFocusLook());

    // Text given by the owner is not reported back as an edit.
    reported.clear();
    // Setting the text from code stays silent, so an owner that writes back what it was told does
    // not start a loop. The direction still follows the new text.
    box->setText("غيره");
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(box->textDirection(), Qt::RightToLeft);
}

// The gap between lines holds in every paragraph, one typed after a return
// too, and giving paragraphs their gap is no edit of the owner's text.
TEST(NaturalTextBox, keepsTheLineGapInEveryParagraphWithoutReportingIt)
{
    auto* box = new NaturalTextBox("one", {}, 36, {1, 12});
    test::KitHost host(box, ThemeContext {}, QSize(400, 200));
    QStringList reported;
    QObject::connect(box, &NaturalTextBox::edited, box, [&](const QString& text) { reported.append(text); });
    // Position 3 is right after "one", so Return opens a second, empty paragraph for "two".
    box->focusAt(3);
    QTest::keyClick(box->editor(), Qt::Key_Return);
    QTest::keyClicks(box->editor(), "two");
    // Four key presses, four reports. Qt also announces a change when a paragraph's format is set,
    // and such a change must not show up here as an extra entry.
    EXPECT_EQ(reported, QStringList({"one\n", "one\nt", "one\ntw", "one\ntwo"}));

    QTextDocument* document = box->editor()->document();
    ASSERT_EQ(document->blockCount(), 2);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        EXPECT_EQ(block.blockFormat().lineHeightType(), QTextBlockFormat::LineDistanceHeight)
            << block.text().toStdString();
        EXPECT_EQ(block.blockFormat().lineHeight(), NaturalTextBox::lineGap) << block.text().toStdString();
    }
    // A cursor made from a block stands at its start, so the two rectangles mark the tops of the
    // two lines.
    QTextCursor first(document->findBlockByNumber(0));
    QTextCursor second(document->findBlockByNumber(1));
    const double apart = box->editor()->cursorRect(second).top() - box->editor()->cursorRect(first).top();
    // The paragraphs should be one line spacing plus the gap apart. The tolerance leaves room for
    // cursorRect() giving whole pixels while the font metrics are fractional.
    EXPECT_NEAR(apart, QFontMetricsF(box->editor()->font()).lineSpacing() + NaturalTextBox::lineGap, 1.5);

    // A new text from the owner is spaced as well.
    box->setText("a\nb\nc");
    // The last of the three new paragraphs is checked, one that did not exist before the call.
    EXPECT_EQ(document->lastBlock().blockFormat().lineHeight(), NaturalTextBox::lineGap);
    // Still the four typed edits: neither the new text nor its spacing is reported.
    EXPECT_EQ(reported.size(), 4);
}

} // namespace
} // namespace zorvi::app
