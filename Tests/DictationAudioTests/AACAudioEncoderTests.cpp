/*
 * Runs the AAC encoder against folders on disk with the FFmpeg codec, covering the time limit, the
 * handling of its work folder and files, and the way failures are told. A failed encode comes back
 * as empty bytes plus a line in the log, so the failure tests look at both. Most tests build an
 * encoder over a fresh TempFolder, pass it gliding() PCM and then examine the bytes, the folder
 * and the captured log. The last test calls the file writer directly and reads its error code
 * instead.
 */
#include "AACAudioDecoder.h"
#include "AACAudioEncoder.h"
#include "FFmpegM4ACodec.h"
#include "M4AFileWriter.h"
#include "Support/CapturedDiagnostics.h"
#include "TestAudio.h"
#include "TestSupport/TempFolder.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace zorvi;
using zorvi::fixtures::gliding;
using zorvi::fixtures::m4aFiles;
using zorvi::fixtures::TempFolder;
namespace fs = std::filesystem;

namespace {

// Ignores the frame count, so a test can set the time limit apart from the length of its audio. A
// limit of 0 has passed before an encode can finish.
AACAudioEncoder::Deadline fixedDeadline(double seconds)
{
    return [seconds](std::int64_t) { return Seconds {seconds}; };
}

// The stream is a temporary, so the file is flushed and closed before the function returns.
void touch(const fs::path& file)
{
    std::ofstream(file) << "x";
}

// What the log says of an encode that ran out of time.
const std::string timedOut = "recording: could not encode the recording (the encode passed its deadline)";

// lstat does not follow a symbolic link, so a link would report its own mode and not its target's.
// The mask also keeps the setuid, setgid and sticky bits, so a comparison with 0700 fails if one
// of them is set.
unsigned modeOf(const fs::path& path)
{
    struct stat info { };
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

} // namespace

TEST(AACAudioEncoder, DeadlineIsThirtySecondsPlusOnePerMinuteOfAudio)
{
    EXPECT_DOUBLE_EQ(AACAudioEncoder::deadline(0).count(), 30.0);
    EXPECT_DOUBLE_EQ(AACAudioEncoder::deadline(16000 * 60).count(), 31.0);
    // The argument counts frames at 16000 a second: 16000 * 60 * 20 is twenty minutes, hence 30 +
    // 20 = 50 seconds.
    EXPECT_DOUBLE_EQ(AACAudioEncoder::deadline(16000 * 60 * 20).count(), 50.0);
    // Half a second is 0.5 / 60 of a minute, and that share is added as it is, not rounded to a
    // whole minute.
    EXPECT_DOUBLE_EQ(AACAudioEncoder::deadline(8000).count(), 30.0 + 0.5 / 60.0);
}

TEST(AACAudioEncoder, FrameCountsAroundTheEncodersFrameSizeRoundTripExactly)
{
    TempFolder folder;
    std::vector<std::int64_t> deadlineFrames;
    // Notes the frame count the encoder asks about, then answers with the usual limit.
    AACAudioEncoder encoder(folder.path(), std::make_shared<FFmpegM4ACodec>(), [&](std::int64_t frames) {
        deadlineFrames.push_back(frames);
        return AACAudioEncoder::deadline(frames);
    });
    // An AAC frame holds 1024 samples, so the values lie just below, on and just above one frame.
    // 16000 is 15 frames and 640 samples, so its last frame is a partly filled one. The padding
    // must not show up in the decoded length.
    for (const std::int64_t frames : {1, 1023, 1024, 1025, 16000, 16001}) {
        SCOPED_TRACE(frames);
        const auto decoded = AACAudioDecoder::pcm16kMono(encoder.encodeAAC(gliding(frames)));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->size(), static_cast<std::size_t>(2 * frames));
    }
    // The limit is asked for once per encode, in order, and in frames: 1025 appears here although
    // that input is 2050 bytes long.
    EXPECT_EQ(deadlineFrames, (std::vector<std::int64_t> {1, 1023, 1024, 1025, 16000, 16001}));
}

TEST(AACAudioEncoder, AnOddLastByteIsLeftOut)
{
    TempFolder folder;
    std::int64_t framesAsked = 0;
    AACAudioEncoder encoder(folder.path(), std::make_shared<FFmpegM4ACodec>(), [&](std::int64_t frames) {
        framesAsked = frames;
        return AACAudioEncoder::deadline(frames);
    });
    Bytes pcm = gliding(1025);
    // 2051 bytes now hold 1025 whole samples and half of another, so both the decoded size and the
    // frame count must stay those of 1025.
    pcm.push_back(0x7f);

    const auto decoded = AACAudioDecoder::pcm16kMono(encoder.encodeAAC(pcm));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->size(), 2050U);
    EXPECT_EQ(framesAsked, 1025);
}

TEST(AACAudioEncoder, LessThanOneSampleGivesNothingAndTouchesNoFile)
{
    TempFolder folder;
    // Not created here, so its existence afterwards would show that building the encoder or
    // encoding had made it.
    const fs::path work = folder / "not-yet";
    CapturedDiagnostics log;
    AACAudioEncoder encoder(work, std::make_shared<FFmpegM4ACodec>(), &AACAudioEncoder::deadline, log.diagnostics());

    EXPECT_TRUE(encoder.encodeAAC({}).empty());
    // One byte is half a sample and so no frame at all. The empty result is not a failure here,
    // which is why the log must stay empty too.
    EXPECT_TRUE(encoder.encodeAAC({0x12}).empty());
    EXPECT_FALSE(fs::exists(work));
    EXPECT_TRUE(log.lines().empty());
}

TEST(AACAudioEncoder, BuildingOneRemovesLeftoverM4AFilesOnly)
{
    TempFolder folder;
    touch(folder / "A1B2.m4a");
    touch(folder / "crashed.m4a");
    touch(folder / "notes.txt");
    // The extension is compared with its letter case, so this one stays. The next name has no dot
    // and therefore no extension.
    touch(folder / "upper.M4A");
    touch(folder / "m4a");

    // The cleaning happens on construction; no encode is needed.
    AACAudioEncoder encoder(folder.path(), std::make_shared<FFmpegM4ACodec>());

    EXPECT_TRUE(m4aFiles(folder.path()).empty());
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_TRUE(fs::exists(folder / "upper.M4A"));
    EXPECT_TRUE(fs::exists(folder / "m4a"));
}

TEST(AACAudioEncoder, BuildingOneOverAMissingFolderIsFine)
{
    TempFolder folder;
    AACAudioEncoder encoder(folder / "missing", std::make_shared<FFmpegM4ACodec>());
    EXPECT_FALSE(encoder.encodeAAC(gliding(1600)).empty());
}

TEST(AACAudioEncoder, TheWorkFolderIsCreatedPrivateAndNoFileStaysInIt)
{
    TempFolder folder;
    // Both levels are missing, so the encoder has to create the parent as well.
    const fs::path work = folder / "runtime" / "Zorvi-encode";
    AACAudioEncoder encoder(work, std::make_shared<FFmpegM4ACodec>());

    EXPECT_FALSE(encoder.encodeAAC(gliding(4000)).empty());
    EXPECT_EQ(modeOf(work), 0700U);
    EXPECT_TRUE(fs::is_empty(work));
}

TEST(AACAudioEncoder, AnOpenFolderOfOursIsNarrowedToTheOwner)
{
    TempFolder folder;
    const fs::path work = folder / "Zorvi-encode";
    fs::create_directory(work);
    // fs::permissions is not subject to the umask, so the folder really is 0777 before the encoder
    // sees it.
    fs::permissions(work, fs::perms::all);
    AACAudioEncoder encoder(work, std::make_shared<FFmpegM4ACodec>());

    EXPECT_FALSE(encoder.encodeAAC(gliding(4000)).empty());
    EXPECT_EQ(modeOf(work), 0700U);
}

TEST(AACAudioEncoder, AFolderThatIsALinkIsNeitherUsedNorCleaned)
{
    TempFolder folder;
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directory(elsewhere);
    touch(elsewhere / "song.m4a");
    const fs::path work = folder / "Zorvi-encode";
    // The target belongs to the same user, so a look at the owner alone would not turn it down;
    // the link itself has to be noticed.
    fs::create_directory_symlink(elsewhere, work);
    CapturedDiagnostics log;

    AACAudioEncoder encoder(work, std::make_shared<FFmpegM4ACodec>(), &AACAudioEncoder::deadline, log.diagnostics());
    EXPECT_TRUE(encoder.encodeAAC(gliding(4000)).empty());

    // Were the link followed, construction would have removed this file as a leftover.
    EXPECT_EQ(m4aFiles(elsewhere), std::vector<std::string> {"song.m4a"});
    ASSERT_EQ(log.lines().size(), 1U);
    // rfind with position 0 is a test for a prefix; the reason in the brackets is left open.
    EXPECT_EQ(log.texts().front().rfind("recording: could not encode the recording (", 0), 0U) << log.texts().front();
}

TEST(AACAudioEncoder, AFolderOfAnotherUserIsNeitherUsedNorCleaned)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    TempFolder folder;
    const fs::path work = folder / "Zorvi-encode";
    fs::create_directory(work);
    touch(work / "theirs.m4a");
    const uid_t nobody = 65534;
    ASSERT_EQ(::chown(work.c_str(), nobody, nobody), 0);
    // Open to everybody, so the refusal has to come from the owner and not from the mode.
    fs::permissions(work, fs::perms::all);
    CapturedDiagnostics log;

    AACAudioEncoder encoder(work, std::make_shared<FFmpegM4ACodec>(), &AACAudioEncoder::deadline, log.diagnostics());
    EXPECT_TRUE(encoder.encodeAAC(gliding(4000)).empty());

    EXPECT_EQ(m4aFiles(work), std::vector<std::string> {"theirs.m4a"});
    // The mode is not narrowed either, unlike that of a folder of our own.
    EXPECT_EQ(modeOf(work), 0777U);
    EXPECT_EQ(log.texts(), std::vector<std::string> {"recording: could not encode the recording (Permission denied)"});
}

TEST(AACAudioEncoder, AFileInPlaceOfTheFolderFailsWithItsSystemCode)
{
    TempFolder folder;
    touch(folder / "Zorvi-encode");
    CapturedDiagnostics log;
    AACAudioEncoder encoder(
        folder / "Zorvi-encode", std::make_shared<FFmpegM4ACodec>(), &AACAudioEncoder::deadline, log.diagnostics());

    EXPECT_TRUE(encoder.encodeAAC(gliding(4000)).empty());
    EXPECT_EQ(log.texts(), std::vector<std::string> {"recording: could not encode the recording (Not a directory)"});
}

TEST(AACAudioEncoder, APassedDeadlineTimesOutAndLeavesNoFile)
{
    TempFolder folder;
    CapturedDiagnostics log;
    AACAudioEncoder encoder(folder.path(), std::make_shared<FFmpegM4ACodec>(), fixedDeadline(0), log.diagnostics());

    EXPECT_TRUE(encoder.encodeAAC(gliding(16000)).empty());
    EXPECT_EQ(log.texts(), std::vector<std::string> {timedOut});
    EXPECT_EQ(log.lines().front().level, DiagnosticLevel::error);
    EXPECT_TRUE(m4aFiles(folder.path()).empty());
}

TEST(AACAudioEncoder, ADeadlinePassingMidwayStopsTheEncodeAndItsFileGoes)
{
    TempFolder folder;
    CapturedDiagnostics log;
    AACAudioEncoder encoder(folder.path(), std::make_shared<FFmpegM4ACodec>(), fixedDeadline(0.02), log.diagnostics());

    // Two minutes take far longer than 20 ms to encode.
    EXPECT_TRUE(encoder.encodeAAC(gliding(16000 * 60 * 2)).empty());
    // Comparing the whole list also shows that the timeout is logged once.
    EXPECT_EQ(log.texts(), std::vector<std::string> {timedOut});

    // A writing thread left behind removes whatever it wrote once it stops.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The encode returns at its deadline without waiting for the writing thread, so the file may
    // outlive the call for a moment. The loop gives up after ten seconds, and the check after it
    // then fails instead of the test hanging.
    while (!m4aFiles(folder.path()).empty() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(m4aFiles(folder.path()).empty());
}

TEST(AACAudioEncoder, AWriteStuckInTheFileSystemEndsAtTheDeadline)
{
    TempFolder folder;
    CapturedDiagnostics log;
    // Built before the pipe gets its second name, because construction clears .m4a files out of
    // the folder. The last argument names the encoder's file: "stuck" becomes stuck.m4a.
    AACAudioEncoder encoder(folder.path(), std::make_shared<FFmpegM4ACodec>(), fixedDeadline(0.3), log.diagnostics(),
        [] { return std::string("stuck"); });
    // Opening a pipe for writing blocks until someone reads it: the encoder's
    // file is a second name of one, which the test can open afterwards.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // A hard link, so the pipe can still be reached as "pipe" once the encoder has removed
    // stuck.m4a.
    ASSERT_EQ(::link((folder / "pipe").c_str(), (folder / "stuck.m4a").c_str()), 0);

    EXPECT_TRUE(encoder.encodeAAC(gliding(16000)).empty());
    EXPECT_EQ(log.texts(), std::vector<std::string> {timedOut});
    EXPECT_FALSE(fs::exists(folder / "stuck.m4a"));

    // Let the abandoned writer go; it finds its deadline passed and stops.
    const int reader = ::open((folder / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    // With O_NONBLOCK, opening the reading end returns at once, writer or no writer.
    ASSERT_GE(reader, 0);
    // Writing to a pipe that has no reader raises SIGPIPE, so the reading end stays open while the
    // writer wakes and stops.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::close(reader);
}

// A failure before writing starts is a failure, not the empty code of success.
TEST(M4AFileWriter, ALayoutItCannotWriteFailsAsASetUpFailure)
{
    TempFolder folder;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A rate of 0, a second field of 0, and 12345, which is none of AAC's standard sample rates.
    // The deadline is a minute away, so a timeout cannot hide the set-up failure.
    for (const M4AFileWriter::PcmFormat format :
        {M4AFileWriter::PcmFormat {0, 1}, M4AFileWriter::PcmFormat {16000, 0}, M4AFileWriter::PcmFormat {12345, 1}}) {
        SCOPED_TRACE(format.sampleRate);
        const std::error_code error = M4AFileWriter::write(folder / "out.m4a", gliding(1600), deadline, format);
        EXPECT_TRUE(error);
        EXPECT_EQ(error, AACAudioEncoder::EncodeError::setup);
    }
}
