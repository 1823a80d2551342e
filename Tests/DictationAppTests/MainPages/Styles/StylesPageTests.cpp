/*
 * Drives the styles page over a fake profile service and checks what the page draws and which
 * settings patches it sends. A test opens the page on a sample profile, acts on a widget or menu,
 * lets the event loop turn with settle() and reads the page again. The page rebuilds its widgets
 * on that turn, so cards, labels and the wizard are fetched anew through the page instead of being
 * kept. patches() is recomputed from the recorded service calls, so its size counts the saves sent
 * so far. Further tests cover the e-mail sign-off, application names from desktop entries, and the
 * wizard, which replaces the page template while it runs.
 */
#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/ChoiceRadio.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Controls/Segmented.h"
#include "Kit/Fields/NaturalTextField.h"
#include "Kit/PageKit/PageTabRow.h"
#include "Kit/PageKit/PageTemplate.h"
#include "Kit/Status/FilledTag.h"
#include "Kit/Status/TeachingBanner.h"
#include "Kit/Text/TextLabel.h"
#include "MainPages/Styles/AppsLine.h"
#include "MainPages/Styles/CleanupCard.h"
#include "MainPages/Styles/SignOffSection.h"
#include "MainPages/Styles/StyleWizardView.h"
#include "MainPages/Styles/StylesTestSupport.h"
#include "MainPages/Styles/ToneCard.h"
#include "MainPages/Styles/ToneSampleView.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace zorvi::app {
namespace {

using test::qs;

// Deletes the menu it is given, so pass one just obtained from menuFor() and do not touch it
// afterwards. Separators become a dash instead of being dropped, which keeps an index in this list
// equal to the index in the menu's actions.
QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    delete menu;
    return texts;
}

// The text belongs to a FilledTag inside the chip, not to the button itself, so every chip passed
// in must hold such a child.
QString chipText(QAbstractButton* chip)
{
    return chip->findChild<FilledTag*>()->text();
}

// Adds nothing to the shared fixture; it gives these tests their own suite name.
class StylesPageTests : public test::StylesFixture { };

TEST_F(StylesPageTests, ATonesCardIsSelectedOnlyForTheCategorysToneAndAClickSavesTheNewOne)
{
    open({.tones = true}, StyleCategory::work);
    ASSERT_FALSE(page->toneCards().isEmpty());
    // The expected state comes from each card's own sample, so the check does not depend on the
    // order of the cards: the work category's stored tone is excited, and a card with another tone
    // must stay unselected.
    for (ToneCard* card : page->toneCards())
        EXPECT_EQ(card->selected(), card->sample().tone == Tone::excited) << card->text().toStdString();

    // The card to click must carry a tone other than the stored one, or the click would not be a
    // change to save.
    ToneCard* formal = page->toneCards().front();
    ASSERT_EQ(formal->sample().tone, Tone::formal);
    // The click lands near the card's corner, not its middle, so the card's whole surface has to
    // react.
    QTest::mouseClick(formal, Qt::LeftButton, {}, QPoint(3, 3));
    settle();
    ASSERT_EQ(patches().size(), 1U);
    EXPECT_EQ(patches()[0].at("tones").at("work"), "formal");
    // The cards are asked for again because settle() may have deleted the one that was clicked.
    EXPECT_TRUE(page->toneCards().front()->selected()) << "the pending choice shows at once";
    EXPECT_EQ(page->toneCards().front()->radio()->selected(), true);
}

TEST_F(StylesPageTests, WithoutTonesNoCardIsSelected)
{
    // The page leaves the tone open when none is stored, unlike the wizard, which shows the formal
    // card as chosen in the same situation.
    open({.tones = false}, StyleCategory::personal, true);
    for (ToneCard* card : page->toneCards())
        EXPECT_FALSE(card->selected());
}

TEST_F(StylesPageTests, WithNoProfileThePageDrawsTheDefaults)
{
    // Built by hand because open() would load the sample profile first. The model comes before the
    // page, which takes it by reference, and the host comes last because it shows the page.
    model = std::make_unique<StylesPageModel>(*object, StylesPageModel::AppNames {});
    page = new StylesPage(*model);
    host = std::make_unique<test::KitHost>(page, ThemeContext {}, QSize(1000, 1400));
    ASSERT_EQ(page->cleanupCards().size(), 3);
    // The three cards run none, light, medium, so index 1 is the level used when no profile says
    // otherwise.
    EXPECT_TRUE(page->cleanupCards()[1]->selected()) << "light";
    EXPECT_NE(page->appsLine()->noneLabel(), nullptr);
    EXPECT_NE(page->banner(), nullptr);
}

TEST_F(StylesPageTests, TheLastChipAloneGoesWithoutASeparator)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        open({.tones = true}, StyleCategory::personal, false, std::nullopt, lang);
        const QList<QAbstractButton*>& chips = page->appsLine()->chips();
        ASSERT_GE(chips.size(), 2);
        // Arabic has its own comma, U+060C, so the expected separator follows the interface
        // language.
        const QString comma = lang == Lang::ar ? QStringLiteral(u"\u060C") : QStringLiteral(",");
        for (int index = 0; index < chips.size(); ++index) {
            const QString text = chipText(chips[index]);
            // U+2068 opens a first strong isolate, which keeps a name's own direction from
            // disturbing the text around it, such as a Latin name in an Arabic line.
            EXPECT_TRUE(text.startsWith(QChar(0x2068)));
            // With three chips, indexes 0 and 1 must end with the comma, since 1 and 2 are below
            // 3, and index 2 must not, since 3 is not below 3.
            EXPECT_EQ(text.endsWith(comma), index + 1 < chips.size()) << text.toStdString();
            // The gap between chips must not come from a trailing space in the text.
            EXPECT_FALSE(text.endsWith(comma + QChar(u' ')));
        }
        EXPECT_EQ(page->appsLine()->noneLabel(), nullptr);
    }
}

TEST_F(StylesPageTests, AChipsMenuMovesToTheOtherThreeAndOnlyTheUsersWebsiteCanBeRemoved)
{
    open({.tones = true}, StyleCategory::personal);
    AppsLine* line = page->appsLine();
    int website = -1;
    for (int index = 0; index < line->chips().size(); ++index) {
        // menuTexts() deletes this menu, which is why the website's menu is requested again after
        // the loop.
        const QStringList texts = menuTexts(line->menuFor(index));
        ASSERT_GE(texts.size(), 4);
        // Entry 0 heads the list and the next three are the targets. The open tab's own category
        // is not offered.
        EXPECT_EQ(texts.mid(0, 4), (QStringList {qs("Move to"), qs("Work messages"), qs("Email"), qs("Other")}));
        if (chipText(line->chips()[index]).contains(qs(Samples::SampleNames::website))) {
            website = index;
            EXPECT_EQ(texts.mid(4), (QStringList {qs("—"), qs("Remove")}));
        } else {
            EXPECT_EQ(texts.size(), 4) << "a catalogue's application has no Remove";
        }
    }
    // Stops here if the website was not among the chips, since -1 is no index to ask a menu for.
    ASSERT_NE(website, -1);

    QMenu* menu = line->menuFor(website);
    // The loop above has shown that Remove is the last entry of this chip's menu.
    menu->actions().back()->trigger();
    delete menu;
    ASSERT_EQ(patches().size(), 1U);
    // Removal is saved as a set of overrides that no longer holds the website's key. Websites are
    // stored under a "site:" prefix, applications under "app:".
    EXPECT_FALSE(patches()[0].at("categoryOverrides").contains("site:" + std::string(Samples::SampleNames::website)));
}

TEST_F(StylesPageTests, AMovedApplicationShowsHighlightedOnItsNewTabUntilTheHighlightEnds)
{
    open({.tones = true}, StyleCategory::personal);
    QMenu* menu = page->appsLine()->menuFor(0);
    // The text is copied before the move, because the chip itself may be gone once the page is
    // rebuilt.
    const QString moved = chipText(page->appsLine()->chips()[0]);
    // Index 0 is the "Move to" entry, so 1 is the first real target.
    menu->actions()[1]->trigger(); // Work messages
    delete menu;
    settle();
    EXPECT_EQ(core().styleTab(), StyleCategory::work);
    EXPECT_EQ(page->pageTemplate()->tabRow()->tabs().selected, 1);
    // Reads the model's rows, not the widgets, so it tells which applications the state marks as
    // highlighted at the moment of each call.
    const auto highlighted = [this] {
        QStringList names;
        for (const StylesPageModel::AppRow& row : model->state().apps)
            if (row.highlighted)
                names.append(qs(row.chip));
        return names;
    };
    const QStringList shown = highlighted();
    ASSERT_EQ(shown.size(), 1);
    // The first of several chips ends with a comma, and the moved application may stand last on
    // its new tab, without one. Dropping the final character compares only the part both texts
    // share.
    EXPECT_TRUE(shown[0].startsWith(moved.chopped(1))) << shown[0].toStdString();

    // Time moves only by changing the test's clock. The store then needs a tick to notice that the
    // highlight has run out, and the page a turn to show it.
    clock += SettingsStore::highlightDuration;
    core().tick();
    settle();
    EXPECT_TRUE(highlighted().isEmpty());
}

TEST_F(StylesPageTests, ACategoryWithoutApplicationsSaysSoBeforeTheAddLink)
{
    open({.tones = true}, StyleCategory::other);
    // Every other target moves away, leaving the category empty.
    while (!page->appsLine()->chips().isEmpty()) {
        // Chip 0 is taken on each pass because the list gets one shorter every time, until the
        // loop ends on an empty one.
        QMenu* menu = page->appsLine()->menuFor(0);
        menu->actions()[1]->trigger();
        delete menu;
        // A move also switches to the target's tab. Without going back, the next pass would empty
        // that category instead of this one.
        core().setStyleTab(StyleCategory::other);
        settle();
    }
    ASSERT_NE(page->appsLine()->noneLabel(), nullptr);
    EXPECT_EQ(page->appsLine()->noneLabel()->text(), qs("None yet"));
    QTest::mouseClick(page->appsLine()->addLink(), Qt::LeftButton);
    ASSERT_TRUE(core().sheet().has_value());
    // The add form starts with the category of the tab it was opened from.
    EXPECT_EQ(core().form().websiteCategory, StyleCategory::other);
}

TEST_F(StylesPageTests, ClosingTheBannerHidesItForGoodAndStartNowOpensTheWizard)
{
    // The third argument asks for the banner, which has to be there before it can be closed.
    open({.tones = false}, StyleCategory::personal, true);
    ASSERT_NE(page->banner(), nullptr);
    page->banner()->closeButton()->click();
    settle();
    EXPECT_EQ(page->banner(), nullptr);
    EXPECT_TRUE(core().banners().isClosed(MainPage::style));

    // Opening again sets the store up with the banner showing, so this half does not depend on the
    // closing above.
    open({.tones = false}, StyleCategory::personal, true);
    page->banner()->actionButton()->click();
    settle();
    ASSERT_NE(page->wizard(), nullptr);
    // The wizard takes the place of the page template, so only one of the two exists at a time.
    // The store's current page stays the same.
    EXPECT_EQ(page->pageTemplate(), nullptr);
    EXPECT_EQ(page->wizard()->litBars(), 1);
    EXPECT_EQ(core().page(), MainPage::style);
}

TEST_F(StylesPageTests, CleanupCardsCarryTheDefaultTagOnLightAloneAndSaveTheirLevel)
{
    // The stored level differs from the default on purpose: the tag must stay on light while the
    // selection sits on medium.
    open({.tones = true, .cleanup = "medium"}, StyleCategory::work);
    const QList<CleanupCard*>& cards = page->cleanupCards();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0]->defaultTag(), nullptr);
    EXPECT_NE(cards[1]->defaultTag(), nullptr);
    EXPECT_EQ(cards[2]->defaultTag(), nullptr);
    EXPECT_TRUE(cards[2]->selected());
    EXPECT_EQ(cards[0]->sampleLine()->layoutDirection(), Qt::RightToLeft) << "the Arabic sample reads from the right";
    // Four pixels in from the far corner, so the click shows that the card reacts right up to its
    // edge.
    QTest::mouseClick(cards[0], Qt::LeftButton, {}, QPoint(cards[0]->width() - 4, cards[0]->height() - 4));
    settle();
    ASSERT_EQ(patches().size(), 1U);
    EXPECT_EQ(patches()[0].at("cleanupLevel"), "none");
    EXPECT_TRUE(page->cleanupCards()[0]->selected());
}

TEST_F(StylesPageTests, TheEnglishCaptionShowsOnlyInTheEnglishInterface)
{
    open({.tones = true}, StyleCategory::personal);
    EXPECT_NE(page->toneCards().front()->caption(), nullptr);
    // In Arabic the caption is not created at all, so the accessor gives null, not a hidden label.
    open({.tones = true}, StyleCategory::personal, false, std::nullopt, Lang::ar);
    EXPECT_EQ(page->toneCards().front()->caption(), nullptr);
}

TEST_F(StylesPageTests, ATabPressShowsThatCategoryAndOnlyEmailHasTheSignOff)
{
    open({.tones = true}, StyleCategory::personal);
    EXPECT_EQ(page->signOff(), nullptr);
    PageTabRow* tabs = page->pageTemplate()->tabRow();
    // The tab row is one widget that knows the area of each tab, so the click aims at the middle
    // of that area. The order is personal, work, email, which makes e-mail index 2.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center().toPoint());
    settle();
    EXPECT_EQ(core().styleTab(), StyleCategory::email);
    ASSERT_NE(page->signOff(), nullptr);
    // The samples change their shape with the category, so the cards must have been rebuilt for
    // e-mail and not just relabelled.
    EXPECT_EQ(page->toneCards().front()->picture()->shape(), ToneSamples::Shape::emailCard);
}

// --- The e-mail sign-off ---

TEST_F(StylesPageTests, ChoosingSnippetSavesTheFirstSnippetAndTheMenuMarksIt)
{
    // Here the profile signs off with a name, so the switch starts on segment 0, Name; segment 1
    // is Snippet.
    open({.tones = true}, StyleCategory::email);
    SignOffSection* signOff = page->signOff();
    ASSERT_NE(signOff->modeSwitch(), nullptr);
    ASSERT_NE(signOff->nameField(), nullptr);
    EXPECT_EQ(signOff->nameField()->text(), qs(Samples::SampleNames::firstName));

    // The signal is emitted directly, so the test depends on the segment's meaning and not on
    // where it is drawn. Pressing the active segment must not send a patch.
    Q_EMIT signOff->modeSwitch()->segmentClicked(0);
    EXPECT_TRUE(patches().empty()) << "Name while on Name saves nothing";
    Q_EMIT signOff->modeSwitch()->segmentClicked(1);
    ASSERT_EQ(patches().size(), 1U);
    // No snippet had been picked before, so the first one in the profile is taken and its id is
    // what gets saved.
    EXPECT_EQ(patches()[0].at("styles").at("signOff").at("snippetId"), "s1");
}

TEST_F(StylesPageTests, TheSnippetMenuShowsTheCurrentCueQuotedAndSwitchingBackSavesTheName)
{
    open({.tones = true, .snippetSignOff = true}, StyleCategory::email);
    SignOffSection* signOff = page->signOff();
    ASSERT_NE(signOff->snippetButton(), nullptr);
    EXPECT_EQ(signOff->nameField(), nullptr);
    EXPECT_EQ(signOff->modeSwitch()->selected(), 1);
    // The cue stands in curly quotes between U+2068 and U+2069, which open and close an isolate,
    // so cue and quotes keep their direction in either interface language.
    EXPECT_EQ(signOff->snippetButton()->text(), QStringLiteral(u"\u2068\u201Cmy signature\u201D\u2069"));
    QMenu* menu = signOff->snippetMenu();
    ASSERT_EQ(menu->actions().size(), 4);
    // The third entry is the stored snippet and carries the check mark. Picking the second one
    // saves "s2", as the ids count from 1.
    EXPECT_TRUE(menu->actions()[2]->isChecked());
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    menu->actions()[1]->trigger();
    delete menu;
    ASSERT_EQ(patches().size(), 1U);
    EXPECT_EQ(patches()[0].at("styles").at("signOff").at("snippetId"), "s2");

    // Pressing the active segment again must leave the count at one.
    Q_EMIT signOff->modeSwitch()->segmentClicked(1);
    EXPECT_EQ(patches().size(), 1U) << "Snippet while on Snippet saves nothing";
    // The draft is set in the store, since the name field does not exist while the sign-off is a
    // snippet. The save trims it, so the spaces on both sides do not reach the patch.
    core().setSignOffNameDraft("  Karim  ");
    Q_EMIT signOff->modeSwitch()->segmentClicked(0);
    ASSERT_EQ(patches().size(), 2U);
    EXPECT_EQ(patches()[1].at("styles").at("signOff").at("name"), "Karim");
}

TEST_F(StylesPageTests, TypingSavesNothingUntilEditingEndsAndBlankChangesNothing)
{
    open({.tones = true}, StyleCategory::email);
    activate();
    NaturalTextField* field = page->signOff()->nameField();
    field->setFocus();
    // The caret goes to the end first, so the space is added after the name.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, QStringLiteral(" "));
    // The draft follows every key as typed, trailing space included. Trimming and comparing wait
    // until editing ends.
    EXPECT_EQ(core().signOffNameDraft(), std::string(Samples::SampleNames::firstName) + " ");
    EXPECT_TRUE(patches().empty());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(patches().empty()) << "only spaces added: the trimmed name is unchanged";
    // Typing on after Return is a new edit, which Return ends again.
    field->selectAll();
    // Everything is selected, so one Backspace empties the field.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(patches().size(), 1U);
    // An empty name is left out of the patch, not sent as an empty string.
    EXPECT_FALSE(patches()[0].at("styles").at("signOff").contains("name")) << "a cleared field removes the name";
}

TEST_F(StylesPageTests, WithoutSnippetsThereIsNoSwitch)
{
    // Set up by hand because open() offers no way to take the snippets out of the sample. The
    // profile has to be in the store before the model and page are built over it.
    ProfileView profile = Samples::stylesProfile(Lang::en);
    profile.snippets.clear();
    Samples::stylesSetup(core(), profile, StyleCategory::email, false, std::nullopt);
    model = std::make_unique<StylesPageModel>(*object, StylesPageModel::AppNames {});
    page = new StylesPage(*model);
    host = std::make_unique<test::KitHost>(page, ThemeContext {}, QSize(1000, 1400));
    EXPECT_EQ(page->signOff()->modeSwitch(), nullptr);
    EXPECT_NE(page->signOff()->nameField(), nullptr);
}

TEST_F(StylesPageTests, AnApplicationTheUserPlacedIsNamedByItsDesktopEntry)
{
    names["org.gnome.TextEditor"] = "Text Editor";
    ProfileView profile = Samples::stylesProfile(Lang::en);
    // An override for an application uses the key "app:" followed by its id. One of these ids is
    // in the names map and the other is not, which covers both outcomes of the lookup.
    profile.settings.categoryOverrides["app:org.gnome.TextEditor"] = "other";
    profile.settings.categoryOverrides["app:not.installed"] = "other";
    Samples::stylesSetup(core(), profile, StyleCategory::other, false, std::nullopt);
    // The lookup reads the fixture's map when called. An empty result means there is no entry, and
    // the model then shows the id.
    model = std::make_unique<StylesPageModel>(*object, [this](const std::string& appId) {
        const auto found = names.find(appId);
        return found == names.end() ? std::nullopt : std::optional(found->second);
    });
    QStringList chips;
    // Compares the plain name, because the chip text also carries isolates and separators.
    for (const StylesPageModel::AppRow& row : model->state().apps)
        chips.append(qs(row.app.name));
    EXPECT_TRUE(chips.contains(qs("Text Editor")));
    EXPECT_TRUE(chips.contains(qs("not.installed"))) << "without an entry the id stands";
}

TEST(StylesPageModelNames, TheDesktopEntryGivesTheNameAndIsReadOncePerId)
{
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("applications")));
    const QString entry = home.filePath(QStringLiteral("applications/org.example.Notes.desktop"));
    // Each call replaces the whole file, and the file is closed when the lambda returns, so a
    // lookup that follows sees the full contents. A failed ASSERT leaves only the lambda, not the
    // test.
    const auto write = [&entry](const QByteArray& contents) {
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    };
    // The translated Name[ar] comes before the plain Name, so taking the first line that begins
    // with "Name" would give the wrong answer.
    write("[Desktop Entry]\nType=Application\nName[ar]=ملاحظات\nName=Example Notes\nExec=notes\n");
    const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
    // The variable points at the temporary directory only while desktopNames() runs and is
    // restored before the first lookup. The returned function must therefore have taken its
    // directories when it was made.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const StylesPageModel::AppNames names = StylesPageModel::desktopNames();
    qputenv("XDG_DATA_HOME", savedHome);
    EXPECT_EQ(names("org.example.Notes"), "Example Notes");
    EXPECT_EQ(names("org.example.Missing"), std::nullopt);
    // The file now says something else, yet the answer must stay, since the first result for an id
    // is kept.
    write("[Desktop Entry]\nName=Renamed\n");
    EXPECT_EQ(names("org.example.Notes"), "Example Notes") << "an id is read once";
}

// --- The wizard ---

TEST_F(StylesPageTests, TheWizardLightsABarPerStepAndOnlyNextMovesOn)
{
    // A default StyleWizard starts at the introduction, which lights the first bar, has nothing to
    // go back to and asks no question.
    open({.tones = false}, StyleCategory::personal, true, StyleWizard {});
    StyleWizardView* wizard = page->wizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->litBars(), 1);
    EXPECT_FALSE(wizard->backButton()->isEnabled());
    EXPECT_EQ(wizard->nextButton()->text(), qs("Let's go"));
    EXPECT_EQ(wizard->question(), nullptr);

    wizard->nextButton()->click();
    settle();
    // Each step is drawn as a new view, so the old pointer must not be used after settle().
    wizard = page->wizard();
    EXPECT_EQ(wizard->litBars(), 2);
    EXPECT_TRUE(wizard->backButton()->isEnabled());
    ASSERT_FALSE(wizard->toneCards().isEmpty());
    // Without a tone the formal card is shown chosen.
    EXPECT_TRUE(wizard->toneCards().front()->selected());
    EXPECT_EQ(wizard->toneCards().front()->sample().tone, Tone::formal);

    // A card saves its tone for the step's category at once, but the step changes only through the
    // buttons.
    QTest::mouseClick(wizard->toneCards()[1], Qt::LeftButton, {}, QPoint(3, 3));
    settle();
    EXPECT_EQ(core().wizard()->step, StyleWizard::Step::personal) << "a card does not move on";
    EXPECT_TRUE(page->wizard()->toneCards()[1]->selected());
    ASSERT_EQ(patches().size(), 1U);
    EXPECT_EQ(patches()[0].at("tones").at("personal"), toRaw(page->wizard()->toneCards()[1]->sample().tone));

    page->wizard()->backButton()->click();
    settle();
    EXPECT_EQ(page->wizard()->litBars(), 1);
}

TEST_F(StylesPageTests, ReturnPressesTheMainButtonAndDoneClosesTheWizard)
{
    // The introduction is step one and e-mail step four, so one Return lights the fifth bar, the
    // last, where the button reads Done.
    open({.tones = true}, StyleCategory::personal, true, StyleWizard {StyleWizard::Step::email});
    activate();
    EXPECT_EQ(page->wizard()->nextButton()->text(), qs("Next"));
    // The key goes to the wizard itself, not to a button, so the view must pass Return on to its
    // main button.
    QTest::keyClick(page->wizard(), Qt::Key_Return);
    settle();
    EXPECT_EQ(page->wizard()->litBars(), 5);
    EXPECT_EQ(page->wizard()->nextButton()->text(), qs("Done"));
    QTest::keyClick(page->wizard(), Qt::Key_Return);
    settle();
    EXPECT_EQ(page->wizard(), nullptr);
    EXPECT_NE(page->pageTemplate(), nullptr) << "the page comes back";
    EXPECT_FALSE(core().wizard().has_value());
}

TEST_F(StylesPageTests, SkipOnTheIntroductionGivesFormalToEveryCategoryWithoutATone)
{
    open({.tones = false}, StyleCategory::personal, true, StyleWizard {});
    page->wizard()->skipButton()->click();
    settle();
    EXPECT_EQ(page->wizard(), nullptr);
    // All four categories travel in a single patch, so there are no half-filled states between
    // separate saves.
    ASSERT_EQ(patches().size(), 1U);
    const Json::object_t expected {
        {"personal", "formal"}, {"work", "formal"}, {"email", "formal"}, {"other", "formal"}};
    // The whole object is compared, so a missing or an extra category would fail as well.
    EXPECT_EQ(patches()[0].at("tones"), Json(expected));
}

TEST_F(StylesPageTests, TheArabicWizardPointsBackToTheRight)
{
    open({.tones = true}, StyleCategory::personal, true, StyleWizard {StyleWizard::Step::work}, Lang::ar);
    EXPECT_EQ(page->wizard()->backButton()->text(), qs("رجوع"));
    EXPECT_EQ(page->wizard()->question()->text(), qs("كيف تكتب في العمل؟"));
    // The chevron is chosen by the language, pointing back in the reading direction.
    EXPECT_EQ(page->wizard()->backButton()->symbol(), "chevron.right");
    // The same step in English, to show that the arrow turns with the language.
    open({.tones = true}, StyleCategory::personal, true, StyleWizard {StyleWizard::Step::work});
    EXPECT_EQ(page->wizard()->backButton()->symbol(), "chevron.left");
}

} // namespace
} // namespace zorvi::app
