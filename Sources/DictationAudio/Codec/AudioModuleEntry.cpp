// The entries of the audio module (AudioModule.h), the only symbols it
// exports: its own copies of the core's code stay its own. No exception leaves them.
#include "AACAudioDecoder.h"
#include "AudioModule.h"
#include "M4AFileWriter.h"

#include <chrono>
#include <string>
#include <type_traits>

#define ZORVI_AUDIO_ENTRY extern "C" __attribute__((visibility("default")))

ZORVI_AUDIO_ENTRY int zorvi_audio_write_m4a(
    const char* file, const unsigned char* pcm, std::size_t size, long long deadlineNanoseconds)
{
    using namespace zorvi;
    try {
        // A point on the steady clock, counted in nanoseconds from that clock's epoch and not from
        // now: 5000000000 does not mean "in five seconds".
        const std::chrono::steady_clock::time_point deadline {std::chrono::nanoseconds(deadlineNanoseconds)};
        return AudioModule::writeStatus(M4AFileWriter::write(file, {pcm, size}, deadline));
    } catch (...) {
        return AudioModule::writeStatus(AACAudioEncoder::EncodeError::writer);
    }
}

ZORVI_AUDIO_ENTRY int zorvi_audio_decode_m4a(const unsigned char* m4a, std::size_t size, void* context,
    zorvi::AudioModule::Deliver deliver, zorvi::AudioModule::Log log)
{
    using namespace zorvi;
    try {
        const Diagnostics lines([&](DiagnosticLevel level, std::string_view line) {
            // A string_view need not end in a null byte, so the copy supplies one; it is gone once
            // `log` returns.
            log(context, static_cast<int>(level), std::string(line).c_str());
        });
        const auto pcm = AACAudioDecoder::pcm16kMono(Bytes(m4a, m4a + size), lines);
        if (!pcm)
            return 0;
        // The samples are freed when this entry returns, so `deliver` has to copy what it keeps.
        // If it throws, the answer is 0 although it was called.
        deliver(context, pcm->data(), pcm->size());
        return 1;
    } catch (...) {
        return 0;
    }
}

// C symbols carry no parameter types; without these checks a signature that drifted from
// AudioModule.h would still be found by name.
static_assert(std::is_same_v<decltype(&zorvi_audio_write_m4a), zorvi::AudioModule::Write>);
static_assert(std::is_same_v<decltype(&zorvi_audio_decode_m4a), zorvi::AudioModule::Decode>);
