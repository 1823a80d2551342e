/*
 * Runs the sheet widget and the store's form against each other. host() opens a sheet in the store
 * and builds its view; the tests then type, click or edit the form directly and check that the
 * other side follows. Between them they cover when the primary button is held, which fields an
 * error marks, how an application and a website exclude each other, what a mode switch keeps, and
 * how the layout behaves in Arabic. Each test keeps the returned host in a local while it uses the
 * view.
 */
#include "Adapters/History/AppIcons.h"
#include "AppTestSupport/EventLoop.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/ChoiceDropdown.h"
#include "Kit/Controls/Segmented.h"
#include "Kit/Fields/NaturalTextField.h"
#include "Kit/Fields/QField.h"
#include "Kit/Fields/WebsiteField.h"
#include "Windows/SheetView.h"
#include "Windows/WindowsTestSupport.h"

#include <QKeyEvent>
#include <QTest>

namespace zorvi::app {
namespace {

class SheetViewTests : public test::WindowsFixture {
protected:
    // The sheet is opened in the store before the view is built, so the view starts from a store
    // that already has this sheet open. The language goes to the host's theme only; the store
    // keeps the English it was created with.
    std::unique_ptr<test::KitHost> host(SheetKind kind, Lang lang = Lang::en)
    {
        core().open(kind);
        sheet = new SheetView(*object, kind);
        return std::make_unique<test::KitHost>(sheet, ThemeContext {.lang = lang});
    }

    // Asks for both signs, since a held button is disabled and also drawn at 0.4 opacity.
    bool primaryEnabled() const
    {
        return sheet->primaryButton()->isEnabled() && sheet->primaryButton()->opacity() == 1.0;
    }

    // Points at the view made by the latest host() call; each further call replaces it.
    SheetView* sheet {nullptr};
};

TEST_F(SheetViewTests, theWebsiteSheetHoldsItsButtonWithoutAWebsiteOrWithAnError)
{
    const auto shown = host(AddWebsiteSheet {});
    EXPECT_FALSE(sheet->primaryButton()->isEnabled());
    EXPECT_DOUBLE_EQ(sheet->primaryButton()->opacity(), 0.4);
    // Blanks reach the form as typed but do not count as a website, so the button stays held.
    QTest::keyClicks(sheet->websiteField()->field(), QStringLiteral("   "));
    EXPECT_EQ(core().form().website, "   ");
    QTest::keyClick(sheet->websiteField()->field(), Qt::Key_Return);
    EXPECT_TRUE(service->calls.empty()) << "Return does nothing while the button is held";
    EXPECT_TRUE(core().sheet());

    // Any text that is not blank frees the button. That "two words" is no website comes out only
    // when the field is validated, and the resulting error holds the button again.
    core().editForm([](SheetForm& form) { form.website = "two words"; });
    EXPECT_TRUE(primaryEnabled());
    core().validateWebsiteField();
    EXPECT_FALSE(sheet->primaryButton()->isEnabled());
    EXPECT_TRUE(sheet->websiteField()->hasError());
    EXPECT_FALSE(sheet->websiteErrorLine()->isHidden());
    EXPECT_TRUE(sheet->errorRow()->isHidden()) << "the website sheet shows its error under the field only";

    QTest::keyClicks(sheet->websiteField()->field(), QStringLiteral("x"));
    EXPECT_EQ(core().form().error, std::nullopt) << "typing clears the error";
    EXPECT_TRUE(primaryEnabled());
}

// The installed applications are offered with their icons as those are
// found; choosing one is enough to add, and a typed website takes its place.
TEST_F(SheetViewTests, anInstalledApplicationIsChosenInsteadOfAWebsite)
{
    QImage green(8, 8, QImage::Format_ARGB32);
    green.fill(Qt::green);
    std::vector<std::string> askedFor;
    // The second callable runs the work it is handed on the spot, so the lookups follow the order
    // of the list and askedFor can be compared as a sequence.
    auto* icons = new AppIcons(
        [&](const std::string& appId) {
            askedFor.push_back(appId);
            return AppIcons::Answer {.image = appId == "org.example.Notes" ? std::optional(green) : std::nullopt};
        },
        [](std::function<void()> work) { work(); }, object.get());
    // Icons and applications are set before host() builds the sheet, because the sheet has a
    // picker only when there are applications to offer.
    object->setAppIcons(icons);
    object->setInstalledApps([] {
        return std::vector<InstalledApps::App> {{"org.example.Chat", "Chat"}, {"org.example.Notes", "Notes"}};
    });
    const auto shown = host(AddWebsiteSheet {});
    ChoiceDropdown* picker = sheet->appPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->titles(), QStringList({"Chat", "Notes"}));
    EXPECT_EQ(picker->selected(), -1);
    EXPECT_EQ(picker->text(), QStringLiteral("Choose an app")) << "what a screen reader reads";
    // Icons may arrive after the picker is up, hence the wait of up to two seconds. Notes is asked
    // for last, so once its icon is there the lookup for Chat has been made too.
    ASSERT_TRUE(test::waitUntil([&] { return !picker->icons()[1].isNull(); }, 2000));
    EXPECT_TRUE(picker->icons()[0].isNull()) << "an application without an icon has none";
    EXPECT_EQ(askedFor, (std::vector<std::string> {"org.example.Chat", "org.example.Notes"}));

    QTest::keyClicks(sheet->websiteField()->field(), QStringLiteral("example.com"));
    // Emitted by hand in place of opening the list. Index 1 follows the order of the titles, so it
    // stands for Notes, and the form receives the application's id rather than its title.
    Q_EMIT picker->chosen(1);
    EXPECT_EQ(core().form().app, "org.example.Notes");
    EXPECT_EQ(core().form().website, "") << "the application takes the typed website's place";
    EXPECT_EQ(picker->selected(), 1);
    EXPECT_EQ(picker->text(), QStringLiteral("Notes"));
    EXPECT_TRUE(primaryEnabled());

    // The exclusion works the other way as well: a single typed letter drops the application and
    // puts the picker back to no selection.
    QTest::keyClicks(sheet->websiteField()->field(), QStringLiteral("a"));
    EXPECT_EQ(core().form().app, "");
    EXPECT_EQ(picker->selected(), -1);
}

TEST_F(SheetViewTests, withNoInstalledApplicationsTheSheetOffersNone)
{
    const auto shown = host(AddWebsiteSheet {});
    // The fixture sets no applications of its own. The picker is then not made at all, rather than
    // shown empty.
    EXPECT_EQ(sheet->appPicker(), nullptr);
}

TEST_F(SheetViewTests, anErrorMarksEveryFieldAndShowsTheRowAboveTheButtons)
{
    const auto shown = host(AddSpellingSheet {});
    ASSERT_EQ(sheet->fields().size(), 2);
    // Nothing was typed, so both fields are empty and both get marked.
    core().submitSheet();
    EXPECT_EQ(core().form().error, "This can't be empty.");
    for (QField* field : sheet->fields())
        EXPECT_TRUE(field->hasError());
    EXPECT_FALSE(sheet->errorRow()->isHidden());
    // The field and the button are mapped into the sheet's coordinates, since y() alone is
    // relative to whatever widget holds them.
    EXPECT_GT(sheet->errorRow()->y(), sheet->fields().back()->mapTo(sheet, QPoint()).y());
    EXPECT_LT(sheet->errorRow()->y(), sheet->primaryButton()->mapTo(sheet, QPoint()).y());
    EXPECT_TRUE(primaryEnabled()) << "only the website sheet holds its button for an error";
}

// Only the field that is wrong turns red: the one left empty, not its twin.
TEST_F(SheetViewTests, anEmptySideOfACorrectionMarksThatSideAlone)
{
    const auto shown = host(AddDictionarySheet {});
    // This mode has two fields: index 0 is the form's from, index 1 its to.
    core().setFormMode(SheetForm::Mode::correct);
    ASSERT_EQ(sheet->fields().size(), 2);
    EXPECT_EQ(sheet->fields()[0]->field()->placeholderText(), QStringLiteral("الروئس"));
    EXPECT_EQ(sheet->fields()[1]->field()->placeholderText(), QStringLiteral("ROAS"));
    // Blanks count as empty, so the last case marks both sides. The cases run on one sheet, so a
    // mark must also go away again: the first marks only the second field, and the next expects
    // that field clear and the first one marked.
    const struct {
        const char* from;
        const char* to;
        bool fromMarked;
        bool toMarked;
    } cases[] = {{"الروئس", "", false, true}, {"", "ROAS", true, false}, {" ", "  ", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " → " + c.to);
        core().editForm([&c](SheetForm& form) {
            form.from = c.from;
            form.to = c.to;
        });
        core().submitSheet();
        EXPECT_EQ(core().form().error, "This can't be empty.");
        EXPECT_EQ(sheet->fields()[0]->hasError(), c.fromMarked);
        EXPECT_EQ(sheet->fields()[1]->hasError(), c.toMarked);
    }
    EXPECT_TRUE(service->calls.empty());
}

TEST_F(SheetViewTests, switchingTheModeSwapsTheFieldsKeepsTheTextsAndClearsTheError)
{
    const auto shown = host(AddDictionarySheet {});
    ASSERT_EQ(sheet->fields().size(), 1);
    QTest::keyClicks(sheet->fields()[0]->field(), QStringLiteral("ROAS"));
    // Written into the form while the sheet shows only the term field, so this text can appear
    // only once the mode has changed.
    core().editForm([](SheetForm& form) { form.from = "teh"; });
    core().submitSheet();
    // Puts an error in place for the switch to clear.
    core().setFormError("Something");
    QTest::mouseClick(sheet->modePicker(), Qt::LeftButton, {}, sheet->modePicker()->segmentRect(1).center().toPoint());
    QApplication::processEvents();
    EXPECT_EQ(core().form().mode, SheetForm::Mode::correct);
    EXPECT_EQ(core().form().error, std::nullopt);
    // The fields are read afresh after each switch, because the switch replaces them.
    ASSERT_EQ(sheet->fields().size(), 2);
    EXPECT_EQ(sheet->fields()[0]->field()->text(), QStringLiteral("teh"));
    // The term has no field in this mode; the form alone carries it until the first segment is
    // chosen again.
    EXPECT_EQ(core().form().term, "ROAS");
    QTest::mouseClick(sheet->modePicker(), Qt::LeftButton, {}, sheet->modePicker()->segmentRect(0).center().toPoint());
    QApplication::processEvents();
    ASSERT_EQ(sheet->fields().size(), 1);
    EXPECT_EQ(sheet->fields()[0]->field()->text(), QStringLiteral("ROAS"));
}

TEST_F(SheetViewTests, returnTwiceWhileTheAddIsOnItsWaySendsItOnce)
{
    // The load is answered and off the list, so the one call counted below is the add.
    loadProfile();
    const auto shown = host(AddDictionarySheet {});
    QTest::keyClicks(sheet->fields()[0]->field(), QStringLiteral("Zorvi"));
    QTest::keyClick(sheet->fields()[0]->field(), Qt::Key_Return);
    // The first add has no answer yet, so this Return meets a held button and sends nothing.
    QTest::keyClick(sheet->fields()[0]->field(), Qt::Key_Return);
    ASSERT_EQ(service->calls.size(), 1U);
    EXPECT_FALSE(sheet->primaryButton()->isEnabled());
    // The sheet stays open until the service answers; the answer is what closes it.
    service->answer(test::profileAt(6));
    EXPECT_EQ(core().sheet(), std::nullopt);
}

TEST_F(SheetViewTests, escapeClosesEverySheetWithoutSavingAndKeepsTheTypedValues)
{
    DictionaryEntry entry;
    entry.id = "w-1";
    entry.term = "ROAS";
    Replacement correction;
    correction.id = "r-1";
    for (const SheetKind& kind : std::vector<SheetKind> {EditWordSheet {entry}, EditReplacementSheet {correction},
             AddDictionarySheet {}, AddSpellingSheet {}, AddWebsiteSheet {}}) {
        // All kinds run through the same store, each pass opening its sheet after the one before
        // was closed.
        const auto shown = host(kind);
        core().editForm([](SheetForm& form) {
            form.term = "typed";
            form.website = "example.com";
        });
        // Pressed in the field that has the focus: the field passes Escape on to the sheet.
        QWidget* focused = sheet->fields().isEmpty() ? static_cast<QWidget*>(sheet->websiteField()->field())
                                                     : sheet->fields().front()->field();
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_EQ(core().sheet(), std::nullopt);
        // Escape closes the sheet but leaves the form's contents alone.
        EXPECT_EQ(core().form().term, "typed");
        EXPECT_TRUE(service->calls.empty());
    }
}

// The website box lines up with the dropdown under it; only its focus ring
// reaches beyond it.
TEST_F(SheetViewTests, theWebsiteBoxLinesUpWithTheDropdown)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        const auto shown = host(AddWebsiteSheet {}, lang);
        // No applications are set here, so there is no application picker, and the search by type
        // finds the sheet's other dropdown.
        const auto* dropdown = sheet->findChild<ChoiceDropdown*>();
        ASSERT_NE(dropdown, nullptr);
        // The widget includes room for the focus ring at both sides. Taking ringReach off left and
        // right leaves the visible box, which is what has to line up.
        const QRect box = QRect(sheet->websiteField()->mapTo(sheet, QPoint()), sheet->websiteField()->size())
                              .adjusted(WebsiteField::ringReach, 0, -WebsiteField::ringReach, 0);
        const QRect below(dropdown->mapTo(sheet, QPoint()), dropdown->size());
        EXPECT_EQ(box.left(), below.left()) << (lang == Lang::ar ? "ar" : "en");
        EXPECT_EQ(box.right(), below.right()) << (lang == Lang::ar ? "ar" : "en");
    }
}

TEST_F(SheetViewTests, inArabicTheWebsiteFieldStillReadsLeftToRight)
{
    const auto shown = host(AddWebsiteSheet {}, Lang::ar);
    EXPECT_EQ(sheet->websiteField()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(sheet->websiteField()->field()->contentDirection(), Qt::LeftToRight);
    // Shows that Arabic did take effect on the sheet, so the field's direction above is its own
    // and not a mirror that failed to happen.
    EXPECT_EQ(sheet->layoutDirection(), Qt::RightToLeft);
}

} // namespace
} // namespace zorvi::app
