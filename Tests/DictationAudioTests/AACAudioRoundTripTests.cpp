/*
 * Encodes three seconds of PCM to M4A and decodes them again, with one log for both directions.
 */
#include "AACAudioDecoder.h"
#include "AACAudioEncoder.h"
#include "FFmpegM4ACodec.h"
#include "Support/CapturedDiagnostics.h"
#include "TestAudio.h"
#include "TestSupport/TempFolder.h"

#include <gtest/gtest.h>

using namespace zorvi;
using zorvi::fixtures::gliding;
using zorvi::fixtures::rms;
using zorvi::fixtures::TempFolder;

TEST(AACAudioRoundTrip, ThreeSecondsComeBackAsThreeSecondsWithTheirLevel)
{
    TempFolder folder;
    CapturedDiagnostics log;
    AACAudioEncoder encoder(
        folder.path(), std::make_shared<FFmpegM4ACodec>(), &AACAudioEncoder::deadline, log.diagnostics());
    const Bytes pcm = gliding(48000);

    const Bytes m4a = encoder.encodeAAC(pcm);
    ASSERT_GT(m4a.size(), 8U);
    // An MP4 file starts with a four-byte box size, followed by the type "ftyp" and the brand "M4A
    // ".
    EXPECT_EQ(textOf(m4a).substr(4, 8), "ftypM4A ");
    // 24 kbit/s for 3 s is 9000 bytes of audio; the container adds little.
    EXPECT_LT(m4a.size(), 12000U);

    const auto decoded = AACAudioDecoder::pcm16kMono(m4a, log.diagnostics());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->size(), pcm.size());
    // AAC is lossy, so the level may differ by 15 percent while the length must match exactly.
    EXPECT_NEAR(rms(*decoded), rms(pcm), 0.15 * rms(pcm));
    EXPECT_TRUE(log.lines().empty());
}
