/*
 * Runs the helpers that put a settings store into sample states and reads the store back after
 * each one. Several tests run the same setup twice with different arguments, so the second round
 * also shows that what the first left behind is replaced. The fixture's service and timers keep
 * their own records, which show that loading a sample calls no service and that a fixed export
 * leaves no timer waiting. The last test uses no store and drives the support port alone.
 */
#include "ProfileImport/ImportPreview.h"
#include "Samples/SampleClock.h"
#include "Samples/SampleImport.h"
#include "Samples/SampleProfile.h"
#include "Samples/SampleSetups.h"
#include "Samples/SnapshotSupportPort.h"
#include "SettingsStore/StoreFixture.h"
#include "Shortcuts/KeyCode.h"
#include "SupportMessages/SupportMessage.h"

#include <gtest/gtest.h>

namespace zorvi::test {

class SampleSetupsTest : public StoreFixture { };

TEST_F(SampleSetupsTest, LoadingASampleSetsTheLanguageAndForgetsClosedBanners)
{
    // The banner is closed and the theme changed before each load, so the checks below prove that
    // the load resets them; on an untouched store they could pass without any reset.
    for (const Lang lang : {Lang::ar, Lang::en}) {
        store->closeBanner("dictionary");
        store->setTheme(ThemeChoice::dark);
        Samples::loadSample(*store, Samples::sampleProfile(lang));
        EXPECT_EQ(store->lang(), lang);
        EXPECT_TRUE(store->banners().closed().empty());
        EXPECT_EQ(store->theme(), ThemeChoice::system);
        EXPECT_EQ(store->now(), Samples::sampleNow());
        EXPECT_EQ(store->stats(), Samples::sampleStats());
        EXPECT_EQ(store->presetLists(), Samples::samplePresets());
        EXPECT_TRUE(store->styleTargets().empty());
    }
    // A sample is installed without asking the service.
    EXPECT_TRUE(service->calls.empty());
}

TEST_F(SampleSetupsTest, AccountSetupSignsTheSampleAccountInOnTheAccountPanel)
{
    Samples::accountSetup(*store, Lang::ar, SyncChip::failed);
    EXPECT_TRUE(store->signedIn());
    EXPECT_TRUE(store->accountsEnabled());
    EXPECT_EQ(store->accountUserId(), "user_sample");
    EXPECT_EQ(store->syncChip(), SyncChip::failed);
    EXPECT_FALSE(store->animateSpinners());
    EXPECT_EQ(store->settingsRoute().panel, SettingsPanel::account);
    EXPECT_EQ(store->lang(), Lang::ar);
}

TEST_F(SampleSetupsTest, PanelSetupAnswersTheExportAtOnce)
{
    Samples::panelSetup(*store, Lang::en, SettingsPanel::dataPrivacy, true, ExportStatus {ExportBuilding {}});
    // Stops the test on null, because the next line reads through the pointer.
    ASSERT_NE(store->dataExport(), nullptr);
    EXPECT_EQ(store->dataExport()->state(), DataExportState {ExportBuilding {}});
    // The bool passed to the setup decides the account's features through gateFeatures; the later
    // call with false covers the other side.
    EXPECT_EQ(store->fetchedAccount()->features, Samples::gateFeatures(true));
    EXPECT_EQ(store->settingsRoute().panel, SettingsPanel::dataPrivacy);

    // The flow reads the samples' clock, not today's date: an export ready for
    // a month after the sample's day stays ready in every later year, and one
    // that expired on the sample's day reads idle.
    const TimePoint inAMonth = Samples::sampleNow() + std::chrono::seconds(2'592'000);
    // The 2'592'000 seconds are 30 days of 86'400 seconds, so this end lies after the store's
    // clock and the state passes through unchanged.
    Samples::panelSetup(*store, Lang::en, SettingsPanel::dataPrivacy, true, ExportStatus {ExportReady {inAMonth}});
    EXPECT_EQ(store->dataExport()->state(), DataExportState {ExportReady {inAMonth}});
    // The end equals the clock's own time exactly, and that already counts as expired.
    Samples::panelSetup(
        *store, Lang::en, SettingsPanel::dataPrivacy, false, ExportStatus {ExportReady {Samples::sampleNow()}});
    EXPECT_EQ(store->dataExport()->state(), DataExportState {ExportIdle {}});
    EXPECT_EQ(store->fetchedAccount()->features, Samples::gateFeatures(false));

    // The answer is fixed in advance, so request() has reached its final state when it returns and
    // nothing has to be waited for.
    const std::shared_ptr<DataExportFlow> limited = Samples::fixedExport(ExportNone {}, ExportRequestAnswer::limit);
    limited->request();
    EXPECT_EQ(limited->state(), DataExportState {ExportLimited {}});
    EXPECT_EQ(timers.waiting(), 0U);
}

TEST_F(SampleSetupsTest, ShortcutsSetupBindsTheFirstTransformAndHoversARow)
{
    Samples::shortcutsSetup(*store, Lang::en, ShortcutSet::defaults(), 3);
    EXPECT_EQ(store->hovered(), "shortcut-3");
    EXPECT_EQ(store->settingsRoute().panel, SettingsPanel::general);
    EXPECT_EQ(store->settingsRoute().top(), SettingsSubpanel {ShortcutsSubpanel {}});
    // The setup was given the default set, so this chord on t1 is its own addition.
    const KeyChord expected {.modifiers = {Modifier::leftControl, Modifier::leftAlt}, .keyCode = KeyCode::l};
    EXPECT_EQ(store->shortcuts().customChord("t1"), expected);
    EXPECT_EQ(store->profile()->transforms.size(), 2U);

    // Without a row the hover of the first call must be cleared, not kept.
    Samples::shortcutsSetup(*store, Lang::en, ShortcutSet::defaults(), std::nullopt);
    EXPECT_EQ(store->hovered(), std::nullopt);
}

TEST_F(SampleSetupsTest, GrantedPermissionsButTheMissingOnes)
{
    // The set lists the permissions to leave out; the others are granted.
    Samples::grantPermissions(*store, {Permission::inputMonitoring});
    EXPECT_TRUE(store->permissionGranted(Permission::microphone));
    EXPECT_TRUE(store->permissionGranted(Permission::accessibility));
    EXPECT_FALSE(store->permissionGranted(Permission::inputMonitoring));
}

TEST_F(SampleSetupsTest, StylesSetupClosesOnlyTheStyleBannerWhenAsked)
{
    // The false argument closes the style banner. The second call passes true, and the closed set
    // must then be empty again although this call had filled it.
    Samples::stylesSetup(*store, Samples::stylesProfile(Lang::en), StyleCategory::email, false, std::nullopt);
    EXPECT_EQ(store->banners().closed(), std::set<std::string> {"style"});
    EXPECT_EQ(store->styleTab(), StyleCategory::email);
    EXPECT_EQ(store->page(), MainPage::style);
    EXPECT_EQ(store->styleTargets().size(), 12U);

    Samples::stylesSetup(
        *store, Samples::stylesProfile(Lang::en), StyleCategory::personal, true, StyleWizard {StyleWizard::Step::work});
    EXPECT_TRUE(store->banners().closed().empty());
    ASSERT_TRUE(store->wizard());
    EXPECT_EQ(store->wizard()->step, StyleWizard::Step::work);
}

TEST_F(SampleSetupsTest, ImportPreviewsOfTheSampleLists)
{
    const std::string list = Samples::wordsImportText();
    // 134 line breaks with none at the end make 135 lines.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 134);
    EXPECT_FALSE(list.ends_with('\n'));
    Samples::loadSample(*store, Samples::sampleProfile(Lang::ar));
    Samples::sampleImport(*store);
    ASSERT_TRUE(store->importScreen());
    EXPECT_EQ(store->importScreen()->fileName, "words.csv");
    // Refers to the first import's preview, so it is read only before snippetsImport shows another
    // one.
    const ImportPreview& words = store->importScreen()->preview;
    EXPECT_GT(words.existingCount, 0);
    EXPECT_GT(words.newCount, 0);
    EXPECT_FALSE(words.fullTargets.empty());

    Samples::snippetsImport(*store);
    EXPECT_EQ(store->importScreen()->fileName, "snippets.json");
    EXPECT_EQ(store->importScreen()->preview.rows.size(), 5U);
}

TEST(SnapshotSupportPortTest, AnswersAtOnceOrNever)
{
    // std::get throws if make returned something other than a message, which fails the test here.
    const SupportMessage message = std::get<SupportMessage>(SupportMessage::make(SupportKind::support, "hello"));
    std::optional<SupportAnswer> heard;
    // The port is a temporary that ends with this statement, so the answer must arrive during
    // send.
    Samples::SnapshotSupportPort(SupportAnswer::failed).send(message, [&](SupportAnswer answer) { heard = answer; });
    EXPECT_EQ(heard, SupportAnswer::failed);
    heard.reset();
    // heard was emptied just before, so finding it still empty means the callback never ran.
    Samples::SnapshotSupportPort(std::nullopt).send(message, [&](SupportAnswer answer) { heard = answer; });
    EXPECT_EQ(heard, std::nullopt);
}

} // namespace zorvi::test
