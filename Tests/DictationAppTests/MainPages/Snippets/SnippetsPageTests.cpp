/*
 * Runs the snippets page against a test service and test timers, from the list and its rows to the
 * editor, its autosave, the import preview and the link field. install() loads a profile and
 * answers the request with the given snippets. model() makes the page's model on first use, and
 * showPage() hosts a page on it, so state set on the model before or after showing reaches the
 * widgets. Changes arrive through the event loop, so processEvents() runs before widgets are read.
 * Saving is driven by hand: advance the timers past the autosave delay, then let the service
 * answer or fail.
 */
#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Fields/NaturalTextField.h"
#include "Kit/Fields/QField.h"
#include "Kit/Status/ImportPreviewView.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "MainPages/Snippets/RichTextEditor.h"
#include "MainPages/Snippets/SnippetEditorView.h"
#include "MainPages/Snippets/SnippetRow.h"
#include "MainPages/Snippets/SnippetsPage.h"
#include "Models/SnippetsPageModel.h"
#include "SnippetEditor/SnippetEditorState.h"
#include "Support/Bytes.h"
#include "Windows/WindowsTestSupport.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTextCursor>

namespace zorvi::test {
namespace {

using Shown = app::SnippetsPageModel::Shown;

// The imported flag is what gives a row its badge. Fields not named here keep their defaults.
Snippet snippet(std::string id, std::string cue, std::string text, bool imported = false)
{
    Snippet made;
    made.id = std::move(id);
    made.cue = std::move(cue);
    made.text = std::move(text);
    made.imported = imported;
    return made;
}

class SnippetsPageTest : public WindowsFixture {
protected:
    // load() comes first so that there is a request for the service to answer. The events are then
    // processed so a page already shown takes in the new list.
    void install(std::vector<Snippet> snippets)
    {
        ProfileView profile = profileAt(5);
        profile.snippets = std::move(snippets);
        core().load();
        service->answer(profile);
        QApplication::processEvents();
    }

    // Made on first use and kept for the whole test, so pages shown one after another share its
    // state. The callback returns nothing, and the tests start imports through core() instead.
    app::SnippetsPageModel& model()
    {
        if (!m_model)
            m_model = std::make_unique<app::SnippetsPageModel>(*object, [](ImportKind, Lang) { return std::nullopt; });
        return *m_model;
    }

    // page points at the latest page made, so a test that shows several must keep the current host
    // alive while it uses page.
    std::unique_ptr<KitHost> showPage(Lang lang = Lang::en)
    {
        page = new app::SnippetsPage(model());
        auto host = std::make_unique<KitHost>(page, app::ThemeContext {.lang = lang}, QSize(1000, 1200));
        QApplication::processEvents();
        return host;
    }

    // A new snippet's editor on the page, in the active window, where the focus moves.
    std::unique_ptr<KitHost> showNewSnippetInActiveWindow()
    {
        install({});
        model().newSnippet();
        auto host = showPage();
        // Qt gives hasFocus() and focusWidget() their answers from the active window, so focus
        // checks need the window activated first.
        host->root().activateWindow();
        QApplication::setActiveWindow(&host->root());
        return host;
    }

    // Events are processed after the click because it can swap what the page shows, such as the
    // list for the editor.
    static void click(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QApplication::processEvents();
    }

    // Asked from the page each time, since the view is absent while the list is shown. Tests
    // assert that it is there before using it.
    app::SnippetEditorView* editorView() const { return page->editorView(); }

    app::SnippetsPage* page {nullptr};

private:
    std::unique_ptr<app::SnippetsPageModel> m_model;
};

TEST_F(SnippetsPageTest, WithoutSnippetsTheEmptyStateStandsAloneAndOneSnippetBringsTheExample)
{
    // The page is shown before any profile has arrived, so the empty state must cover that case
    // too.
    auto host = showPage();
    EXPECT_NE(page->emptyState(), nullptr) << "no profile yet";
    EXPECT_EQ(page->exampleCard(), nullptr);

    install({snippet("s1", "sig", "Best,\nSara", true)});
    QApplication::processEvents();
    EXPECT_EQ(page->emptyState(), nullptr);
    EXPECT_NE(page->exampleCard(), nullptr);
    ASSERT_EQ(page->rows().size(), 1);
    app::SnippetRow* row = page->rows().front();
    EXPECT_EQ(row->cue()->text(), QStringLiteral("\u201csig\u201d"));
    EXPECT_EQ(row->text()->text(), QStringLiteral("Best, Sara")) << "line breaks become spaces";
    EXPECT_NE(row->badge(), nullptr);
}

TEST_F(SnippetsPageTest, HoverMarksTheRowAndAClickOpensItsEditor)
{
    install({snippet("s1", "sig", "Best"), snippet("s2", "bank", "IBAN")});
    auto host = showPage();
    ASSERT_EQ(page->rows().size(), 2);
    app::SnippetRow* first = page->rows().at(0);
    EXPECT_DOUBLE_EQ(first->pencilOpacity(), 0.4);
    model().enterRow("s1");
    QApplication::processEvents();
    EXPECT_TRUE(first->hovered());
    EXPECT_DOUBLE_EQ(first->pencilOpacity(), 1.0);
    // The pointer enters the next row before the old one reports leaving. That late leave must not
    // clear the mark, because it now belongs to s2.
    model().enterRow("s2");
    model().leaveRow("s1");
    EXPECT_EQ(core().hovered(), "s2") << "the next row keeps the mark";

    click(first);
    ASSERT_NE(editorView(), nullptr);
    EXPECT_EQ(editorView()->title()->text(), QStringLiteral("Edit snippet"));
    // isVisibleTo() asks whether the button would show within the editor, whatever the state of
    // the window around it.
    EXPECT_TRUE(editorView()->deleteButton()->isVisibleTo(editorView()));
    EXPECT_EQ(editorView()->cueField()->field()->text(), QStringLiteral("sig"));
    click(editorView()->backButton());
    EXPECT_EQ(core().snippetEditor(), nullptr);
    EXPECT_NE(page->frame(), nullptr);
}

// The pencils are drawn on their own boxes when the page is drawn at twice
// its size (as a snapshot is), in either language, the hovered row's as well
// as the faded ones, and nowhere else: below the list and its note the page
// stays clear.
TEST_F(SnippetsPageTest, EveryPencilIsDrawnOnItsBoxAtTwiceTheScale)
{
    install({snippet("s1", "sig", "Best"), snippet("s2", "bank", "IBAN")});
    for (const Lang lang : {Lang::en, Lang::ar}) {
        auto host = showPage(lang);
        // With s1 hovered and s2 not, one image holds both a full pencil and a faded one.
        model().enterRow("s1");
        const QImage image = imageAtTwiceTheScale(host->root());
        const char* language = lang == Lang::ar ? "Arabic" : "English";
        for (app::SnippetRow* row : page->rows()) {
            QWidget* pencil = row->pencil();
            // The pencil's box is mapped into the root's coordinates, because the image is of the
            // whole root.
            EXPECT_TRUE(inked(image, QRect(pencil->mapTo(&host->root(), QPoint()), pencil->size())))
                << row->snippet().cue << " in " << language;
        }
        const QWidget* last = page->rows().back();
        // Starts 80 below the last row's bottom edge to pass the note, and from there to the end
        // of the page nothing may be drawn.
        const int below = last->mapTo(&host->root(), QPoint(0, last->height())).y() + 80;
        EXPECT_FALSE(inked(image, QRect(0, below, host->root().width(), host->root().height() - below))) << language;
    }
}

// Which end of a drawn line of text its ellipsis stands at: the ellipsis is
// dots on the baseline, so the columns it covers hold ink only low on the
// line, while at the other end stand letters (a capital or an alef).
enum class End { left, right, unclear };

// GoogleTest finds this overload by argument lookup and prints the name of the end in a failure,
// in place of a raw value.
void PrintTo(End end, std::ostream* out)
{
    *out << (end == End::left ? "left" : end == End::right ? "right" : "unclear");
}

// Finds the first and last inked columns, then compares how high the ink reaches in a band as wide
// as the ellipsis at either end. Rows count downwards, so the end whose topmost ink has the larger
// row is the one with dots. A blank image gives the image height for both bands and so counts as
// unclear.
End ellipsisEnd(const QImage& image, double ellipsisWidth, double fontSize)
{
    // The corner pixel is taken as the background, so the text must not cover it.
    const QColor ground = image.pixelColor(0, 0);
    const auto ink = [&](int x, int y) { return !sameColour(image.pixelColor(x, y), ground, 48); };
    // Start values outside the image, so the first inked pixel replaces both.
    int left = image.width();
    int right = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (ink(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // The topmost ink in a band of columns.
    const auto top = [&](int from, int to) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = std::max(from, 0); x <= std::min(to, image.width() - 1); ++x)
                if (ink(x, y))
                    return y;
        // A band without ink counts as lowest of all.
        return image.height();
    };
    // Widths are given in logical units and the image is in device pixels: an ellipsis 12 wide at
    // a ratio of 2 covers 24 columns.
    const int band = static_cast<int>(ellipsisWidth * image.devicePixelRatio());
    const int atLeft = top(left, left + band - 1);
    const int atRight = top(right - band + 1, right);
    // The two ends must differ by more than a quarter of the font size. At 16 pixels and a ratio
    // of 2 that is 8 rows: tops at 30 and 10 name the first as the ellipsis, while 14 and 10 are
    // unclear.
    const double step = fontSize * image.devicePixelRatio() / 4;
    if (atLeft > atRight + step)
        return End::left;
    if (atRight > atLeft + step)
        return End::right;
    return End::unclear;
}

// A snippet's text too long for its row is cut at its end, and the ellipsis
// stands where it was cut, whatever the direction of the row around it: at
// the right of an English text and at the left of an Arabic one.
TEST_F(SnippetsPageTest, ACutTextShowsItsEllipsisWhereItWasCut)
{
    const std::string english = "Bank: Lloyds, IBAN GB33 BUKB 2020 1555 5555 55, sort code 20-20-15, "
                                "reference Sara Haddad, 14 Harbour Street, Leith, Edinburgh EH6 6JJ";
    const std::string arabic = "العنوان: الطابق الثالث، عمارة النخيل، شارع الملك فهد، حي العليا، الرياض، "
                               "المملكة العربية السعودية، بجوار مكتبة جرير، مقابل حديقة الملك عبدالله";
    // Both texts are shown in both page languages, and the expected end follows the text and not
    // the page.
    for (const auto& [lang, text, end] :
        {std::tuple {Lang::ar, english, End::right}, std::tuple {Lang::ar, arabic, End::left},
            std::tuple {Lang::en, english, End::right}, std::tuple {Lang::en, arabic, End::left}}) {
        install({snippet("s1", "bank", text)});
        auto host = showPage(lang);
        ASSERT_EQ(page->rows().size(), 1);
        app::TextLabel* label = page->rows().front()->text();
        // The label's own font for the current theme, so the measured width is that of the text as
        // drawn.
        const QFont font = label->block(app::ThemeContext::of(label)).font();
        // A text that fits would have no ellipsis to find, so the test stops here if the label is
        // wide enough.
        ASSERT_GT(QFontMetricsF(font).horizontalAdvance(label->text()), label->width()) << "the text is cut";
        EXPECT_EQ(ellipsisEnd(imageAtTwiceTheScale(*label), QFontMetricsF(font).horizontalAdvance(QChar(0x2026)),
                      font.pixelSize()),
            end)
            << text.substr(0, 12) << " in " << (lang == Lang::ar ? "Arabic" : "English");
    }
}

TEST_F(SnippetsPageTest, TheSnippetsImportPreviewWinsOverTheEditorAndAWordListIsIgnored)
{
    install({snippet("s1", "sig", "Best")});
    model().newSnippet();
    auto host = showPage();
    EXPECT_EQ(model().shown(), Shown::editor);
    // A dictionary import belongs to another page, so the open editor must stay. The snippets
    // import that follows takes its place.
    core().startImport(ImportKind::dictionary, bytesOf("word\n"), "words.csv");
    QApplication::processEvents();
    EXPECT_EQ(model().shown(), Shown::editor);
    EXPECT_NE(editorView(), nullptr);
    core().startImport(ImportKind::snippets, bytesOf(R"([{"name":"new","text":"x"}])"), "snippets.json");
    QApplication::processEvents();
    EXPECT_EQ(model().shown(), Shown::importPreview);
    ASSERT_NE(page->importView(), nullptr);
    EXPECT_EQ(page->importView()->backButton()->accessibleName(), QStringLiteral("Snippets"));
}

TEST_F(SnippetsPageTest, ANewSnippetSavesByItselfAndTheStatusFollowsTheSave)
{
    install({});
    model().newSnippet();
    auto host = showPage();
    ASSERT_NE(editorView(), nullptr);
    EXPECT_EQ(editorView()->title()->text(), QStringLiteral("New snippet"));
    EXPECT_FALSE(editorView()->deleteButton()->isVisibleTo(editorView()));
    EXPECT_EQ(editorView()->statusText(), nullptr);

    QTest::keyClicks(editorView()->cueField()->field(), "sig");
    QTest::keyClicks(editorView()->editor(), "Best");
    QApplication::processEvents();
    EXPECT_EQ(model().editor()->state()->draft().cue, "sig");
    // The test timers are moved on by hand, so the autosave fires without real waiting.
    timers.advance(SnippetEditorState::autosaveDelay);
    QApplication::processEvents();
    ASSERT_NE(editorView()->statusText(), nullptr);
    // The status stays at saving because the service holds the call until the test answers it or
    // lets it fail.
    EXPECT_EQ(editorView()->statusText()->text(), QStringLiteral("Saving…"));
    ASSERT_FALSE(service->calls.empty());
    EXPECT_EQ(service->calls.back().name, "add");
    service->fail(ProfileAPIError::Unreachable {});
    QApplication::processEvents();
    ASSERT_NE(editorView()->statusText(), nullptr);
    EXPECT_EQ(editorView()->statusText()->text(), QStringLiteral("Not saved yet. Check your connection."));
    // A lost connection is told in the status line, and the error row stays hidden.
    EXPECT_FALSE(editorView()->errorText()->isVisibleTo(editorView()));
}

// The accent on the text box's edge reads as an error: an empty new snippet
// shows the plain edge while the user is elsewhere, the accent and its ring
// once the user is in the box.
TEST_F(SnippetsPageTest, TheTextBoxWearsTheAccentOnlyWhileTheUserIsInIt)
{
    auto host = showNewSnippetInActiveWindow();
    ASSERT_NE(editorView(), nullptr);
    // The edge is drawn by the editor's parent widget, so that is the widget to photograph.
    QWidget* box = editorView()->editor()->parentWidget();
    const QColor accent = app::Palette::light().accent;
    // Focus is put in the cue first, so the plain edge is checked while the window is active and
    // the user is in another field.
    editorView()->cueField()->field()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(countColour(host->imageOf(*box), accent, 12), 0);
    editorView()->editor()->setFocus();
    QApplication::processEvents();
    // Stops the test if focus did not move, so a missing accent below can be blamed on the
    // drawing.
    ASSERT_TRUE(editorView()->editor()->hasFocus());
    EXPECT_GT(countColour(host->imageOf(*box), accent, 12), 100);
}

// Tab from the cue went to the Bold button, and the text the user went on to
// type was lost.
TEST_F(SnippetsPageTest, TabFromTheCueGoesToTheTextThenToTheTools)
{
    auto host = showNewSnippetInActiveWindow();
    ASSERT_NE(editorView(), nullptr);
    editorView()->cueField()->field()->setFocus();
    QApplication::processEvents();
    // The key goes to whichever widget has focus, as it would for a user, and not to a widget the
    // test picked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), editorView()->editor());
    QTest::keyClicks(editorView()->editor(), QStringLiteral("Karim"));
    EXPECT_EQ(editorView()->editor()->toPlainText(), QStringLiteral("Karim"));
    // A tab typed in the text stays there; the tools come after it.
    editorView()->tools().front()->setFocus();
    QApplication::processEvents();
    // Qt reports Shift+Tab as Key_Backtab. Going back from the first tool must land in the text,
    // which shows that the tools follow it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), editorView()->editor());
}

TEST_F(SnippetsPageTest, TheFirstSaveOfANewSnippetKeepsTheFieldsBeingTypedIn)
{
    install({});
    model().newSnippet();
    auto host = showPage();
    ASSERT_NE(editorView(), nullptr);
    // Both pointers are kept from before the save and compared afterwards, to tell a kept widget
    // from one that was made again.
    app::SnippetEditorView* view = editorView();
    app::RichTextEditor* field = view->editor();
    QTest::keyClicks(view->cueField()->field(), "sig");
    host->root().activateWindow();
    QApplication::setActiveWindow(&host->root());
    field->setFocus();
    QTest::keyClicks(field, "Best");
    ASSERT_TRUE(field->hasFocus());
    timers.advance(SnippetEditorState::autosaveDelay);
    QApplication::processEvents();
    ASSERT_FALSE(service->calls.empty());
    ASSERT_EQ(service->calls.back().name, "add");

    // The service's answer holds the draft under an id of its own, which turns the new snippet
    // into an existing one while the user is still typing.
    ProfileView saved = profileAt(6);
    saved.snippets = {snippet("s-new", "sig", "Best")};
    service->answer(saved);
    QApplication::processEvents();
    // A second turn runs work that the first one queued, so a late rebuild would be seen as well.
    QApplication::processEvents();
    ASSERT_EQ(editorView(), view) << "the editor was made again";
    ASSERT_EQ(view->editor(), field) << "the text field was made again";
    EXPECT_EQ(view->title()->text(), QStringLiteral("Edit snippet"));
    EXPECT_TRUE(field->hasFocus());
    // Four characters of "Best" were typed, so the caret must still stand after them.
    EXPECT_EQ(field->textCursor().position(), 4) << "the caret moved";

    QTest::keyClicks(field, " wishes");
    EXPECT_EQ(field->toPlainText(), QStringLiteral("Best wishes"));
    // The typing after the save must reach the same draft, joined to what was there before.
    EXPECT_EQ(model().editor()->state()->draft().doc, RichDoc::plain("Best wishes"));
}

TEST_F(SnippetsPageTest, AnErrorSpeaksInsteadOfTheStatusAndTheCounterCountsTheStoredForm)
{
    install({snippet("s1", "sig", "Best")});
    model().newSnippet();
    auto host = showPage();
    // One character over the limit of 60.
    model().editCue(std::string(61, 'c'));
    model().editDoc(RichDoc {{RichParagraph {.list = RichList::none(),
        .runs = {RichRun {.text = "Hi", .bold = true, .italic = false, .link = std::nullopt}}}}});
    QApplication::processEvents();
    ASSERT_TRUE(editorView()->errorText()->isVisibleTo(editorView()));
    EXPECT_EQ(editorView()->errorText()->text(), QStringLiteral("Cues can be up to 60 characters."));
    EXPECT_TRUE(editorView()->cueField()->hasError());
    // The counter measures the text with its marks: two letters and four asterisks make 6. The
    // characters around the numbers are direction isolates, which keep them in order inside
    // right-to-left text.
    EXPECT_EQ(editorView()->counter()->text(), QStringLiteral("\u20666 / 4,000\u2069")) << "\"**Hi**\" is stored";

    // A failed save is set as the status while the cue error still stands, and the status line
    // must stay empty.
    model().editor()->sampleStatus = AutosaveStatus::failed;
    EXPECT_EQ(model().statusLine(), std::nullopt) << "the error row speaks instead";
    // One character past the limit of 4,000 shown by the counter.
    model().editDoc(RichDoc::plain(std::string(4001, 'a')));
    EXPECT_TRUE(model().overLimit());
}

TEST_F(SnippetsPageTest, TheLinkFieldAddsWithAScheme)
{
    install({});
    model().newSnippet();
    auto host = showPage();
    std::vector<RichTool> performed;
    // The hook records the tools it is given, so the test can read the link without any change to
    // the editor's text.
    model().editor()->perform = [&](const RichTool& tool) { performed.push_back(tool); };
    // What is typed, the link that should be added (none when there is nothing to link), and the
    // address the field holds afterwards.
    struct Case {
        const char* typed;
        std::optional<std::string> link;
        const char* left;
    };
    for (const Case& test : {
             Case {"https://", std::nullopt, "https://"},
             Case {"   ", std::nullopt, "   "},
             Case {" example.com/pay ", "https://example.com/pay", "https://"},
             Case {"HTTP://Shop.example", "HTTP://Shop.example", "https://"},
         }) {
        SCOPED_TRACE(test.typed);
        performed.clear();
        // The tool at index 3 opens the link field, and pressing it again closes it.
        click(editorView()->tools().at(3));
        ASSERT_TRUE(model().editor()->linkOpen());
        EXPECT_TRUE(editorView()->linkField()->isVisibleTo(editorView()));
        model().setLinkAddress(test.typed);
        click(editorView()->addLinkButton());
        // Pressing add closes the field even when there was nothing to add.
        EXPECT_FALSE(model().editor()->linkOpen());
        if (test.link) {
            ASSERT_EQ(performed.size(), 1u);
            EXPECT_EQ(std::get<RichLinkTool>(performed.front()).address, *test.link);
        } else {
            EXPECT_TRUE(performed.empty());
        }
        EXPECT_EQ(model().editor()->linkAddress(), test.left);
    }
    // The last case left the field closed, so these two presses open it and close it again.
    click(editorView()->tools().at(3));
    click(editorView()->tools().at(3));
    EXPECT_FALSE(model().editor()->linkOpen()) << "a second press closes the field";
}

} // namespace
} // namespace zorvi::test
