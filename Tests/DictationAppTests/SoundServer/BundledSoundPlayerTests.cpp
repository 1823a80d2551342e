#include "AppTestSupport/EventLoop.h"
#include "Platform/Audio/BundledSoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

using test::waitUntil;

// Plays the sound and waits until its effect says it plays: the effect, or
// none when it was not loaded or never played.
const QSoundEffect* playing(BundledSoundPlayer& player, UISound sound)
{
    player.play(sound);
    const QSoundEffect* effect = player.loaded(sound);
    return effect && waitUntil([&] { return effect->isPlaying(); }) ? effect : nullptr;
}

TEST(BundledSoundPlayer, EveryShippedSoundLoadsAndPlays)
{
    BundledSoundPlayer player(ZORVI_SOUNDS_DIR);
    for (const UISound sound : allUISounds) {
        SCOPED_TRACE(std::string(toRaw(sound)));
        player.play(sound);
        const QSoundEffect* effect = player.loaded(sound);
        ASSERT_NE(effect, nullptr);
        ASSERT_TRUE(waitUntil([&] { return effect->status() != QSoundEffect::Loading; }));
        EXPECT_EQ(effect->status(), QSoundEffect::Ready);
        EXPECT_TRUE(waitUntil([&] { return effect->isPlaying(); }));
    }
}

TEST(BundledSoundPlayer, AMissingFileIsSilentUntilItAppears)
{
    QTemporaryDir folder;
    BundledSoundPlayer player(folder.path());
    player.play(UISound::paste);
    EXPECT_EQ(player.loaded(UISound::paste), nullptr);

    ASSERT_TRUE(QFile::copy(QDir(ZORVI_SOUNDS_DIR).filePath("paste.wav"), folder.filePath("paste.wav")));
    player.play(UISound::paste);
    ASSERT_NE(player.loaded(UISound::paste), nullptr);
    EXPECT_TRUE(waitUntil([&] { return player.loaded(UISound::paste)->status() == QSoundEffect::Ready; }));
}

TEST(BundledSoundPlayer, PlayingASoundAgainStartsItOver)
{
    BundledSoundPlayer player(ZORVI_SOUNDS_DIR);
    const QSoundEffect* effect = playing(player, UISound::achievement);
    ASSERT_NE(effect, nullptr);

    std::vector<bool> states;
    // The effect still reports a change while the player destroys it: the
    // connection must end with `states`, not with the effect.
    QObject recorder;
    QObject::connect(effect, &QSoundEffect::playingChanged, &recorder, [&] { states.push_back(effect->isPlaying()); });
    player.play(UISound::achievement);
    ASSERT_TRUE(waitUntil([&] { return states.size() >= 2; }));
    EXPECT_EQ(states[0], false);
    EXPECT_EQ(states[1], true);
}

// A loaded sound keeps an audio output that wakes the process many times a
// second: once the sound ended, the player lets it go, and plays it again anew.
TEST(BundledSoundPlayer, ASoundThatEndedIsLetGoAndPlaysAgain)
{
    BundledSoundPlayer player(ZORVI_SOUNDS_DIR);
    ASSERT_NE(playing(player, UISound::paste), nullptr);
    EXPECT_TRUE(waitUntil([&] { return player.loaded(UISound::paste) == nullptr; }));

    EXPECT_NE(playing(player, UISound::paste), nullptr);
}

} // namespace
} // namespace zorvi::app
