/*
 * Encodes PCM to M4A bytes by way of a temporary file, holding the caller no longer than a
 * deadline while it waits for the write. `encodeAAC` names the file, has `encodeFile` run the
 * codec on a detached thread, reads the result back and removes the file. Caller and thread share
 * an `EncodeJob`, whose mutex decides whether the outcome is delivered or the job abandoned.
 * Failures travel as error codes and end as one log line and an empty result.
 */
#include "AACAudioEncoder.h"

#include "PrivateFolder.h"
#include "Support/FileContents.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace zorvi {

namespace {

using Clock = std::chrono::steady_clock;

class EncodeErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "aac-encode"; }
    std::string message(int value) const override
    {
        switch (static_cast<AACAudioEncoder::EncodeError>(value)) {
        case AACAudioEncoder::EncodeError::setup:
            return "the encoder could not be set up";
        case AACAudioEncoder::EncodeError::writer:
            return "writing the file failed";
        case AACAudioEncoder::EncodeError::timedOut:
            return "the encode passed its deadline";
        case AACAudioEncoder::EncodeError::noCodec:
            return "the audio codec could not be loaded";
        }
        return "unknown";
    }
};

// One encode, shared with the thread that writes its file: a caller who stops
// waiting at the deadline leaves that thread to finish and remove the file.
struct EncodeJob {
    std::shared_ptr<M4ACodecPort> codec;
    Bytes pcm;
    std::filesystem::path file;
    Clock::time_point deadline;
    std::mutex mutex;
    std::condition_variable finished;
    std::optional<std::error_code> outcome;
    bool abandoned {false};
};

// A failed removal, such as of a file never created, is ignored.
void removeQuietly(const std::filesystem::path& file)
{
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

void removeLeftovers(const std::filesystem::path& directory)
{
    // Another user's folder of that name (or a link to somewhere else) is not ours to clean.
    if (!PrivateFolder::isOwn(directory))
        return;
    std::error_code error;
    for (std::filesystem::directory_iterator entries(directory, error), end; !error && entries != end;
         entries.increment(error)) {
        if (entries->path().extension() == ".m4a")
            removeQuietly(entries->path());
    }
}

Clock::time_point deadlineFrom(Seconds allowed)
{
    // Bounded so that a wild answer of the deadline function cannot overflow the clock.
    const Seconds bounded {std::clamp(allowed.count(), 0.0, 1.0e9)};
    // A negative allowance becomes 0, a deadline of now. The upper bound of 1e9 s is 1e18 ns,
    // which still fits a signed 64-bit count (about 9.2e18).
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(bounded);
}

} // namespace

std::error_code make_error_code(AACAudioEncoder::EncodeError error)
{
    // Error categories are compared by address, so all codes must share this one static object.
    static const EncodeErrorCategory category;
    return {static_cast<int>(error), category};
}

Seconds AACAudioEncoder::deadline(std::int64_t frames)
{
    // Ten minutes are 9,600,000 frames: 9,600,000 / 16000 / 60 = 10, plus 30 gives 40 s.
    return Seconds {static_cast<double>(frames) / sampleRate / 60.0 + 30.0};
}

AACAudioEncoder::AACAudioEncoder(std::filesystem::path directory, std::shared_ptr<M4ACodecPort> codec,
    Deadline deadline, Diagnostics log, NewId newId)
    : m_directory(std::move(directory))
    , m_codec(std::move(codec))
    , m_deadline(std::move(deadline))
    , m_log(std::move(log))
    , m_newId(std::move(newId))
{
    removeLeftovers(m_directory);
}

Bytes AACAudioEncoder::encodeAAC(const Bytes& pcm16kMono)
{
    if (pcm16kMono.size() < 2)
        return {};
    // Two bytes make a frame; an odd last byte is not counted, so 5 bytes are 2 frames.
    const auto frames = static_cast<std::int64_t>(pcm16kMono.size() / 2);
    // The clock starts before the folder is prepared, so that time counts too.
    const auto deadline = deadlineFrom(m_deadline(frames));
    const auto file = m_directory / (m_newId() + ".m4a");

    Bytes m4a;
    std::error_code error = PrivateFolder::ensure(m_directory);
    if (!error)
        error = encodeFile(pcm16kMono, file, deadline);
    if (!error) {
        if (const auto contents = FileContents::read(file))
            m4a = bytesOf(*contents);
        else
            error = std::make_error_code(std::errc::io_error);
    }
    // Runs on success and failure alike; the bytes are already in memory.
    removeQuietly(file);
    if (error) {
        m_log.error("recording: could not encode the recording (" + error.message() + ")");
        return {};
    }
    return m4a;
}

std::error_code AACAudioEncoder::encodeFile(
    const Bytes& pcm16kMono, const std::filesystem::path& file, Clock::time_point deadline) const
{
    // The file is written on a thread of its own so that a write stuck in the
    // file system cannot hold the caller past the deadline.
    std::shared_ptr<EncodeJob> job;
    try {
        job = std::make_shared<EncodeJob>();
        // The thread may outlive both this call and the encoder, so the job shares the codec and
        // holds its own copy of the samples.
        job->codec = m_codec;
        job->pcm = pcm16kMono;
        job->file = file;
        job->deadline = deadline;
        std::thread([job] {
            const auto outcome = job->codec->writeM4A(job->file, job->pcm, job->deadline);
            const std::lock_guard lock(job->mutex);
            if (job->abandoned) {
                // The caller's own removal may have come before the codec created the file, so the
                // thread removes it again once writing has ended.
                removeQuietly(job->file);
                return;
            }
            job->outcome = outcome;
            job->finished.notify_one();
        }).detach();
    } catch (const std::system_error& failure) {
        // `std::thread` throws this when no thread can be started.
        return failure.code();
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }

    std::unique_lock lock(job->mutex);
    // The predicate covers spurious wake-ups and an outcome set before the wait began. It is
    // checked once more at the deadline, so a write finished just then still counts.
    if (!job->finished.wait_until(lock, deadline, [&] { return job->outcome.has_value(); })) {
        // Set under the mutex, so the thread sees either a waiting caller or an abandoned job,
        // never something between.
        job->abandoned = true;
        return EncodeError::timedOut;
    }
    return *job->outcome;
}

} // namespace zorvi
