/*
 * Drives the main window's view in a test host and checks it against the settings store it was
 * built on. Input goes both ways: a change made through core() must show in the view, and a click
 * or key in the view must come back as store state, a signal or a call to the service. Each test
 * sets up the store, calls host() to build the view on it, acts, then reads both sides. Saves end
 * in the fixture's service, where a test inspects the call and supplies the answer itself, with
 * time moved by the fixture's timers.
 */
#include "Kit/Controls/PlainButton.h"
#include "Kit/Fields/NaturalTextField.h"
#include "Kit/Fields/QField.h"
#include "Kit/PageKit/SheetOverlay.h"
#include "Kit/Text/TextLabel.h"
#include "MainPages/Snippets/RichTextEditor.h"
#include "MainPages/Snippets/SnippetEditorView.h"
#include "Profile/AccountInfo.h"
#include "Windows/MainSidebar.h"
#include "Windows/MainView.h"
#include "Windows/PageArea.h"
#include "Windows/SheetView.h"
#include "Windows/SidebarRow.h"
#include "Windows/WindowsTestSupport.h"

#include "SettingsStore/SnippetEditorModel.h"
#include "SnippetEditor/SnippetEditorState.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTextCursor>

namespace zorvi::app {
namespace {

class MainViewTests : public test::WindowsFixture {
protected:
    // Builds a new view on the store as it stands at the call, so what a test sets up before
    // host() is what the view starts from. Each call points view at the new one, and the result
    // must be kept in a local for as long as the view is used.
    std::unique_ptr<test::KitHost> host(Lang lang = Lang::en)
    {
        view = new MainView(*object);
        return std::make_unique<test::KitHost>(view, ThemeContext {.lang = lang}, QSize(1000, 700));
    }

    MainView* view {nullptr};
};

TEST_F(MainViewTests, anEditSheetIsPresentedAndEscapeDismissesItThroughTheStore)
{
    const auto shown = host();
    DictionaryEntry entry;
    entry.id = "w-1";
    entry.term = "Zorvi";
    core().open(EditWordSheet {entry});
    ASSERT_TRUE(view->editSheet()->isPresenting());
    auto* sheet = qobject_cast<SheetView*>(view->editSheet()->sheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->kind(), SheetKind {EditWordSheet {entry}});
    EXPECT_FALSE(view->sidebar()->isEnabled()) << "the window is inert under its sheet";

    // The spy starts after the sheet is open, so the opening is not counted. The one change
    // expected below covers the form edit and the Escape together: a form edit that also raised
    // sheetChanged, or a dismissal that raised it twice, would make two.
    QSignalSpy changes(object.get(), &SettingsStoreObject::sheetChanged);
    core().editForm([](SheetForm& form) { form.term = "Zorvy"; });
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(core().sheet(), std::nullopt);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(view->editSheet()->isPresenting());
    EXPECT_TRUE(view->sidebar()->isEnabled());
    EXPECT_EQ(core().form().term, "Zorvy") << "Escape keeps what was typed until the next sheet opens";
}

TEST_F(MainViewTests, theAccountDeletionSheetIsNeitherShownNorClearedHere)
{
    const auto shown = host();
    core().setSheet(DeleteAccountSheet {});
    EXPECT_FALSE(view->editSheet()->isPresenting());
    // A dismissal that was only queued would clear the store's sheet in this round of events; the
    // check after it catches that as well as an immediate one.
    QApplication::processEvents();
    EXPECT_EQ(core().sheet(), SheetKind {DeleteAccountSheet {}});
    core().setSheet(AddSpellingSheet {});
    EXPECT_TRUE(view->editSheet()->isPresenting());
}

TEST_F(MainViewTests, sidebarRowsChooseThePageAndHomeRefreshesTheFigures)
{
    const auto shown = host();
    const auto& rows = view->sidebar()->pageRows();
    ASSERT_EQ(rows.size(), 7);
    EXPECT_TRUE(rows[0]->isSelected());
    QTest::mouseClick(rows[2], Qt::LeftButton);
    EXPECT_EQ(core().page(), MainPage::dictionary);
    // The rows are asked for again after each click, so the test does not depend on the sidebar
    // keeping the same row objects when the page changes.
    EXPECT_TRUE(view->sidebar()->pageRows()[2]->isSelected());

    // A refresh is seen through nowChanged. The click on row 1 must not raise it; of the two
    // clicks on row 0 the first changes the page and the second finds it already shown, and both
    // count, giving 2.
    QSignalSpy refreshed(object.get(), &SettingsStoreObject::nowChanged);
    QTest::mouseClick(view->sidebar()->pageRows()[1], Qt::LeftButton);
    EXPECT_EQ(refreshed.count(), 0);
    QTest::mouseClick(view->sidebar()->pageRows()[0], Qt::LeftButton);
    QTest::mouseClick(view->sidebar()->pageRows()[0], Qt::LeftButton);
    EXPECT_EQ(core().page(), MainPage::home);
    EXPECT_EQ(refreshed.count(), 2) << "every click on Home refreshes, also on the page shown";
}

TEST_F(MainViewTests, theBottomGroupFollowsTheHotkeyAndTheAccount)
{
    // Keeps each request in order: the settings row asks with no panel, which is nullopt here, and
    // the avatar asks for the account panel by name.
    std::vector<std::optional<SettingsPanel>> asked;
    core().onOpenSettings = [&](std::optional<SettingsPanel> panel) { asked.push_back(panel); };
    const auto shown = host();
    EXPECT_EQ(view->sidebar()->hotkeyWarning(), nullptr);
    EXPECT_EQ(view->sidebar()->avatar(), nullptr) << "signed out: no avatar";

    core().setHotkeyActive(false);
    EXPECT_NE(view->sidebar()->hotkeyWarning(), nullptr);
    core().setSignedIn(true);
    QAbstractButton* avatar = view->sidebar()->avatar();
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(avatar->findChildren<TextLabel*>().isEmpty()) << "neither a name nor an e-mail: no text";

    // With no name in the account, the e-mail is the avatar's only text. The avatar is fetched
    // again afterwards instead of trusting the pointer taken before the account was known.
    core().noteAccount(AccountInfo {.userId = "u", .email = "sam@example.com", .name = std::nullopt, .features = {}});
    avatar = view->sidebar()->avatar();
    ASSERT_EQ(avatar->findChildren<TextLabel*>().size(), 1);
    EXPECT_EQ(avatar->findChildren<TextLabel*>().front()->text(), QStringLiteral("sam@example.com"));

    QTest::mouseClick(view->sidebar()->settingsRow(), Qt::LeftButton);
    QTest::mouseClick(avatar, Qt::LeftButton);
    EXPECT_EQ(asked, (std::vector<std::optional<SettingsPanel>> {std::nullopt, SettingsPanel::account}));
}

TEST_F(MainViewTests, inArabicTheSidebarSitsOnTheRight)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        // A view is built on the store object, so each language gets its store first and its host
        // second; the host leaves scope at the end of the round, before the next makeStore
        // replaces that object.
        object = makeStore(lang);
        const auto shown = host(lang);
        const bool sidebarRight = view->sidebar()->x() > view->pageArea()->x();
        EXPECT_EQ(sidebarRight, lang == Lang::ar);
        EXPECT_EQ(view->sidebar()->width(), MainSidebar::sidebarWidth);
    }
}

// Every save's answer carries the whole profile, the language among the
// settings: the page is not built again for it, so the snippet editor keeps
// the words the user selected, and Bold formats them.
TEST_F(MainViewTests, aSavesAnswerKeepsTheSelectionInTheSnippetEditor)
{
    loadProfile();
    core().setPage(MainPage::snippets);
    // A model made with nullopt edits no existing snippet, which is why its first save below is an
    // "add".
    core().setSnippetEditor(std::make_shared<SnippetEditorModel>(std::nullopt, core()));
    const auto shown = host();
    auto* editorView = view->findChild<SnippetEditorView*>();
    ASSERT_NE(editorView, nullptr);
    QTest::keyClicks(editorView->cueField()->field(), "hours");
    // Becomes null if the editor is destroyed, so the check after the answer can tell a rebuilt
    // page from a kept one without touching a dead widget.
    const QPointer<RichTextEditor> field = editorView->editor();
    shown->root().activateWindow();
    // A widget has the keyboard focus only in the active window, so the window is made active
    // before setFocus; the hasFocus check below rests on it.
    QApplication::setActiveWindow(&shown->root());
    field->setFocus();
    QTest::keyClicks(field, "Office hours: 9 to 5");
    // Moves the fixture's timers past the autosave delay, so the save is sent without real
    // waiting. It has to be pending before the selection is made, for the answer to arrive on top
    // of it.
    timers.advance(SnippetEditorState::autosaveDelay);
    QApplication::processEvents();
    ASSERT_FALSE(service->calls.empty());
    ASSERT_EQ(service->calls.back().name, "add");
    QTextCursor selection = field->textCursor();
    selection.setPosition(0);
    // Positions 0 to 13 cover "Office hours:", which is 6 letters, a space and 6 more characters.
    selection.setPosition(13, QTextCursor::KeepAnchor);
    field->setTextCursor(selection);

    ProfileView saved = test::profileAt(6);
    Snippet made;
    made.id = "s-new";
    made.cue = "hours";
    made.text = "Office hours: 9 to 5";
    saved.snippets = {made};
    service->answer(saved);
    QApplication::processEvents();
    // A second round, so that work queued during the first has also run before the editor is
    // checked.
    QApplication::processEvents();
    ASSERT_TRUE(field && field->isVisible()) << "the editor was made again";
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->textCursor().selectedText(), QStringLiteral("Office hours:"));
    QTest::mouseClick(editorView->tools().at(0), Qt::LeftButton);
    EXPECT_EQ(core().snippetEditor()->state()->draft().doc.markdown(), "**Office hours:** 9 to 5");
}

} // namespace
} // namespace zorvi::app
