/*
 * Tests the history's adapters against real Qt and codec objects: transcripts written to the
 * system clipboard, audio saved through a scripted file chooser, and recordings decoded for
 * playback. A generated tone serves as the recording for the decoding test, wrapped as WAV and
 * encoded as M4A. Saving is checked right after each call, while loading a player answers through
 * a callback that is waited for.
 */
#include "Adapters/History/AudioSaveDialog.h"
#include "Adapters/History/QtHistoryPlayer.h"
#include "Adapters/History/TranscriptClipboard.h"

#include "AACAudioEncoder.h"
#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/TestFiles.h"
#include "FFmpegM4ACodec.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "WavFile.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <cmath>

namespace zorvi {
namespace {

using test::readFile;

// One second of a 440 Hz tone at 16 kHz mono.
Bytes tone(int frames = 16000)
{
    Bytes pcm;
    for (int frame = 0; frame < frames; ++frame) {
        // The peak of 8000 stays well inside the 16-bit range of 32767, so the conversion cannot
        // overflow.
        const auto sample = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * frame / 16000.0));
        // Low byte first, two bytes a frame: 16000 frames make 32000 bytes.
        pcm.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        pcm.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
    }
    return pcm;
}

TEST(TranscriptClipboard, PutsThePlainRtfAndHtmlFormsOnTheClipboard)
{
    SystemClipboard clipboard;
    TranscriptClipboard transcripts(clipboard);
    // A right-to-left line followed by a left-to-right one, so the RTF has to carry both paragraph
    // directions.
    const std::string arabic = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7\nHello";
    transcripts.write(TranscriptForms::of(arabic));

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text().toStdString(), arabic);
    EXPECT_TRUE(data->data(QStringLiteral("text/rtf")).contains("\\rtlpar\\qr"));
    EXPECT_TRUE(data->data(QStringLiteral("text/rtf")).contains("\\ltrpar\\ql"));
    EXPECT_TRUE(data->html().contains(QStringLiteral("dir=\"rtl\"")));

    // Text that is not UTF-8 leaves the RTF out.
    transcripts.write(TranscriptForms::of("bad \xC3( text"));
    // The first write did put RTF on the clipboard, so its absence shows that the second replaced
    // the contents instead of adding to them.
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
}

TEST(AudioSaveDialog, WritesWhereTheUserSaidOrSaysWhyNot)
{
    QTemporaryDir folder;
    std::vector<std::pair<QString, QString>> asked;
    std::optional<QString> answer = folder.filePath(QStringLiteral("Zorvi 14.05.m4a"));
    // The chooser reads `answer` by reference, so changing that variable between saves decides
    // what the user "picks" next.
    AudioSaveDialog dialog([&](const QString& name, const QString& filter) {
        asked.emplace_back(name, filter);
        return answer;
    });
    std::vector<AudioSaveOutcome> outcomes;
    const auto record = [&](AudioSaveOutcome outcome) { outcomes.push_back(outcome); };

    dialog.save({"Zorvi 14.05.m4a", SavedAudioKind::m4a, Bytes {'m', '4', 'a'}}, record);
    EXPECT_EQ(readFile(*answer), QByteArray("m4a"));
    // Asserted before indexing, since `asked[0]` on an empty vector would be undefined.
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].first, QStringLiteral("Zorvi 14.05.m4a"));
    EXPECT_EQ(asked[0].second, QStringLiteral("MPEG-4 audio (*.m4a)"));

    // `answer` still names the .m4a path, so the bytes go there again; what is tested is that the
    // filter follows the audio kind.
    dialog.save({"Zorvi 14.05.wav", SavedAudioKind::wav, Bytes {'R', 'I', 'F', 'F'}}, record);
    EXPECT_EQ(asked[1].second, QStringLiteral("WAV audio (*.wav)"));

    // The parent folder does not exist, so the file cannot be opened and the outcome is `failed`.
    answer = folder.filePath(QStringLiteral("missing/folder/Zorvi.m4a"));
    dialog.save({"Zorvi 14.05.m4a", SavedAudioKind::m4a, Bytes {1}}, record);
    // No path at all means the user closed the dialog, which is reported as `cancelled` and not as
    // a failure.
    answer.reset();
    dialog.save({"Zorvi 14.05.m4a", SavedAudioKind::m4a, Bytes {1}}, record);
    EXPECT_EQ(outcomes,
        (std::vector {
            AudioSaveOutcome::saved, AudioSaveOutcome::saved, AudioSaveOutcome::failed, AudioSaveOutcome::cancelled}));
}

TEST(QtHistoryPlayers, DecodesWavAndM4AButNothingElse)
{
    const Bytes pcm = tone();
    const auto codec = std::make_shared<FFmpegM4ACodec>();
    const auto wav = QtHistoryPlayers::decode(WavFile::fromPcm16kMono(pcm), *codec, Diagnostics::silent());
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->sampleRate, 16000);
    EXPECT_EQ(wav->channels, 1);
    // Both sizes are in bytes, and WAV is lossless in length, so they must match exactly.
    EXPECT_EQ(wav->samples.size(), static_cast<qsizetype>(pcm.size()));

    QTemporaryDir folder;
    // AAC works in whole frames, so the decoded length is compared below with a tolerance of 4096
    // bytes, or 2048 samples of the 16000.
    const Bytes m4a = AACAudioEncoder(folder.path().toStdString(), codec).encodeAAC(pcm);
    ASSERT_FALSE(m4a.empty());
    const auto decoded = QtHistoryPlayers::decode(m4a, *codec, Diagnostics::silent());
    ASSERT_TRUE(decoded);
    // Within a frame of AAC of the recorded length.
    EXPECT_NEAR(static_cast<double>(decoded->samples.size()), static_cast<double>(pcm.size()), 2 * 1024 * 2);

    EXPECT_EQ(QtHistoryPlayers::decode(Bytes {'j', 'u', 'n', 'k'}, *codec, Diagnostics::silent()), std::nullopt);
    QtHistoryPlayers players(codec, Diagnostics::silent());
    // The flag shows that the null player was really delivered; without it, a callback that never
    // ran would pass unnoticed.
    bool answered = false;
    players.load(Bytes {'j', 'u', 'n', 'k'}, [&](std::unique_ptr<HistoryAudioPlayer> player) {
        answered = true;
        EXPECT_EQ(player, nullptr);
    });
    // The callback refers to locals of this test, so it has to run before they go out of scope.
    EXPECT_TRUE(test::waitUntil([&] { return answered; }));
}

} // namespace
} // namespace zorvi
