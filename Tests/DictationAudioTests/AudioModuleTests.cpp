#include "AACAudioEncoder.h"
#include "AudioModule.h"
#include "Support/CapturedDiagnostics.h"
#include "TestAudio.h"
#include "TestSupport/TempFolder.h"

extern "C" {
#include <libavutil/log.h>
}

#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>
#include <link.h>

using namespace zorvi;
using zorvi::fixtures::gliding;
using zorvi::fixtures::m4aFiles;
using zorvi::fixtures::rms;
using zorvi::fixtures::TempFolder;
namespace fs = std::filesystem;

namespace {

using EncodeError = AACAudioEncoder::EncodeError;

// The module as the build lays it out, beside the application library.
const fs::path builtModule = fs::path(ZORVI_AUDIO_MODULE_DIR) / AudioModule::fileName;

// A shared library that is not the module: the C library this process runs on.
fs::path otherLibrary()
{
    void* libc = ::dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    link_map* map = nullptr;
    if (!libc || ::dlinfo(libc, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return {};
    return map->l_name;
}

} // namespace

TEST(AudioModule, EncodesAndDecodesThroughTheBuiltLibrary)
{
    TempFolder folder;
    CapturedDiagnostics log;
    const auto module = std::make_shared<AudioModule>(builtModule.parent_path(), log.diagnostics());
    AACAudioEncoder encoder(folder / "encode", module, &AACAudioEncoder::deadline, log.diagnostics());
    const Bytes pcm = gliding(48000);

    const Bytes m4a = encoder.encodeAAC(pcm);
    ASSERT_GT(m4a.size(), 8U);
    EXPECT_EQ(textOf(m4a).substr(4, 8), "ftypM4A ");
    const auto decoded = module->pcm16kMono(m4a, log.diagnostics());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->size(), pcm.size());
    EXPECT_NEAR(rms(*decoded), rms(pcm), 0.15 * rms(pcm));
    EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.texts());

    // Input that is no M4A fails inside the module and says so through the caller's log.
    EXPECT_FALSE(module->pcm16kMono(bytesOf("this is not a recording at all"), log.diagnostics()).has_value());
    ASSERT_EQ(log.lines().size(), 1U);
    EXPECT_EQ(log.lines().front().level, DiagnosticLevel::error);
    EXPECT_EQ(
        log.texts().front(), "recording: could not decode the recording (the file is damaged or is no M4A recording)");
}

// Standard error is the application's log. FFmpeg at its default level writes
// a line there for every recording it writes; the module keeps it to errors,
// and a failure is said in the application's own words.
TEST(AudioModule, FFmpegAddsNoLineToTheLogForARecordingAndAFailureIsSaidInPlainWords)
{
    // A copy of the module, loaded afresh into a process whose FFmpeg is as a starting application's.
    TempFolder folder;
    fs::copy_file(builtModule, folder / AudioModule::fileName);
    av_log_set_level(AV_LOG_INFO);
    CapturedDiagnostics log;
    const auto module = std::make_shared<AudioModule>(folder.path(), log.diagnostics());
    AACAudioEncoder encoder(folder / "encode", module, &AACAudioEncoder::deadline, log.diagnostics());

    testing::internal::CaptureStderr();
    const Bytes m4a = encoder.encodeAAC(gliding(48000));
    const bool decoded = module->pcm16kMono(m4a, log.diagnostics()).has_value();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(m4a.empty());
    EXPECT_TRUE(decoded);
    EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.texts());

    // A recording cut short, as a damaged history file would be.
    const Bytes cut(m4a.begin(), m4a.begin() + static_cast<std::ptrdiff_t>(m4a.size() / 2));
    EXPECT_FALSE(module->pcm16kMono(cut, log.diagnostics()).has_value());
    EXPECT_EQ(log.texts(),
        std::vector<std::string> {
            "recording: could not decode the recording (the file is damaged or is no M4A recording)"});
}

TEST(AudioModule, AModuleThatCannotBeOpenedFailsEachCallAsAValueAndIsTriedAgain)
{
    const struct {
        const char* name;
        std::function<void(const fs::path& file)> place;
        const char* said;
    } cases[] = {
        {"missing", [](const fs::path&) {}, "cannot load"},
        {"not a library", [](const fs::path& file) { std::ofstream(file) << "not a library"; }, "cannot load"},
        {"another library", [](const fs::path& file) { fs::create_symlink(otherLibrary(), file); },
            "lacks its entries"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        TempFolder folder;
        const fs::path library = folder / "app" / AudioModule::fileName;
        fs::create_directories(library.parent_path());
        each.place(library);
        CapturedDiagnostics log;
        const auto module = std::make_shared<AudioModule>(library.parent_path(), log.diagnostics());
        // Nothing is opened, and so nothing said, before the first use.
        EXPECT_TRUE(log.lines().empty());

        AACAudioEncoder encoder(folder / "encode", module, &AACAudioEncoder::deadline, log.diagnostics());
        EXPECT_TRUE(encoder.encodeAAC(gliding(16000)).empty());
        EXPECT_TRUE(m4aFiles(folder / "encode").empty());
        ASSERT_EQ(log.texts().size(), 2U);
        EXPECT_EQ(log.texts()[0].rfind("audio module: ", 0), 0U) << log.texts()[0];
        EXPECT_NE(log.texts()[0].find(library.string()), std::string::npos) << log.texts()[0];
        EXPECT_NE(log.texts()[0].find(each.said), std::string::npos) << log.texts()[0];
        EXPECT_EQ(log.texts()[1], "recording: could not encode the recording (the audio codec could not be loaded)");

        log.clear();
        EXPECT_FALSE(module->pcm16kMono(Bytes {1, 2, 3}, log.diagnostics()).has_value());
        EXPECT_TRUE(log.contains("audio module: ")) << testing::PrintToString(log.texts());
        EXPECT_TRUE(log.contains("recording: could not decode the recording (the audio codec could not be loaded)"))
            << testing::PrintToString(log.texts());
    }

    // Once the module lies there, the next call opens it.
    TempFolder folder;
    const auto module = std::make_shared<AudioModule>(folder.path(), Diagnostics::silent());
    AACAudioEncoder encoder(folder / "encode", module, &AACAudioEncoder::deadline, Diagnostics::silent());
    EXPECT_TRUE(encoder.encodeAAC(gliding(16000)).empty());
    fs::create_symlink(builtModule, folder / AudioModule::fileName);
    EXPECT_FALSE(encoder.encodeAAC(gliding(16000)).empty());
}

TEST(AudioModule, TheOutcomeOfAWriteCrossesTheEntryUnchanged)
{
    const std::error_code outcomes[] = {
        {},
        std::make_error_code(std::errc::no_space_on_device),
        std::make_error_code(std::errc::permission_denied),
        EncodeError::setup,
        EncodeError::writer,
        EncodeError::timedOut,
        EncodeError::noCodec,
    };
    for (const std::error_code& outcome : outcomes)
        EXPECT_EQ(AudioModule::writeError(AudioModule::writeStatus(outcome)), outcome) << outcome.message();
    // What the writer cannot have said is a failure of the writer.
    EXPECT_EQ(AudioModule::writeError(AudioModule::writeStatus(std::make_error_code(std::io_errc::stream))),
        make_error_code(EncodeError::writer));
    EXPECT_EQ(AudioModule::writeError(-1000), make_error_code(EncodeError::writer));
}
