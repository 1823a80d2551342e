/*
 * Shows the account page and the LinkedIn panel in a test host and drives them as a user would,
 * then reads the result back from the widgets and from the store behind them. Tests set the store
 * state first and build the page afterwards, while two of them change the state under a visible
 * page and process events before looking again. Widgets are fetched from the page after such a
 * change, because the page may replace its content.
 */
#include "InsightsPage/InsightsPageModel.h"
#include "Interface/L10n.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Status/RingSpinner.h"
#include "Kit/Text/TextLabel.h"
#include "MainPages/Account/AccountPage.h"
#include "MainPages/Account/LinkedInPanel.h"
#include "MainPages/Account/SyncChipView.h"
#include "Models/AccountPanelModel.h"
#include "Profile/AccountInfo.h"
#include "Profile/ProfileAPIError.h"
#include "SettingsStore/SettingsSubpanel.h"
#include "SettingsStore/TextCopyPort.h"
#include "Windows/WindowsTestSupport.h"

#include <QLabel>

namespace zorvi::app {
namespace {

// Stands in for the clipboard and keeps the copied strings in order, so a test can check both how
// many copies were made and their exact bytes.
class RecordingCopy final : public TextCopyPort {
public:
    void copy(const std::string& text) override { copied.push_back(text); }
    std::vector<std::string> copied;
};

class AccountPageTests : public test::WindowsFixture {
protected:
    // An account without an address has an empty one.
    void signIn(std::optional<std::string> name, std::string email)
    {
        core().setSignedIn(true);
        core().noteAccount(
            AccountInfo {.userId = "u-1", .email = std::move(email), .name = std::move(name), .features = {}});
    }
    // An empty optional removes the insights sample altogether, which is a different state from a
    // sample with a total of zero.
    void lifetime(std::optional<std::int64_t> words)
    {
        if (!words) {
            core().insights().setSample(std::nullopt);
            return;
        }
        InsightsModel sample;
        sample.total = *words;
        core().insights().setSample(sample);
    }

    std::unique_ptr<test::KitHost> show(Lang lang = Lang::en)
    {
        // The pointer is overwritten on each call, before the caller's old host is released by the
        // assignment, so page refers to the newest page.
        page = new AccountPage(model);
        return std::make_unique<test::KitHost>(page, ThemeContext {.lang = lang}, QSize(600, 500));
    }

    // Members are initialised before SetUp runs, so the base fixture has to have built object by
    // the end of its own constructor.
    AccountPanelModel model {*object};
    AccountPage* page {nullptr};
};

TEST_F(AccountPageTests, theIdentityRowNamesTheAccountOrItsAddressAlone)
{
    signIn("Layla Hassan", "layla@example.com");
    auto shown = show();
    ASSERT_NE(page->titleLine(), nullptr);
    EXPECT_EQ(page->titleLine()->text(), QStringLiteral("Layla Hassan"));
    ASSERT_NE(page->addressLine(), nullptr);
    // U+2066 and U+2069 are the left-to-right isolate and its closing mark. They keep the address
    // in order inside right-to-left text.
    EXPECT_EQ(page->addressLine()->text(), QStringLiteral("\u2066layla@example.com\u2069"));

    signIn(std::nullopt, "layla@example.com");
    shown = show(Lang::ar);
    // Without a name the address moves up to the title line. It carries no isolate marks there, so
    // the label itself must be set left to right even in Arabic.
    EXPECT_EQ(page->titleLine()->text(), QStringLiteral("layla@example.com"));
    EXPECT_EQ(page->titleLine()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(page->addressLine(), nullptr) << "no second line";

    signIn(std::nullopt, "");
    shown = show();
    // With neither name nor address there is no title line at all, yet the rest of the row, such
    // as the sync chip, stays.
    EXPECT_EQ(page->titleLine(), nullptr);
    EXPECT_NE(page->syncChip(), nullptr);
}

TEST_F(AccountPageTests, theCertificateRowNeedsAThousandWords)
{
    signIn("Layla Hassan", "layla@example.com");
    // Both ways of falling short are tried: no lifetime figure at all, and 999, one word under the
    // limit. The 1000 set after the loop is the first value that shows the button.
    for (const std::optional<std::int64_t> words : {std::optional<std::int64_t>(), std::optional<std::int64_t>(999)}) {
        lifetime(words);
        const auto shown = show();
        EXPECT_EQ(page->certificateButton(), nullptr);
    }
    lifetime(1000);
    const auto shown = show();
    ASSERT_NE(page->certificateButton(), nullptr);
    // A mark is planted beforehand, otherwise the check that opening the panel clears it would
    // pass without any clearing.
    core().setLinkedInCopied(LinkedInField::FieldLabel::url);
    page->certificateButton()->click();
    EXPECT_EQ(core().linkedInCopied(), std::nullopt) << "the panel opens with nothing marked copied";
    EXPECT_EQ(core().settingsRoute().top(), SettingsSubpanel {LinkedInSubpanel {LinkedInWords {1000}}});
}

TEST_F(AccountPageTests, theButtonsReachTheApplicationAndTheSheet)
{
    int signOuts = 0;
    int signIns = 0;
    core().onSignOut = [&] { ++signOuts; };
    core().onSignIn = [&] { ++signIns; };
    signIn("Layla Hassan", "");
    const auto shown = show();
    page->signOutButton()->click();
    EXPECT_EQ(signOuts, 1);
    // The form is given a confirmation word first, so the empty form seen afterwards proves that
    // opening the sheet resets it.
    core().editForm([](SheetForm& form) { form.confirmText = "DELETE"; });
    page->deleteButton()->click();
    EXPECT_EQ(core().sheet(), SheetKind {DeleteAccountSheet {}});
    EXPECT_EQ(core().form().confirmText, "") << "the sheet opens on an empty form";

    // Signing out while the page shows turns it to its signed-out content.
    core().setSignedIn(false);
    // The switch to signed-out content is complete once events have been processed, so the buttons
    // are looked up after this call.
    QApplication::processEvents();
    ASSERT_NE(page->signInButton(), nullptr);
    EXPECT_EQ(page->signOutButton(), nullptr);
    page->signInButton()->click();
    EXPECT_EQ(signIns, 1);
}

TEST_F(AccountPageTests, theChipFollowsTheStoresSyncStateAndStandsStillForSnapshots)
{
    signIn("Layla Hassan", "");
    // Set before the page is built. The spinner is still present for the syncing state but does
    // not tick, which keeps pictures of the page repeatable.
    core().setAnimateSpinners(false);
    const auto shown = show();
    ASSERT_NE(page->syncChip(), nullptr);
    // No profile has loaded yet: the store says syncing.
    EXPECT_EQ(page->syncChip()->chip(), SyncChip::syncing);
    ASSERT_NE(page->syncChip()->spinner(), nullptr);
    EXPECT_FALSE(page->syncChip()->spinner()->ticking());

    core().load();
    service->fail(ProfileAPIError::Unreachable {});
    QApplication::processEvents();
    ASSERT_NE(page->syncChip(), nullptr);
    EXPECT_EQ(page->syncChip()->chip(), SyncChip::failed);
    EXPECT_EQ(page->syncChip()->spinner(), nullptr);
}

class LinkedInPanelTests : public test::WindowsFixture {
protected:
    std::unique_ptr<test::KitHost> show(LinkedInVariant variant, Lang lang = Lang::en)
    {
        // The copy port and the language go into the store before the panel is built. The port is
        // shared with the store, so the test can read what was copied through its own pointer.
        core().setTextCopy(copy);
        core().setLanguage(lang);
        panel = new LinkedInPanel(model, variant, std::nullopt);
        return std::make_unique<test::KitHost>(panel, ThemeContext {.lang = lang}, QSize(560, 600));
    }

    std::shared_ptr<RecordingCopy> copy {std::make_shared<RecordingCopy>()};
    AccountPanelModel model {*object};
    LinkedInPanel* panel {nullptr};
};

TEST_F(LinkedInPanelTests, copyingARowPutsItsBareValueAloneAndMovesTheCopiedMark)
{
    const auto shown = show(LinkedInTopUser {202610}, Lang::ar);
    ASSERT_EQ(panel->copyButtons().size(), 4);
    panel->copyButtons()[3]->click();
    ASSERT_EQ(copy->copied.size(), 1U);
    // In UTF-8 both isolate marks begin with the byte E2 (U+2066 is E2 81 A6), so its absence
    // shows that the clipboard text has neither, although the label shown on screen starts with
    // one.
    EXPECT_EQ(copy->copied.back().find('\xE2'), std::string::npos) << "no direction marks in the copied address";
    EXPECT_TRUE(panel->values()[3]->text().startsWith(QChar(0x2066))) << "shown left to right";
    // The labels are read again on each call, since a press changes the text of more than one
    // button.
    const auto titles = [this] {
        QStringList list;
        for (AppButton* button : panel->copyButtons())
            list.append(button->text());
        return list;
    };
    const QString copied = QString::fromUtf8(L10n::t(K::linkedInCopied, Lang::ar).data());
    const QString plain = QString::fromUtf8(L10n::t(K::linkedInCopy, Lang::ar).data());
    EXPECT_EQ(titles(), (QStringList {plain, plain, plain, copied}));

    panel->copyButtons()[0]->click();
    // The store holds one copied field at a time, so marking the first row takes the mark away
    // from the fourth.
    EXPECT_EQ(titles(), (QStringList {copied, plain, plain, plain}));
    EXPECT_EQ(core().linkedInCopied(), LinkedInField::FieldLabel::name);
}

TEST_F(LinkedInPanelTests, aTopUserCertificateIsIssuedInTheMonthOfTheAward)
{
    // The award month is packed as year times 100 plus month: 202610 is month 10 of 2026, shown as
    // October 2026.
    const auto shown = show(LinkedInTopUser {202610});
    EXPECT_EQ(panel->values()[2]->text(), QStringLiteral("\u2066October 2026\u2069"));
    EXPECT_EQ(panel->values()[1]->text(), QStringLiteral("\u2066Zorvi\u2069"));
}

} // namespace
} // namespace zorvi::app
