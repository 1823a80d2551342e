/*
 * Shows the general, device and data panels on a settings store and checks what they display and
 * what their controls change. A test prepares the store through core(), builds a panel on a model
 * from pages(), and hands it to a KitHost of fixed size. It then reads labels, switches and
 * buttons back from the widget tree. Panels redraw when the store changes, so a widget is looked
 * up again after a change, with pending events processed before the search.
 */
#include "DataExport/DataExportFlow.h"
#include "DataExport/DataExportPort.h"
#include "Interface/L10n.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/ToggleSwitch.h"
#include "Kit/Status/NoticeBar.h"
#include "Kit/Status/PermissionChip.h"
#include "Kit/Text/TextLabel.h"
#include "Models/DataPrivacyPanelModel.h"
#include "Models/DevicePanelModel.h"
#include "Models/GeneralPanelModel.h"
#include "Models/PageModels.h"
#include "Output/LearningAvailability.h"
#include "SettingsPanels/DataPrivacy/DataPrivacyPanel.h"
#include "SettingsPanels/General/GeneralPanel.h"
#include "SettingsPanels/PanelKit/PanelGroup.h"
#include "SettingsPanels/PanelKit/PanelRow.h"
#include "SettingsPanels/PanelKit/RadioRow.h"
#include "SettingsPanels/PanelsTestSupport.h"
#include "SettingsPanels/System/SystemPanel.h"
#include "SettingsStore/SystemSettingsControl.h"
#include "ShortcutDisplay/ShortcutList.h"
#include "Twins/InMemoryPermissions.h"

namespace zorvi::app {
namespace {

using test::qs;
using test::shownContent;
using test::shownTexts;

class SettingsPanelsTests : public test::PanelsFixture {
protected:
    // The switch of the row whose title is `title`.
    static ToggleSwitch* switchOf(QWidget* panel, const QString& title)
    {
        // Redraws may still be waiting in the event queue; without this the search could find rows
        // from before the last store change.
        QApplication::processEvents();
        for (PanelRow* row : shownContent(panel)->findChildren<PanelRow*>()) {
            if (row->titleLabel()->text() == title)
                return row->findChild<ToggleSwitch*>();
        }
        return nullptr;
    }

    // The texts of the panel's buttons.
    static QStringList buttonTexts(QWidget* panel)
    {
        QApplication::processEvents();
        QStringList texts;
        for (const AppButton* button : shownContent(panel)->findChildren<AppButton*>())
            texts.push_back(button->text());
        return texts;
    }

    // The set is the whole answer of the new probe, so a permission left out reads as missing, and
    // a second call replaces the first grant instead of adding to it.
    void grant(std::set<Permission> granted)
    {
        auto probe = std::make_shared<InMemoryPermissions>();
        probe->grantedNow = std::move(granted);
        core().setPermissionProbe(probe);
    }

    // Puts the store in the signed-in state: accounts enabled, then signed in, then the account
    // with its features. The features decide which switches the data panel draws; signIn({}) gives
    // the default ones.
    void signIn(AccountFeatures features)
    {
        core().setAccountsEnabled(true);
        core().setSignedIn(true);
        core().noteAccount(AccountInfo {.userId = "u-1", .email = "r@example.com", .name = {}, .features = features});
    }
};

TEST_F(SettingsPanelsTests, theGeneralPanelShowsItsRowsInBothLanguages)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        object = makeStore(lang);
        // The probe belongs to the store, so the grant follows makeStore(); a grant made before it
        // would go to the store being replaced.
        grant({allPermissions.begin(), allPermissions.end()});
        auto* panel = new GeneralPanel(pages().general());
        test::KitHost host(panel, {.lang = lang}, QSize(640, 1000));
        const QStringList shown = shownTexts(panel);
        for (const K key : {K::holdToTalkSub, K::appLanguage, K::theme, K::launchAtLogin, K::learnFromCorrections,
                 K::learnHelp, K::permissions, K::checkLearningRow, K::checkSwitchingRow})
            EXPECT_TRUE(shown.contains(qs(L10n::t(key, lang)))) << L10n::t(key, lang);
        EXPECT_TRUE(shown.contains(qs(L10n::t(K::autoDetect, lang)))) << "the microphone summary";
        EXPECT_EQ(shownContent(panel)->findChildren<NoticeBar*>().size(), 0) << "everything granted: no notice";
        EXPECT_EQ(shownContent(panel)->findChildren<PermissionChip*>().size(), 3);
    }
}

TEST_F(SettingsPanelsTests, theNoticeNamesTheFirstMissingPermissionAndAsksForItAlone)
{
    grant({Permission::inputMonitoring});
    std::vector<Permission> asked;
    core().onRequestPermission = [&](Permission permission) { asked.push_back(permission); };
    auto* panel = new GeneralPanel(pages().general());
    test::KitHost host(panel, {}, QSize(640, 1000));
    QApplication::processEvents();
    auto* notice = shownContent(panel)->findChild<NoticeBar*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->label()->text(), qs(L10n::t(K::microphoneOffNotice, Lang::en)));
    notice->button()->click();
    EXPECT_EQ(asked, std::vector {Permission::microphone});
}

TEST_F(SettingsPanelsTests, openingTheGeneralPanelReadsTheSystemAgainOnce)
{
    int refreshed = 0;
    // The hook is in place before the panel exists, because the refresh comes with building and
    // showing it, with no click from the test.
    core().refreshSystemState = [&] { ++refreshed; };
    auto* panel = new GeneralPanel(pages().general());
    test::KitHost host(panel, {}, QSize(640, 1000));
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(core().permissionTick(), 1);
}

TEST_F(SettingsPanelsTests, theGeneralSwitchesGoThroughTheirHooksAndTheProfile)
{
    int toggles = 0;
    core().onToggleLogin = [&] { ++toggles; };
    auto* panel = new GeneralPanel(pages().general());
    test::KitHost host(panel, {}, QSize(640, 1000));
    // Finds the label first and then a switch under the same parent, so it does not depend on a
    // PanelRow title as switchOf() does. It searches anew on each call, since a redraw may replace
    // the switch.
    const auto toggleOf = [&](K key) -> ToggleSwitch* {
        QApplication::processEvents();
        for (TextLabel* label : shownContent(panel)->findChildren<TextLabel*>()) {
            if (label->text() == qs(L10n::t(key, Lang::en)))
                return label->parentWidget()->findChild<ToggleSwitch*>();
        }
        return nullptr;
    };
    ToggleSwitch* login = toggleOf(K::launchAtLogin);
    ASSERT_NE(login, nullptr);
    login->click();
    EXPECT_EQ(toggles, 1);
    // The hook above counts the click and leaves the store's login state alone, so the switch
    // looked up after it still reads off.
    EXPECT_FALSE(toggleOf(K::launchAtLogin)->isOn()) << "the hook sets the state, not the switch";

    ToggleSwitch* learning = toggleOf(K::learnFromCorrections);
    ASSERT_NE(learning, nullptr);
    EXPECT_TRUE(learning->isOn()) << "on without a profile";
    learning->click();
    ASSERT_FALSE(service->calls.empty()) << "without a profile the store asks for one first";
    EXPECT_EQ(service->calls.front().name, "get");
}

TEST_F(SettingsPanelsTests, theVersionRowOffersARestartOnlyWhenAnUpdateWaits)
{
    int restarts = 0;
    core().onRestartNow = [&] { ++restarts; };
    core().setAppVersion("1.3");
    auto* panel = new GeneralPanel(pages().general());
    test::KitHost host(panel, {}, QSize(640, 1000));
    const auto restartButton = [&]() -> AppButton* {
        QApplication::processEvents();
        for (AppButton* button : shownContent(panel)->findChildren<AppButton*>()) {
            if (button->text() == QStringLiteral("Restart now"))
                return button;
        }
        return nullptr;
    };
    EXPECT_EQ(restartButton(), nullptr);
    EXPECT_TRUE(shownTexts(panel).contains(QStringLiteral("Version 1.3 · Up to date")));
    // The status changes while the panel is on screen, so the button has to appear by a redraw,
    // not by opening the panel again.
    core().setUpdateStatus(UpdateStatus::ready("1.4"));
    ASSERT_NE(restartButton(), nullptr);
    restartButton()->click();
    EXPECT_EQ(restarts, 1);
}

TEST_F(SettingsPanelsTests, theLearningBlockListsCheckedApplicationsTwoToARow)
{
    auto availability = std::make_shared<LearningAvailability>("learningAvailability", *defaults);
    core().setAvailability(availability);
    auto* panel = new GeneralPanel(pages().general());
    test::KitHost host(panel, {}, QSize(640, 1200));
    EXPECT_FALSE(shownTexts(panel).contains(qs(L10n::t(K::whereLearningWorks, Lang::en))));

    availability->record("a.browser", "Browser", true);
    availability->record("a.chat", "Chat", true);
    availability->record("a.writer", "Writer", false);
    // The records went straight to the shared object; raising the tick is the store change that
    // makes the open panel read them.
    core().raisePermissionTick();
    const QStringList shown = shownTexts(panel);
    EXPECT_TRUE(shown.contains(qs(L10n::t(K::whereLearningWorks, Lang::en))));
    // count() compares whole texts. Of the three records, two are true and one is false, so the
    // words for an unavailable application appear once.
    EXPECT_EQ(shown.count(qs(L10n::t(K::notAvailable, Lang::en))), 1) << "only the unreadable one";
}

TEST_F(SettingsPanelsTests, aDeviceSwitchRedrawsTheOtherRows)
{
    core().setSwitch(SettingsRowId::pauseMusic, true);
    auto* experimental = new SystemPanel(pages().experimental());
    test::KitHost host(experimental, {}, QSize(640, 600));
    const QString pause = qs(L10n::t(K::pauseMusic, Lang::en));
    ASSERT_TRUE(switchOf(experimental, pause)->isOn());

    auto* system = new SystemPanel(pages().system());
    test::KitHost systemHost(system, {}, QSize(640, 700));
    switchOf(system, qs(L10n::t(K::muteAllAudio, Lang::en)))->click();
    // Turning mute on also turns pause music off in the store. The experimental panel has to show
    // that, although the click was made in the system panel.
    EXPECT_TRUE(core().system().isOn(SettingsRowId::muteAudio));
    EXPECT_FALSE(switchOf(experimental, pause)->isOn()) << "the experimental panel drew the change";
}

TEST_F(SettingsPanelsTests, theCommandKeyPickerShowsOnlyWhileTheKeyIsOn)
{
    auto* panel = new SystemPanel(pages().experimental());
    test::KitHost host(panel, {}, QSize(640, 600));
    const QString title = qs(ShortcutList::title(ShortcutListItem {ShortcutAction::command}, Lang::en));
    EXPECT_EQ(shownContent(panel)->findChild<QAbstractButton*>(QStringLiteral("commandKeyPicker")), nullptr);
    switchOf(panel, title)->click();
    // The picker comes with the redraw after the click, which needs events to run.
    QApplication::processEvents();
    EXPECT_NE(shownContent(panel)->findChild<QAbstractButton*>(QStringLiteral("commandKeyPicker")), nullptr);
    DevicePanelModel model(*object, SettingsPanel::experimental);
    const auto choices = model.commandKeyChoices();
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_TRUE(choices[0].ticked) << "the first free key, right Super";
    EXPECT_FALSE(choices[2].enabled) << "right Alt is push to talk's";
}

TEST_F(SettingsPanelsTests, theDataPanelShowsWhatTheAccountOffers)
{
    struct Case {
        std::string name;
        std::function<void()> setup;
        int groups;
        int switches;
        bool yourData;
    };
    // Signing in takes the groups from 1 to 3 in both signed-in cases; the features move the
    // switches from 1 with context alone to 3 with cloud storage and improve as well. The setups
    // are functions because they must run on the store made inside the loop, not when the table is
    // built.
    const std::vector<Case> cases {
        {"signed out", [] {}, 1, 0, false},
        {"context only", [this] { signIn({.cloudStorage = false, .context = true, .improve = false}); }, 3, 1, true},
        {"everything", [this] { signIn({.cloudStorage = true, .context = true, .improve = true}); }, 3, 3, true},
    };
    for (const Lang lang : {Lang::en, Lang::ar}) {
        for (const Case& c : cases) {
            object = makeStore(lang);
            c.setup();
            auto* panel = new DataPrivacyPanel(pages().dataPrivacy());
            test::KitHost host(panel, {.lang = lang}, QSize(640, 1000));
            QApplication::processEvents();
            EXPECT_EQ(shownContent(panel)->findChildren<PanelGroup*>().size(), c.groups) << c.name;
            EXPECT_EQ(shownContent(panel)->findChildren<ToggleSwitch*>().size(), c.switches) << c.name;
            EXPECT_EQ(shownTexts(panel).contains(qs(L10n::t(K::downloadData, lang))), c.yourData) << c.name;
            EXPECT_TRUE(shownTexts(panel).contains(qs(L10n::t(K::localStore, lang)))) << c.name;
        }
    }
}

TEST_F(SettingsPanelsTests, choosingAutoDeleteAsksFirstAndTheSelectionStays)
{
    auto* panel = new DataPrivacyPanel(pages().dataPrivacy());
    test::KitHost host(panel, {}, QSize(640, 800));
    QApplication::processEvents();
    auto* day = shownContent(panel)->findChild<RadioRow*>(QStringLiteral("day"));
    ASSERT_NE(day, nullptr);
    day->click();
    // The click opens a question in place of saving: the store now holds the auto-delete sheet.
    EXPECT_EQ(core().dataSheet(), DataSheet::autoDelete);
    QApplication::processEvents();
    // Selection follows the saved setting, not the last click, so after the redraw "store" is
    // still selected and "day" is not.
    EXPECT_TRUE(shownContent(panel)->findChild<RadioRow*>(QStringLiteral("store"))->isSelected());
    EXPECT_FALSE(shownContent(panel)->findChild<RadioRow*>(QStringLiteral("day"))->isSelected());
}

// An export port that answers inside the call, with answers the test sets beforehand. Because the
// completion runs before status() returns, the flow knows the state as soon as the panel is shown
// and the test has nothing to wait for.
struct CountingExport final : DataExportPort {
    void status(std::function<void(std::optional<ExportStatus>)> completion) override
    {
        ++statuses;
        completion(answer);
    }
    void request(std::function<void(ExportRequestAnswer)> completion) override { completion(requested); }
    // Building is an unfinished state, so by default the flow has a reason to poll again.
    ExportStatus answer {ExportBuilding {}};
    ExportRequestAnswer requested {ExportRequestAnswer::building};
    int statuses {0};
};

TEST_F(SettingsPanelsTests, theExportIsAskedForWhenThePanelOpensAndStopsWhenItGoes)
{
    CountingExport port;
    // Scheduled work is collected instead of run, so the test decides when a poll happens; the
    // delay is ignored.
    std::vector<std::function<void()>> polls;
    auto flow = std::make_shared<DataExportFlow>(
        port, [this] { return clock; }, [&](Seconds, std::function<void()> work) { polls.push_back(std::move(work)); });
    core().setDataExport(flow);
    signIn({});
    {
        auto* panel = new DataPrivacyPanel(pages().dataPrivacy());
        test::KitHost host(panel, {}, QSize(640, 1000));
        EXPECT_EQ(port.statuses, 1);
        EXPECT_TRUE(shownTexts(panel).contains(qs(L10n::t(K::exportBuilding, Lang::en)))) << "the building chip";
        ASSERT_FALSE(polls.empty());
    }
    // The host's scope has ended, so these polls run with the panel gone. A poll that still asked
    // would raise the count above 1.
    for (auto& poll : polls)
        poll();
    EXPECT_EQ(port.statuses, 1) << "the panel went: no more polling";
}

// A copy refused while the flow was open (one a day) still reads refused
// when the panel comes on screen: its status is not asked for again until
// the panel has closed, so "Request a copy" does not come back at once.
TEST_F(SettingsPanelsTests, aRefusedCopyStaysRefusedWhenThePanelShows)
{
    CountingExport port;
    // The status says no copy exists, while a request is answered with the limit. If the panel
    // asked for the status again, this answer would replace the refusal with "Request a copy".
    port.answer = ExportNone {};
    port.requested = ExportRequestAnswer::limit;
    auto flow = std::make_shared<DataExportFlow>(
        port, [this] { return clock; }, [](Seconds, std::function<void()>) {});
    core().setDataExport(flow);
    signIn({});
    // The flow is opened by hand before a panel exists: panelOpened() asks for the status, which
    // makes the count 1, and request() then gets the refusal.
    flow->panelOpened();
    flow->request();
    {
        auto* panel = new DataPrivacyPanel(pages().dataPrivacy());
        test::KitHost host(panel, {}, QSize(640, 1000));
        EXPECT_EQ(port.statuses, 1);
        EXPECT_TRUE(shownTexts(panel).contains(qs(L10n::t(K::exportLimitSub, Lang::en))));
        const QStringList buttons = buttonTexts(panel);
        EXPECT_TRUE(buttons.contains(qs(L10n::t(K::exportTryAgain, Lang::en))));
        EXPECT_FALSE(buttons.contains(qs(L10n::t(K::requestCopy, Lang::en))));
    }
    // The first panel and its host are gone by now, which closed the flow. This opening asks
    // again, taking the count from 1 to 2, and the answer that no copy exists brings the request
    // button back.
    auto* again = new DataPrivacyPanel(pages().dataPrivacy());
    test::KitHost host(again, {}, QSize(640, 1000));
    EXPECT_EQ(port.statuses, 2) << "closed and shown again: the status is asked afresh";
    EXPECT_TRUE(buttonTexts(again).contains(qs(L10n::t(K::requestCopy, Lang::en))));
}

} // namespace
} // namespace zorvi::app
