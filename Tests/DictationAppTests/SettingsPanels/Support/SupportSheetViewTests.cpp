/*
 * Runs the support sheet in the main window: text is typed, sent and answered, and the sheet, the
 * port and the toast are checked along the way. open() gives the store the test's port, builds the
 * window, opens the sheet and fills the pointers the other helpers use, so it comes first. The
 * port holds back its answers, which lets a test look at the sheet while a message is on its way.
 * The last test needs no window and follows the model's revision count instead.
 */
#include "Kit/Controls/AppButton.h"
#include "Kit/PageKit/SheetOverlay.h"
#include "Kit/Text/TextLabel.h"
#include "Models/SupportSheetModel.h"
#include "SettingsPanels/Support/SupportEditor.h"
#include "SettingsPanels/Support/SupportSheetView.h"
#include "SupportMessages/SupportPort.h"
#include "SupportMessages/SupportSheet.h"
#include "Windows/MainView.h"
#include "Windows/WindowsTestSupport.h"

#include <QPlainTextEdit>

namespace zorvi::app {
namespace {

// Keeps every message until the test answers it.
struct WaitingSupport final : SupportPort {
    void send(const SupportMessage& message, std::function<void(SupportAnswer)> completion) override
    {
        sent.push_back(message);
        completions.push_back(std::move(completion));
    }
    // Answers the oldest waiting message; there must be one, as front() needs an element. The
    // completion leaves the list before it runs, so a send made from inside it would find the list
    // in order.
    void answer(SupportAnswer answer)
    {
        auto completion = std::move(completions.front());
        completions.erase(completions.begin());
        completion(answer);
        QApplication::processEvents();
    }
    // Never shrinks, unlike the completions, so its size counts the sends made so far.
    std::vector<SupportMessage> sent;
    std::vector<std::function<void(SupportAnswer)>> completions;
};

// The sheet as the main window presents it, opened from the menu.
class SupportSheetViewTests : public test::WindowsFixture {
protected:
    void open(SupportEntry entry, Lang lang = Lang::en)
    {
        core().setSupportPort(port);
        core().setLanguage(lang);
        view = new MainView(*object);
        host = std::make_unique<test::KitHost>(view, ThemeContext {.lang = lang}, QSize(1000, 700));
        // The editor can have the focus, and hasFocus() be true, only in an active window.
        host->root().activateWindow();
        QApplication::setActiveWindow(&host->root());
        core().openSupport(entry);
        QApplication::processEvents();
        sheet = qobject_cast<SupportSheetView*>(view->supportSheet()->sheet());
        ASSERT_NE(sheet, nullptr);
    }

    void type(const QString& text) { QTest::keyClicks(sheet->editor()->editor(), text); }

    void replaceText(const QString& text) { sheet->editor()->editor()->setPlainText(text); }

    bool shown() const { return view->supportSheet()->isPresenting(); }
    // Open means enabled and drawn in full; a held button is at opacity 0.4, as the empty sheet
    // shows.
    bool sendOpen() const { return sheet->sendButton()->isEnabled() && sheet->sendButton()->opacity() == 1.0; }

    std::shared_ptr<WaitingSupport> port {std::make_shared<WaitingSupport>()};
    MainView* view {nullptr};
    std::unique_ptr<test::KitHost> host;
    SupportSheetView* sheet {nullptr};
};

TEST_F(SupportSheetViewTests, aNewSheetWaitsForAMessage)
{
    open(SupportEntry::talkToSupport);
    EXPECT_TRUE(sheet->editor()->editor()->hasFocus()) << "the user can type at once";
    EXPECT_TRUE(sheet->editor()->placeholder()->isVisible());
    EXPECT_EQ(sheet->editor()->placeholder()->text(), QStringLiteral("What do you need help with?"));
    EXPECT_EQ(sheet->counter()->text(), QStringLiteral("0 / 4,000"));
    EXPECT_FALSE(sheet->problemRow()->isVisible());
    EXPECT_FALSE(sheet->sendButton()->isEnabled());
    EXPECT_EQ(sheet->sendButton()->opacity(), 0.4);

    // Blanks alone send nothing, but they hide the placeholder.
    type(QStringLiteral("  "));
    EXPECT_FALSE(sheet->editor()->placeholder()->isVisible());
    EXPECT_EQ(sheet->counter()->text(), QStringLiteral("0 / 4,000"));
    EXPECT_FALSE(sheet->sendButton()->isEnabled());
    type(QStringLiteral("Hi"));
    // The editor now holds two blanks and "Hi". The counter leaves the leading blanks out, so it
    // reads 2 and not 4.
    EXPECT_EQ(sheet->counter()->text(), QStringLiteral("2 / 4,000"));
    EXPECT_TRUE(sendOpen());
}

TEST_F(SupportSheetViewTests, oneUnitOverTheLimitTurnsTheSheetToDangerAndHoldsSend)
{
    open(SupportEntry::shareFeedback);
    // Exactly 4,000 is still allowed; the one letter typed after it makes 4,001.
    replaceText(QString(4000, QLatin1Char('a')));
    EXPECT_TRUE(sendOpen());
    EXPECT_FALSE(sheet->editor()->overLimit());
    type(QStringLiteral("a"));
    EXPECT_TRUE(sheet->editor()->overLimit());
    EXPECT_EQ(sheet->counter()->text(), QStringLiteral("4,001 / 4,000"));
    ASSERT_TRUE(sheet->problemRow()->isVisible());
    EXPECT_EQ(sheet->problemLabel()->text(), QStringLiteral("Too long: up to 4,000 characters."));
    EXPECT_FALSE(sheet->sendButton()->isEnabled());
}

TEST_F(SupportSheetViewTests, theMessageIsWrittenInItsOwnDirection)
{
    open(SupportEntry::talkToSupport, Lang::ar);
    QPlainTextEdit* editor = sheet->editor()->editor();
    EXPECT_EQ(editor->layoutDirection(), Qt::RightToLeft) << "empty: the interface's direction";
    // The direction follows the text, so Latin words turn the editor left to right even in the
    // Arabic interface.
    replaceText(QStringLiteral("Dictation stopped"));
    EXPECT_EQ(editor->layoutDirection(), Qt::LeftToRight);
    replaceText(QStringLiteral("الإملاء وقف"));
    EXPECT_EQ(editor->layoutDirection(), Qt::RightToLeft);
}

TEST_F(SupportSheetViewTests, sendingGoesOnceAndAFailureShowsItsLineUntilTheNextEdit)
{
    struct Case {
        SupportAnswer answer;
        QString line;
    };
    const std::vector<Case> cases {
        {SupportAnswer::rateLimited, QStringLiteral("You've sent a lot of messages today. Try again tomorrow.")},
        {SupportAnswer::signedOut, QStringLiteral("Sign in to send a message.")},
        {SupportAnswer::invalid, QStringLiteral("Check your message and try again.")},
        {SupportAnswer::failed, QStringLiteral("Couldn't send your message. Try again.")},
    };
    open(SupportEntry::talkToSupport);
    // Typed once for four rounds: a failure has to leave the text in the editor, or the next round
    // would have nothing to send.
    type(QStringLiteral("The microphone list is empty."));
    for (const Case& row : cases) {
        const std::size_t before = port->sent.size();
        // Two presses of Ctrl+Return and a click come before an answer. The first one sends; the
        // others must be ignored while it is waiting, so `sent` grows by one per round.
        QTest::keyClick(sheet->editor()->editor(), Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(sheet->editor()->editor(), Qt::Key_Return, Qt::ControlModifier);
        sheet->sendButton()->click();
        ASSERT_EQ(port->sent.size(), before + 1) << "one message however often Send is pressed";
        EXPECT_EQ(port->sent.back().text, "The microphone list is empty.") << "no new line was typed";
        EXPECT_FALSE(sheet->sendButton()->isEnabled());
        // From the second round on, this shows that sending clears the line of the failure before.
        EXPECT_FALSE(sheet->problemRow()->isVisible());
        port->answer(row.answer);
        ASSERT_TRUE(sheet->problemRow()->isVisible());
        EXPECT_EQ(sheet->problemLabel()->text(), row.line);
        EXPECT_TRUE(sendOpen()) << "the same text can go again";
    }
    type(QStringLiteral(" "));
    EXPECT_FALSE(sheet->problemRow()->isVisible());
}

TEST_F(SupportSheetViewTests, aSentMessageClosesTheSheetWithOneToastAndACancelledOneClosesNothing)
{
    open(SupportEntry::shareFeedback);
    type(QStringLiteral("Great app"));
    sheet->sendButton()->click();
    port->answer(SupportAnswer::sent);
    EXPECT_FALSE(shown());
    ASSERT_TRUE(core().toast().has_value());
    EXPECT_EQ(core().toast()->text, "Message sent. Thank you!");

    // The first toast has to run out here, or the check at the end would find it and could not
    // tell whether the late answer made one.
    clock += SettingsStore::toastDuration;
    core().tick();
    ASSERT_FALSE(core().toast().has_value());
    core().openSupport(SupportEntry::talkToSupport);
    QApplication::processEvents();
    // Opening again gives a new sheet, so the pointer from open() has to be fetched again.
    sheet = qobject_cast<SupportSheetView*>(view->supportSheet()->sheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->counter()->text(), QStringLiteral("0 / 4,000")) << "a new sheet starts empty";
    type(QStringLiteral("Help"));
    sheet->sendButton()->click();
    // Cancel still works while sending.
    QTest::keyClick(sheet->editor()->editor(), Qt::Key_Escape);
    EXPECT_FALSE(shown());
    // The sheet is closed but its completion is still waiting in the port, so the answer arrives
    // with no sheet to show it.
    port->answer(SupportAnswer::sent);
    EXPECT_FALSE(core().toast().has_value()) << "the late answer shows nothing";
}

TEST_F(SupportSheetViewTests, everyChangeNotificationRaisesTheRevisionOnce)
{
    core().setSupportPort(port);
    core().openSupport(SupportEntry::talkToSupport);
    // Made after the sheet has opened, so the opening is not counted and the first edit brings the
    // revision to 1.
    SupportSheetModel model(*object);
    SupportSheet* shown = core().support();
    shown->setText("a");
    EXPECT_EQ(model.revision(), 1);
    shown->setText("ab");
    EXPECT_EQ(model.revision(), 2);
    shown->send();
    EXPECT_EQ(model.revision(), 3);
    port->answer(SupportAnswer::failed);
    EXPECT_EQ(model.revision(), 4);
    // An edit of a failed message: back to editing, then the text.
    shown->setText("abc");
    EXPECT_EQ(model.revision(), 6);
}

} // namespace
} // namespace zorvi::app
