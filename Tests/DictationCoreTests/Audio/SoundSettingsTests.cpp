/*
 * Follows the sound preferences from the plain settings value through the defaults store to the
 * player and the control that use them. The rule that muting and pausing are never both on is
 * checked at each of these levels: in the value, when reading stored flags and when the control
 * writes them. A silent player records what would have been heard, so the tests can compare exact
 * lists of sounds.
 */
#include "Audio/SettingsSoundPlayer.h"
#include "Audio/SoundSettingsControl.h"
#include "Audio/UserDefaultsSoundSettings.h"
#include "StandIns/SilentSoundPlayer.h"
#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(SoundSettings, MutingAndPausingExcludeEachOther)
{
    // The three values are sounds on, mute and pause, in that order; with both of the last two
    // set, mute wins.
    EXPECT_FALSE((SoundSettings {true, true, true}.pauseMusic()));
    EXPECT_TRUE((SoundSettings {true, false, true}.pauseMusic()));

    SoundSettings settings {false, false, true};
    settings.setMuteAudio(true);
    EXPECT_EQ(settings, (SoundSettings {false, true, false}));
    settings.setPauseMusic(true);
    EXPECT_EQ(settings, (SoundSettings {false, false, true}));
    // Mute is off already, so switching it off again must not disturb the pause setting.
    settings.setMuteAudio(false);
    EXPECT_TRUE(settings.pauseMusic());
}

class SoundPreferences : public testing::Test {
protected:
    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
    std::shared_ptr<UserDefaultsSoundSettings> store = std::make_shared<UserDefaultsSoundSettings>(defaults);
    std::shared_ptr<SilentSoundPlayer> speaker = std::make_shared<SilentSoundPlayer>();
};

TEST_F(SoundPreferences, ReadMissingOrMistypedValuesAsTheDefaults)
{
    EXPECT_EQ(store->soundSettings(), SoundSettings::desktopDefaults);
    // None of these is a boolean. An integer zero must not switch sounds off, and neither the text
    // "true" nor 1.0 may switch an option on.
    defaults->set("sound.on", std::int64_t {0});
    defaults->set("sound.muteAudio", "true");
    defaults->set("sound.pauseMusic", 1.0);
    EXPECT_EQ(store->soundSettings(), (SoundSettings {true, false, false}));
}

TEST_F(SoundPreferences, StoredMuteWinsOverStoredPause)
{
    defaults->set("sound.on", false);
    defaults->set("sound.muteAudio", true);
    defaults->set("sound.pauseMusic", true);
    const SoundSettings settings = store->soundSettings();
    EXPECT_FALSE(settings.soundsOn);
    EXPECT_TRUE(settings.muteAudio());
    EXPECT_FALSE(settings.pauseMusic());
}

TEST_F(SoundPreferences, SaveWritesBooleansThatReadBack)
{
    store->save(SoundSettings {false, false, true});
    EXPECT_EQ(defaults->boolean("sound.on"), false);
    EXPECT_EQ(defaults->boolean("sound.muteAudio"), false);
    EXPECT_EQ(defaults->boolean("sound.pauseMusic"), true);
    EXPECT_EQ(store->soundSettings(), (SoundSettings {false, false, true}));
}

TEST_F(SoundPreferences, SwitchedOffSoundsLeaveOnlyTheWarning)
{
    // The player gets a function instead of a fixed value, so the changed switch below reaches the
    // same player without building a new one.
    SettingsSoundPlayer player {speaker, [this] { return store->soundSettings(); }};
    defaults->set("sound.on", false);
    for (UISound sound : allUISounds)
        player.play(sound);
    EXPECT_EQ(speaker->played(), std::vector<UISound> {UISound::warning});

    speaker->clear();
    defaults->set("sound.on", true);
    for (UISound sound : allUISounds)
        player.play(sound);
    EXPECT_EQ(speaker->played(), std::vector<UISound>(allUISounds.begin(), allUISounds.end()));
}

TEST_F(SoundPreferences, ControlKeepsMutingAndPausingApart)
{
    SoundSettingsControl control {store, speaker};
    control.setPauseMusic(true);
    control.setMuteAudio(true);
    EXPECT_EQ(control.settings(), (SoundSettings {true, true, false}));
    // The store is checked as well, because reading alone would hide a stale pause flag behind the
    // stored mute.
    EXPECT_EQ(defaults->boolean("sound.pauseMusic"), false);
    control.setPauseMusic(true);
    EXPECT_EQ(control.settings(), (SoundSettings {true, false, true}));
    EXPECT_EQ(defaults->boolean("sound.muteAudio"), false);
    control.setPauseMusic(false);
    EXPECT_EQ(control.settings(), (SoundSettings {true, false, false}));
    EXPECT_TRUE(speaker->played().empty());
}

TEST_F(SoundPreferences, TurningSoundsOnPlaysTheStartSoundOnce)
{
    SoundSettingsControl control {store, speaker};
    // An empty store reads as sounds on, so this call changes nothing and must stay silent.
    control.setSoundsOn(true); // already on
    EXPECT_TRUE(speaker->played().empty());
    // With mute set, the test also shows that the start sound still plays and that switching
    // sounds off and on leaves mute alone.
    control.setMuteAudio(true);
    control.setSoundsOn(false);
    EXPECT_TRUE(speaker->played().empty());
    control.setSoundsOn(true);
    EXPECT_EQ(speaker->played(), std::vector<UISound> {UISound::start});
    EXPECT_EQ(control.settings(), (SoundSettings {true, true, false}));
}

} // namespace
} // namespace zorvi
