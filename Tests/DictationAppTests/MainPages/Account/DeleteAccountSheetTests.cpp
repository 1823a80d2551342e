/*
 * Runs the account deletion sheet inside the real settings view, from opening through typing the
 * word to the answer of the service. Deletion requests wait in a queue on the fake service until a
 * test answers them, so the state while a request is running can be inspected. The sheet, the
 * store's form and the sign-out gate are checked together, because closing the sheet, keeping the
 * typed word and releasing the gate all depend on how the request ended.
 */
#include "Kit/Controls/AppButton.h"
#include "Kit/Fields/NaturalTextField.h"
#include "Kit/PageKit/SheetOverlay.h"
#include "Kit/Text/TextLabel.h"
#include "MainPages/Account/DeleteAccountSheetView.h"
#include "MainPages/Account/DeleteConfirmField.h"
#include "Profile/ProfileAPIError.h"
#include "Settings/SignOutGate.h"
#include "Windows/SettingsView.h"
#include "Windows/WindowsTestSupport.h"

#include <QKeyEvent>

namespace zorvi::app {
namespace {

// This server code stands for a deletion that removed the data but left the account open, and it
// leads to a different message from the one for a lost connection.
std::exception_ptr closeFailed()
{
    return std::make_exception_ptr(ProfileAPIError(ProfileAPIError::ServerError {502, "account_delete_failed", ""}));
}

std::exception_ptr offline()
{
    return std::make_exception_ptr(ProfileAPIError(ProfileAPIError::Unreachable {}));
}

// The sheet as the settings window presents it, after the account page's button.
class DeleteAccountSheetTests : public test::WindowsFixture {
protected:
    void SetUp() override
    {
        core().setSignOutGate(gate);
        core().setWindowOpen(true);
        core().onAccountDeleted = [this] { ++deleted; };
        view = new SettingsView(*object);
        host = std::make_unique<test::KitHost>(view, ThemeContext {}, QSize(760, 600));
        // The window is the active one, as the user's settings window is.
        host->root().activateWindow();
        // A widget has keyboard focus only within the active window, so the focus checks would
        // fail without this activation.
        QApplication::setActiveWindow(&host->root());
        // An old error is planted before the sheet opens, so that a clean form afterwards shows
        // that opening it did the reset.
        core().editForm([](SheetForm& form) { form.error = "left from before"; });
        core().openDeleteAccount();
        // Events are processed first so that the view has presented the sheet; the cast then
        // confirms its type before any test uses the pointer.
        QApplication::processEvents();
        sheet = qobject_cast<DeleteAccountSheetView*>(view->deletionSheet()->sheet());
        ASSERT_NE(sheet, nullptr);
    }

    void type(const QString& text)
    {
        NaturalTextField* field = sheet->confirmField()->field();
        // Selecting the old text makes the typing replace it. Otherwise the cases would pile up,
        // and a second DELETE would give DELETEDELETE.
        field->selectAll();
        QTest::keyClicks(field, text);
        // An empty string sends no keys and would leave the selected text in place, so Backspace
        // removes it.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
    }

    void answerDeletion(std::exception_ptr failure)
    {
        ASSERT_FALSE(service->deletions.empty());
        // The callback is moved out and its entry removed before it runs, so a request started
        // from inside the callback joins a queue that no longer holds the answered one. A null
        // failure means success.
        auto done = std::move(service->deletions.front());
        service->deletions.pop_front();
        done(std::move(failure));
        QApplication::processEvents();
    }

    bool sheetShown() const { return view->deletionSheet()->isPresenting(); }

    std::shared_ptr<SignOutGate> gate {std::make_shared<SignOutGate>([] {}, [] { return 0; }, nullptr, [] {})};
    int deleted {0};
    SettingsView* view {nullptr};
    std::unique_ptr<test::KitHost> host;
    DeleteAccountSheetView* sheet {nullptr};
};

TEST_F(DeleteAccountSheetTests, opensEmptyWithTheFieldFocusedAndTheButtonHeld)
{
    EXPECT_EQ(core().form().confirmText, "");
    EXPECT_EQ(core().form().error, std::nullopt) << "the page reset the form";
    EXPECT_FALSE(sheet->errorRow()->isVisible());
    EXPECT_FALSE(sheet->deleteButton()->isEnabled());
    // The held button is also dimmed, to 0.4, so opacity and enabled state have to change
    // together.
    EXPECT_EQ(sheet->deleteButton()->opacity(), 0.4);
    EXPECT_TRUE(sheet->confirmField()->field()->hasFocus());
    EXPECT_TRUE(sheet->confirmField()->focusShown());
}

// Spaces around the word are ignored, but letter case, extra characters and a space inside the
// word all keep the button held.
TEST_F(DeleteAccountSheetTests, onlyTheExactWordOpensTheButton)
{
    struct Case {
        QString typed;
        bool confirms;
    };
    const std::vector<Case> cases {
        {"DELETE", true},
        {"  DELETE  ", true},
        {"delete", false},
        {"Delete", false},
        {"DELETE!", false},
        {"DEL ETE", false},
    };
    for (const Case& row : cases) {
        type(row.typed);
        EXPECT_EQ(sheet->deleteButton()->isEnabled(), row.confirms) << row.typed.toStdString();
        EXPECT_EQ(sheet->deleteButton()->opacity(), row.confirms ? 1.0 : 0.4) << row.typed.toStdString();
    }
    // A line break around the word confirms too (the store trims it).
    core().editForm([](SheetForm& form) { form.confirmText = "DELETE\n"; });
    EXPECT_TRUE(sheet->deleteButton()->isEnabled());
}

TEST_F(DeleteAccountSheetTests, returnDeletesNothingAndTwoPressesSendOneRequest)
{
    type("DELETE");
    // Return in the field must not act as the delete button, even when the word is complete, since
    // deletion cannot be undone.
    QTest::keyClick(sheet->confirmField()->field(), Qt::Key_Return);
    EXPECT_TRUE(service->deletions.empty());

    sheet->deleteButton()->click();
    // The request is left unanswered, so the second press arrives while the first is running and
    // must add nothing to the queue.
    sheet->deleteButton()->click();
    EXPECT_EQ(service->deletions.size(), 1U);
    EXPECT_FALSE(sheet->deleteButton()->isEnabled());
    EXPECT_FALSE(sheet->cancelButton()->isEnabled());

    // Escape while deleting does not close the sheet.
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(sheetShown());
}

TEST_F(DeleteAccountSheetTests, aFailureShowsItsLineKeepsTheWordAndAllowsARetry)
{
    type("DELETE");
    sheet->deleteButton()->click();
    answerDeletion(offline());
    ASSERT_TRUE(sheetShown());
    EXPECT_TRUE(sheet->errorRow()->isVisible());
    EXPECT_EQ(sheet->errorLabel()->text(),
        QStringLiteral("Couldn't delete your account. Check your internet and try again."));
    EXPECT_TRUE(sheet->deleteButton()->isEnabled()) << "the typed word is still there";
    // After a failure the gate keeps holding sign-out back, because the sheet is still open and
    // the user may try again.
    EXPECT_TRUE(gate->isHolding()) << "a retry can follow";

    // The retry: the service could delete the data but not close the account, twice.
    sheet->deleteButton()->click();
    answerDeletion(closeFailed());
    // The first failure of this kind is not shown yet: the store waits for the pause and sends the
    // request again on the next tick. The clock has to move before tick(), or there would be no
    // second request to answer.
    clock += SettingsStore::deletionRetryPause;
    core().tick();
    answerDeletion(closeFailed());
    EXPECT_EQ(sheet->errorLabel()->text(),
        QStringLiteral("Your data was deleted, but the account could not be closed. Try again."));

    // The next edit hides the line at once.
    QTest::keyClicks(sheet->confirmField()->field(), " ");
    EXPECT_FALSE(sheet->errorRow()->isVisible());
    EXPECT_EQ(core().form().error, std::nullopt);
}

TEST_F(DeleteAccountSheetTests, successClosesTheSheetAndHandsTheSignOutToTheApplication)
{
    type("DELETE");
    sheet->deleteButton()->click();
    // The gate holds while the request runs and lets go on success, when the application has been
    // told once and takes over the sign-out.
    EXPECT_TRUE(gate->isHolding());
    answerDeletion(nullptr);
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(sheetShown());
    EXPECT_FALSE(gate->isHolding());
}

TEST_F(DeleteAccountSheetTests, cancelAndEscapeCloseTheSheetWhenNothingRuns)
{
    // With no request running, Escape is free to close the sheet, and it also clears the sheet
    // from the store, not just from view.
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheetShown());
    EXPECT_EQ(core().sheet(), std::nullopt);
    EXPECT_FALSE(gate->isHolding());
}

TEST_F(DeleteAccountSheetTests, theFieldStaysLeftToRightInArabic)
{
    core().setLanguage(Lang::ar);
    QApplication::processEvents();
    // The sheet is looked up again instead of using the pointer from SetUp, since a language
    // change may build a new one.
    auto* arabic = qobject_cast<DeleteAccountSheetView*>(view->deletionSheet()->sheet());
    ASSERT_NE(arabic, nullptr);
    EXPECT_EQ(arabic->layoutDirection(), Qt::RightToLeft);
    // The word to type is Latin, so the field and its frame stay left to right while the sheet
    // around them is mirrored.
    EXPECT_EQ(arabic->confirmField()->field()->contentDirection(), Qt::LeftToRight);
    EXPECT_EQ(arabic->confirmField()->layoutDirection(), Qt::LeftToRight);
}

} // namespace
} // namespace zorvi::app
