/*
 * Checks the rules behind the settings screens without any interface: which rows a panel lists,
 * when a change of storage mode needs a confirmation, what the switches write, and which key the
 * command row picks. The row and shortcut tests work on plain values: they set fields, ask again
 * and compare the answer. The switch tests share a fixture whose control writes to in-memory
 * preferences and reports to a recording player and a counter, so stored values and side effects
 * can both be read back.
 */
#include "Audio/UISound.h"
#include "SettingsStore/CommandKeyRow.h"
#include "SettingsStore/LocalStorageConfirm.h"
#include "SettingsStore/SettingsRows.h"
#include "SettingsStore/SystemSettingsControl.h"
#include "StandIns/SilentSoundPlayer.h"
#include "Twins/InMemoryDefaults.h"

#include <gmock/gmock.h>

namespace zorvi {
namespace {

using Row = SettingsRowId;
using testing::ElementsAre;

TEST(SettingsRowsTests, thePanelsShowTheirPlatformsAndAccountsRows)
{
    SettingsRows rows;
    EXPECT_EQ(rows.sections(SettingsPanel::general).size(), 4u);
    EXPECT_THAT(rows.rows(SettingsPanel::general),
        ElementsAre(Row::shortcuts, Row::microphone, Row::appLanguage, Row::theme, Row::launchAtLogin,
            Row::learnFromCorrections, Row::permissions, Row::checkLearning, Row::checkSwitching));
    // The answer follows the fields at the time of the call, so the same object is switched to
    // Windows and asked again. The platform stays Windows for the privacy and account checks
    // below.
    rows.platform = SettingsPlatform::windows;
    const auto windows = rows.sections(SettingsPanel::general);
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows.back(), (SettingsSection {std::nullopt, {Row::microphoneAccess}}));

    EXPECT_EQ(rows.sections(SettingsPanel::dataPrivacy),
        (std::vector<SettingsSection> {{SettingsHeading::localStorage, {Row::localStorage}}}));
    // Before these two fields are set, the privacy panel offers local storage alone. With both
    // set, the cloud and data sections follow the local one, and the order is part of the
    // expectation.
    rows.features = AccountFeatures {true, false, true};
    rows.accountKnown = true;
    EXPECT_EQ(rows.sections(SettingsPanel::dataPrivacy),
        (std::vector<SettingsSection> {
            {SettingsHeading::localStorage, {Row::localStorage}},
            {std::nullopt, {Row::cloudStorage, Row::improve}},
            {SettingsHeading::yourData, {Row::exportData, Row::deleteAllTranscripts}},
        }));
    EXPECT_TRUE(rows.sections(SettingsPanel::account).empty());
    EXPECT_TRUE(rows.rows(SettingsPanel::account).empty());
    // The raw name and the enumerator differ: the text "linux" must keep mapping to linuxDesktop.
    EXPECT_EQ(fromRaw<SettingsPlatform>("linux"), SettingsPlatform::linuxDesktop);
}

TEST(LocalStorageConfirmTests, theTargetModeDecidesTheQuestion)
{
    using Mode = LocalStorageMode;
    EXPECT_EQ(LocalStorageConfirms::needed(Mode::store, Mode::store), std::nullopt);
    // The first argument is the present mode and the second the target. An unknown present mode,
    // as in the last case, still asks before moving to never.
    EXPECT_EQ(LocalStorageConfirms::needed(Mode::never, Mode::day), LocalStorageConfirm::enableAutoDelete);
    EXPECT_EQ(LocalStorageConfirms::needed(Mode::day, Mode::store), std::nullopt);
    EXPECT_EQ(LocalStorageConfirms::needed(std::nullopt, Mode::never), LocalStorageConfirm::deleteAllData);
}

class RecordingPlayer final : public SoundPlayerPort {
public:
    void play(UISound sound) override { played.push_back(sound); }
    std::vector<UISound> played;
};

class SystemSettingsControlTests : public testing::Test {
protected:
    std::shared_ptr<InMemoryDefaults> defaults {std::make_shared<InMemoryDefaults>()};
    std::shared_ptr<RecordingPlayer> player {std::make_shared<RecordingPlayer>()};
    int indicatorChanges {0};
    // Declared last because its initialiser copies the two pointers above, and members are built
    // in declaration order. The callback counts through the fixture, so a test reads
    // indicatorChanges directly.
    SystemSettingsControl control {defaults, player, [this] { ++indicatorChanges; }};
};

TEST_F(SystemSettingsControlTests, muteAndPauseExcludeEachOtherOnlyWhenTurnedOn)
{
    control.set(Row::muteAudio, true);
    control.set(Row::pauseMusic, true);
    EXPECT_FALSE(control.isOn(Row::muteAudio));
    // Turning one switch off does not bring the other back: mute was cleared when pause went on,
    // and it stays off here.
    control.set(Row::pauseMusic, false);
    EXPECT_FALSE(control.isOn(Row::muteAudio));
    control.set(Row::muteAudio, true);
    control.set(Row::muteAudio, false);
    EXPECT_FALSE(control.isOn(Row::pauseMusic));
    EXPECT_TRUE(control.isOn(Row::sounds)) << "the sound switch is left alone";
}

TEST_F(SystemSettingsControlTests, turningSoundsOnPlaysTheStartSoundOnlyFromOff)
{
    // Sounds start out on, so this call changes nothing and must stay silent. Only the later step
    // from off to on plays.
    control.set(Row::sounds, true);
    EXPECT_TRUE(player->played.empty());
    control.set(Row::sounds, false);
    control.set(Row::sounds, true);
    EXPECT_THAT(player->played, ElementsAre(UISound::start));
}

TEST_F(SystemSettingsControlTests, rowsReadThePreferencesAfresh)
{
    EXPECT_TRUE(control.isOn(Row::alwaysVisible));
    EXPECT_FALSE(control.isOn(Row::creatorMode));
    EXPECT_TRUE(control.isOn(Row::notifyMilestones));
    EXPECT_FALSE(control.isOn(Row::pressEnter));

    control.set(Row::creatorMode, true);
    EXPECT_EQ(indicatorChanges, 1);
    EXPECT_TRUE(control.isOn(Row::alwaysVisible));
    control.set(Row::notifyMilestones, false);
    // Read by its literal key, not through the control, so a renamed key fails here instead of
    // losing the choice already stored under the old name.
    EXPECT_EQ(defaults->boolean("notify.milestones"), false);
    control.set(Row::pressEnter, true);
    EXPECT_EQ(defaults->boolean("experimental.pressEnter"), true);
    // Theme is not an on/off row, so setting it has no effect that isOn reports.
    control.set(Row::theme, true);
    EXPECT_FALSE(control.isOn(Row::theme));
}

KeyChord modifierChord(Modifier modifier)
{
    return KeyChord {{modifier}, std::nullopt, std::nullopt};
}

TEST(CommandKeyRowTests, turningTheRowOnTakesTheFirstFreeKey)
{
    ShortcutSet set = ShortcutSet::defaults();
    // The row has to start without a binding, since an existing one would be kept and no key would
    // be picked. With right super held by pasteLast, the pick falls on right control.
    set.bindings[ShortcutAction::command].clear();
    set.bindings[ShortcutAction::pasteLast] = {HotkeyChoices::chord(HotkeyChoice::rightSuper)};
    const auto on = CommandKeyRow::setOn(true, set);
    ASSERT_TRUE(on);
    EXPECT_EQ(CommandKeyRow::choice(*on), HotkeyChoice::rightControl);
    EXPECT_EQ(CommandKeyRow::setOn(true, *on), on) << "an existing binding is kept";
    EXPECT_FALSE(CommandKeyRow::isOn(*CommandKeyRow::setOn(false, *on)));

    // setOn hands back a changed copy, so `set` still has no command binding here. Filling the
    // remaining two keys leaves nothing to pick, and the result is nullopt, not a shared key.
    set.bindings[ShortcutAction::copyLast] = {HotkeyChoices::chord(HotkeyChoice::rightControl)};
    set.bindings[ShortcutAction::pushToTalk] = {HotkeyChoices::chord(HotkeyChoice::rightAlt)};
    EXPECT_EQ(CommandKeyRow::setOn(true, set), std::nullopt) << "all three keys are taken";
}

TEST(CommandKeyRowTests, aChoiceIsOnlyASingleBareModifier)
{
    ShortcutSet set = ShortcutSet::defaults();
    // The same modifier with the chord's second member filled in is no longer a bare key, so the
    // row has no choice to show for it.
    set.bindings[ShortcutAction::command] = {KeyChord {{Modifier::rightAlt}, 30, std::nullopt}};
    EXPECT_EQ(CommandKeyRow::choice(set), std::nullopt);
    set.bindings[ShortcutAction::command] = {modifierChord(Modifier::rightAlt)};
    EXPECT_EQ(CommandKeyRow::choice(set), HotkeyChoice::rightAlt);
}

} // namespace
} // namespace zorvi
