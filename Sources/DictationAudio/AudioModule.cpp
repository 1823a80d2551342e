/*
 * Forwards encoding and decoding to a shared library that is opened on first need. `writeM4A` and
 * `pcm16kMono` both obtain the function pointers from `entries`, which opens the library under a
 * mutex and keeps them. Only C types cross the boundary: write errors travel as integers, mapped
 * by `writeStatus` and `writeError`, and decoded samples return through the `deliver` callback.
 */
#include "AudioModule.h"

#include "AACAudioEncoder.h"

#include <dlfcn.h>
#include <string>
#include <utility>

namespace zorvi {

namespace {

using EncodeError = AACAudioEncoder::EncodeError;

// Must name the last enumerator of `EncodeError`; `writeError` takes larger values as unknown.
constexpr int lastEncodeError = static_cast<int>(EncodeError::noCodec);

// Where a decode's PCM and log lines go.
struct DecodeCall {
    std::optional<Bytes> pcm;
    const Diagnostics& log;
};

void deliver(void* context, const unsigned char* pcm, std::size_t size)
{
    // Copies the samples, so the library's buffer need last only for this call.
    static_cast<DecodeCall*>(context)->pcm.emplace(pcm, pcm + size);
}

void passLine(void* context, int level, const char* line)
{
    static_cast<DecodeCall*>(context)->log.write(static_cast<DiagnosticLevel>(level), line);
}

std::string loadFailure()
{
    const char* reason = ::dlerror();
    return reason ? reason : "unknown reason";
}

} // namespace

int AudioModule::writeStatus(const std::error_code& error)
{
    if (!error)
        return 0;
    if (error.category() == std::generic_category() && error.value() > 0)
        return error.value();
    // The sign keeps the two kinds apart: errno 2 stays 2, while `timedOut` (3) becomes −3.
    if (error.category() == make_error_code(EncodeError::setup).category())
        return -error.value();
    return -static_cast<int>(EncodeError::writer);
}

std::error_code AudioModule::writeError(int status)
{
    if (status == 0)
        return {};
    if (status > 0)
        return {status, std::generic_category()};
    const int value = -status;
    // −3 turns back into `timedOut`; −9, beyond the last value 4, becomes `writer`.
    return value <= lastEncodeError ? static_cast<EncodeError>(value) : EncodeError::writer;
}

AudioModule::AudioModule(std::filesystem::path folder, Diagnostics log)
    : m_library(std::move(folder) / fileName)
    , m_log(std::move(log))
{ }

std::optional<AudioModule::Entries> AudioModule::entries()
{
    // Held while loading, so that simultaneous first calls open the library once.
    const std::lock_guard lock(m_mutex);
    if (m_entries)
        return m_entries;
    void* library = ::dlopen(m_library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        m_log.error("audio module: cannot load " + m_library.string() + ": " + loadFailure());
        return std::nullopt;
    }
    const auto write = reinterpret_cast<Write>(::dlsym(library, writeName));
    const auto decode = reinterpret_cast<Decode>(::dlsym(library, decodeName));
    // Both entries are required. No call can be inside the library through this object yet, so it
    // may be closed here.
    if (!write || !decode) {
        m_log.error("audio module: " + m_library.string() + " lacks its entries: " + loadFailure());
        ::dlclose(library);
        return std::nullopt;
    }
    // Never closed: a thread of an abandoned encode may still be inside it.
    m_entries = Entries {write, decode};
    return m_entries;
}

std::error_code AudioModule::writeM4A(const std::filesystem::path& file, std::span<const std::uint8_t> pcm16kMono,
    std::chrono::steady_clock::time_point deadline)
{
    const auto loaded = entries();
    if (!loaded)
        return EncodeError::noCodec;
    // The deadline crosses as a steady clock count, a point in time and not a remaining duration.
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch());
    return writeError(loaded->write(file.c_str(), pcm16kMono.data(), pcm16kMono.size(), nanoseconds.count()));
}

std::optional<Bytes> AudioModule::pcm16kMono(const Bytes& m4a, const Diagnostics& log)
{
    if (m4a.empty())
        return std::nullopt;
    const auto loaded = entries();
    if (!loaded) {
        log.error("recording: could not decode the recording (the audio codec could not be loaded)");
        return std::nullopt;
    }
    DecodeCall call {std::nullopt, log};
    // Any answer but 1 is a failure, even if samples were delivered.
    if (loaded->decode(m4a.data(), m4a.size(), &call, &deliver, &passLine) != 1)
        return std::nullopt;
    // A member of a local is not moved implicitly; without `std::move` the samples would be
    // copied.
    return std::move(call.pcm);
}

} // namespace zorvi
