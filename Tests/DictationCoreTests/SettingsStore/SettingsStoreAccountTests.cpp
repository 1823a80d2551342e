/*
 * Follows an account deletion from the typed confirmation to its outcome. The store sends the
 * request through the fake service, which holds it until the test answers, and meanwhile the
 * SignOutGate keeps a sign-out waiting. A failure to close the account is retried once, on a tick
 * after a pause, and other outcomes end the attempt. What happens to the sheet and the gate then
 * depends on whether the sheet is still open to try again.
 */
#include "Settings/SignOutGate.h"
#include "SettingsStore/StoreFixture.h"

#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

// The code in this error is what earns a retry. The message matters only if the retry fails too,
// and by default it is empty.
std::exception_ptr closeFailed(std::string message = "")
{
    return std::make_exception_ptr(
        ProfileAPIError(ProfileAPIError::ServerError {502, "account_delete_failed", std::move(message)}));
}

std::exception_ptr unreachable()
{
    return std::make_exception_ptr(ProfileAPIError(ProfileAPIError::Unreachable {}));
}

class SettingsStoreAccountTests : public StoreFixture {
protected:
    void SetUp() override
    {
        // The gate has to be in place before a deletion is confirmed, because confirming is what
        // makes it hold.
        store->setSignOutGate(gate);
        store->setWindowOpen(true);
        store->onAccountDeleted = [this] { ++deletedCalls; };
        store->open(DeleteAccountSheet {});
        // The surrounding space and line break are deliberate: most tests here confirm with this
        // text, so it must count as the exact word.
        store->editForm([](SheetForm& form) { form.confirmText = " DELETE\n"; });
    }

    // The deletion request that is waiting, answered.
    void answerDeletion(std::exception_ptr failure)
    {
        // A fatal check leaves this helper only, and the test that called it carries on.
        ASSERT_FALSE(service->deletions.empty()) << "no deletion request is waiting";
        auto done = std::move(service->deletions.front());
        // Removed before it is called, so a request sent from inside the callback would be the
        // only one left waiting.
        service->deletions.pop_front();
        done(std::move(failure));
    }

    // Lets the pause before the retry pass.
    void pauseForRetry()
    {
        // Moving the clock does nothing by itself; the retry goes out on the tick that finds the
        // pause over.
        clock += SettingsStore::deletionRetryPause;
        store->tick();
    }

    bool deleteSheetShown() const
    {
        return store->sheet() && std::holds_alternative<DeleteAccountSheet>(*store->sheet());
    }

    // The first callback performs the sign-out. It does nothing here, and the test that counts
    // sign-outs brings its own gate.
    std::shared_ptr<SignOutGate> gate {std::make_shared<SignOutGate>([] {}, [] { return 0; }, nullptr, [] {})};
    int deletedCalls {0};
};

TEST_F(SettingsStoreAccountTests, onlyTheExactWordStartsADeletion)
{
    // Wrong letter case, an added full stop, an inner space and empty text are all refused, and
    // the gate is not even taken.
    for (const char* typed : {"delete", "DELETE.", "DEL ETE", ""}) {
        store->editForm([typed](SheetForm& form) { form.confirmText = typed; });
        store->confirmDeleteAccount();
        EXPECT_TRUE(service->deletions.empty()) << typed;
        EXPECT_FALSE(gate->isHolding()) << typed;
    }
}

TEST_F(SettingsStoreAccountTests, aDoubleConfirmSendsOneRequestAndSuccessSignsOutOnce)
{
    // Submitting the sheet and confirming lead to the same deletion, so the second call finds one
    // running and sends nothing.
    store->submitSheet();
    store->confirmDeleteAccount();
    EXPECT_EQ(service->deletions.size(), 1u);
    EXPECT_TRUE(store->form().deleting);
    EXPECT_TRUE(gate->isHolding()) << "a sign-out during the deletion must wait";
    EXPECT_TRUE(service->calls.empty()) << "the account page's sheet sends no profile write";

    answerDeletion(nullptr);
    EXPECT_EQ(deletedCalls, 1);
    EXPECT_FALSE(deleteSheetShown());
    EXPECT_FALSE(store->form().deleting);
    EXPECT_FALSE(gate->isHolding());
}

TEST_F(SettingsStoreAccountTests, aCouldNotCloseAnswerIsRetriedOnceAfterAPause)
{
    EXPECT_FALSE(store->awaitsTick());
    store->confirmDeleteAccount();
    EXPECT_TRUE(store->awaitsTick()) << "a deletion under way may need its retry";
    answerDeletion(closeFailed());
    EXPECT_TRUE(store->awaitsTick()) << "the retry waits for the tick after its pause";
    EXPECT_TRUE(service->deletions.empty()) << "the retry waits for its pause";
    // Half a second is still within the pause, so this tick must not send the retry.
    clock += std::chrono::milliseconds(500);
    store->tick();
    EXPECT_TRUE(service->deletions.empty());
    pauseForRetry();
    ASSERT_EQ(service->deletions.size(), 1u);

    answerDeletion(nullptr);
    EXPECT_EQ(deletedCalls, 1);
    EXPECT_FALSE(store->awaitsTick());
    // Once the retry has succeeded, more time and another tick must not send a third request.
    pauseForRetry();
    EXPECT_TRUE(service->deletions.empty());
    EXPECT_EQ(deletedCalls, 1);
}

TEST_F(SettingsStoreAccountTests, failuresAreWordedByKindAndLanguage)
{
    struct Case {
        std::string name;
        std::exception_ptr first;
        // Null when a single answer settles the case: an unreachable service is reported straight
        // away, without a retry.
        std::exception_ptr second;
        Lang lang;
        std::string text;
    };
    // A second close failure shows the server's own message in English if there is one and a fixed
    // sentence if not. In Arabic the fixed sentence is used even when the server sent a message.
    const std::vector<Case> cases {
        {"network", unreachable(), nullptr, Lang::en,
            "Couldn't delete your account. Check your internet and try again."},
        {"twice close-failed with a message", closeFailed(), closeFailed("Closing failed (ref 7)."), Lang::en,
            "Closing failed (ref 7)."},
        {"twice close-failed without a message", closeFailed(), closeFailed(), Lang::en,
            "Your data was deleted, but the account could not be closed. Try again."},
        {"twice close-failed in Arabic", closeFailed(), closeFailed("Closing failed."), Lang::ar,
            "حُذفت بياناتك، لكن تعذّر إغلاق الحساب. حاول مرة أخرى."},
    };
    for (const Case& each : cases) {
        // The language is part of the profile, so it is switched by loading one. The cases share
        // one store, and each starts from the sheet that the failure before it left open.
        if (store->lang() != each.lang) {
            ProfileView view = profileAt(6);
            view.settings.uiLanguage = each.lang == Lang::ar ? "ar" : "en";
            store->load();
            service->answer(view);
        }
        store->confirmDeleteAccount();
        answerDeletion(each.first);
        if (each.second) {
            pauseForRetry();
            answerDeletion(each.second);
        }
        EXPECT_EQ(store->form().error, each.text) << each.name;
        EXPECT_TRUE(deleteSheetShown()) << each.name << ": the sheet stays for another try";
        EXPECT_EQ(store->form().confirmText, " DELETE\n") << each.name;
        EXPECT_FALSE(store->form().deleting) << each.name;
        EXPECT_TRUE(gate->isHolding()) << each.name << ": the gate holds while the sheet can retry";
    }
    EXPECT_EQ(deletedCalls, 0);

    // No deletion is running any more, so closing the sheet ends the last reason to hold.
    store->setSheet(std::nullopt);
    EXPECT_FALSE(gate->isHolding()) << "closing the sheet releases the gate";
}

TEST_F(SettingsStoreAccountTests, aClosedWindowKeepsTheSheetUntilTheOutcomeThenClosesIt)
{
    store->confirmDeleteAccount();
    store->settingsWindowClosed();
    EXPECT_TRUE(deleteSheetShown()) << "a running deletion keeps its sheet";
    EXPECT_TRUE(gate->isHolding());

    // With the window closed nobody can try again, so a failure closes the sheet and releases the
    // gate, unlike a failure in an open window.
    answerDeletion(unreachable());
    EXPECT_FALSE(deleteSheetShown());
    EXPECT_FALSE(gate->isHolding());
}

TEST_F(SettingsStoreAccountTests, aFailureAfterTheSheetWasReplacedReleasesTheGate)
{
    store->confirmDeleteAccount();
    store->setSheet(AddDictionarySheet {});
    EXPECT_TRUE(gate->isHolding()) << "a running deletion keeps holding";
    // The sheet that could have retried is gone, so the failure has to release the gate; otherwise
    // a sign-out would wait for good.
    answerDeletion(unreachable());
    EXPECT_FALSE(gate->isHolding());
}

TEST_F(SettingsStoreAccountTests, aSignOutHeldDuringTheDeletionIsReleasedWithIt)
{
    int signOuts = 0;
    // Replaces the fixture's gate with one that counts sign-outs, and is handed to the store
    // before the deletion starts.
    gate = std::make_shared<SignOutGate>([&] { ++signOuts; }, [] { return 0; }, nullptr, [] {});
    store->setSignOutGate(gate);
    store->confirmDeleteAccount();
    // The news of the deletion reaches the gate before the request is answered, so the sign-out is
    // noted as held and not carried out.
    gate->accountDeleted(true, std::nullopt);
    EXPECT_EQ(signOuts, 0);
    EXPECT_TRUE(gate->heldSignOut());
    store->didSignOut();
    EXPECT_TRUE(deleteSheetShown()) << "signing out does not close a running deletion's sheet";

    answerDeletion(nullptr);
    EXPECT_FALSE(gate->isHolding());
    EXPECT_EQ(deletedCalls, 1) << "the application's own reaction signs out";
}

} // namespace
} // namespace zorvi::test
