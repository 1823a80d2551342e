#include "AppTestSupport/EventLoop.h"
#include "Platform/Audio/BundledSoundPlayer.h"
#include "Platform/Audio/PulseConnection.h"
#include "ServerPlaybacks.h"
#include "SinkUpheaval.h"
#include "SoundServer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

using test::SoundServer;
using test::waitUntil;
using test::waitUntilCheckingEvery;

// The server's playbacks of our interface sounds now, by number, with the event each plays.
std::map<int, QString> ourPlaybacks()
{
    std::map<int, QString> found;
    const QString listing = SoundServer::pactl({"list", "sink-inputs"});
    static const QRegularExpression input(R"(Sink Input #(\d+))");
    static const QRegularExpression event(R"re(event\.id = "(zorvi-[a-z]+)")re");
    for (const QString& block : listing.split(QStringLiteral("\n\n"))) {
        const auto number = input.match(block);
        const auto id = event.match(block);
        if (number.hasMatch() && id.hasMatch())
            found[number.captured(1).toInt()] = id.captured(1);
    }
    return found;
}

class BundledSoundPlayerTest : public ::testing::Test {
protected:
    // Plays the sound and answers whether the server started a playback for it.
    bool reachesTheServer(BundledSoundPlayer& player, UISound sound)
    {
        const qsizetype before = playbacks.started();
        player.play(sound);
        return waitUntil([&] { return playbacks.started() > before; });
    }

    std::shared_ptr<PulseConnection> connection {std::make_shared<PulseConnection>()};
    test::ServerPlaybacks playbacks;
};

// Each sound goes once into the server's cache, as the file has it, plays
// from there and leaves nothing of ours playing once it ended.
TEST_F(BundledSoundPlayerTest, EveryShippedSoundPlaysFromTheServersCache)
{
    BundledSoundPlayer player(connection, ZORVI_SOUNDS_DIR);
    for (const UISound sound : allUISounds) {
        SCOPED_TRACE(std::string(toRaw(sound)));
        EXPECT_TRUE(reachesTheServer(player, sound));
        const QString name = QString::fromStdString(player.sampleName(sound));
        ASSERT_FALSE(name.isEmpty());
        const QStringList cached = SoundServer::pactl({"list", "samples", "short"}).split('\n').filter(name);
        ASSERT_EQ(cached.size(), 1);
        EXPECT_TRUE(cached[0].contains("s16le 1ch 44100Hz")) << cached[0].toStdString();
    }
    EXPECT_TRUE(waitUntilCheckingEvery(50, [] { return ourPlaybacks().empty(); }));
}

TEST_F(BundledSoundPlayerTest, AMissingFileIsSilentUntilItAppears)
{
    QTemporaryDir folder;
    BundledSoundPlayer player(connection, folder.path());
    player.play(UISound::paste);
    EXPECT_EQ(player.sampleName(UISound::paste), "");

    ASSERT_TRUE(QFile::copy(QDir(ZORVI_SOUNDS_DIR).filePath("paste.wav"), folder.filePath("paste.wav")));
    EXPECT_TRUE(reachesTheServer(player, UISound::paste));
    EXPECT_NE(player.sampleName(UISound::paste), "");
}

// A sound still playing when it is played again ends, so that the two never sound together.
TEST_F(BundledSoundPlayerTest, PlayingASoundAgainStartsItOver)
{
    // A minute long: the first playback is still going when the second comes.
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(SoundServer::toneFile(), folder.filePath("achievement.wav")));
    BundledSoundPlayer player(connection, folder.path());
    ASSERT_TRUE(reachesTheServer(player, UISound::achievement));
    std::map<int, QString> first;
    ASSERT_TRUE(waitUntilCheckingEvery(50, [&] { return (first = ourPlaybacks()).size() == 1; }));

    ASSERT_TRUE(reachesTheServer(player, UISound::achievement));
    std::map<int, QString> now;
    EXPECT_TRUE(waitUntilCheckingEvery(50, [&] {
        now = ourPlaybacks();
        return now.size() == 1 && now.begin()->first != first.begin()->first;
    }));
    EXPECT_EQ(now.begin()->second, "zorvi-achievement");
    // Ends what it started.
    SoundServer::pactl({"kill-sink-input", QString::number(now.begin()->first)});
}

// The server may lose the cache (a restart, a user's command): the sound is put back and still plays.
TEST_F(BundledSoundPlayerTest, ASampleTheServerLostIsUploadedAgain)
{
    BundledSoundPlayer player(connection, ZORVI_SOUNDS_DIR);
    ASSERT_TRUE(reachesTheServer(player, UISound::stop));
    ASSERT_TRUE(
        SoundServer::pactlSucceeded({"remove-sample", QString::fromStdString(player.sampleName(UISound::stop))}));

    EXPECT_TRUE(reachesTheServer(player, UISound::stop));
    EXPECT_TRUE(SoundServer::pactl({"list", "samples", "short"})
                    .contains(QString::fromStdString(player.sampleName(UISound::stop))));
}

// Players come and go with the windows that use them; the server's answers
// to a player that went meanwhile must reach nothing.
TEST_F(BundledSoundPlayerTest, APlayerGoneBeforeTheServerAnswersLeavesNothingBehind)
{
    for (int round = 0; round < 50; ++round) {
        BundledSoundPlayer player(connection, ZORVI_SOUNDS_DIR);
        player.play(allUISounds[round % allUISounds.size()]);
    }
    BundledSoundPlayer player(connection, ZORVI_SOUNDS_DIR);
    EXPECT_TRUE(reachesTheServer(player, UISound::lock));
}

// A desktop changes its outputs whenever it likes: the default sink goes,
// moves or sleeps while a sound plays and while the next one starts. No such
// change may end the program, and the sounds after it still reach the server.
TEST_F(BundledSoundPlayerTest, OutputsChangingUnderTheSoundsEndNothing)
{
    BundledSoundPlayer player(connection, ZORVI_SOUNDS_DIR);
    test::SinkUpheaval upheaval;
    constexpr UISound sounds[] = {UISound::start, UISound::stop, UISound::paste, UISound::achievement};
    for (int round = 0; round < 25; ++round) {
        for (const auto kind : test::SinkUpheaval::kinds) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", upheaval " << static_cast<int>(kind));
            // While a sound plays ...
            player.play(sounds[round % 4]);
            upheaval.begin(kind);
            // ... and while one starts.
            player.play(sounds[(round + 1) % 4]);
            ASSERT_TRUE(upheaval.finish());
        }
    }

    // The server has its speaker back: every sound played now reaches it.
    for (const UISound sound : sounds) {
        SCOPED_TRACE(std::string(toRaw(sound)));
        EXPECT_TRUE(reachesTheServer(player, sound));
    }
}

} // namespace
} // namespace zorvi::app
