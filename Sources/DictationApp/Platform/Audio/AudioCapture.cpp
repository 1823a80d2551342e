#include "Platform/Audio/AudioCapture.h"

#include "Platform/Audio/PulseConnection.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <pulse/pulseaudio.h>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace zorvi::app {

namespace {

// Half a chunk (50 ms) of converted audio: a batch this long, or one that
// completes a chunk, calls the main thread; a display level each time. Each
// call wakes the main thread, which cost as much as the server's own
// messages at 20 ms; the tray draws a level at most every 1/15 s anyway.
constexpr std::size_t batchBytes {AudioCapture::chunkBytes / 2};
constexpr auto deviceSwitchQuiet = std::chrono::seconds(1);
constexpr int stopGraceMs {150};
// Audio heard before a release that the server has not handed over by the
// end of the grace after it (a busy or stalled server) is waited for this much
// longer, looked for every `lateAudioPollMs`.
constexpr auto lateAudioLimit = std::chrono::milliseconds(1000);
constexpr int lateAudioPollMs {20};
constexpr int stopDrainMs {50};
constexpr int stoppedSourceCheckMs {500};

double sumOfSquares(const float* samples, std::size_t frames, std::size_t stride)
{
    double sum = 0;
    for (std::size_t index = 0; index < frames; ++index) {
        const double sample = samples[index * stride];
        sum += sample * sample;
    }
    return sum;
}

} // namespace

AudioCaptureError::AudioCaptureError(AudioError error)
    : std::runtime_error("no microphone found")
    , m_error(error)
{ }

// One record stream and its converter. The loop thread reads it in its
// callbacks; the main thread creates it before the stream connects and frees
// it only after the stream is disconnected under the loop's lock, so the
// converter is never replaced while the loop thread uses it. The loop thread
// converts into the owner's batch, under the batch's mutex.
struct AudioCapture::Tap {
    PulseConnection* connection;
    AudioCapture* owner;
    AliveGuard::Token token;
    int session;
    std::uint32_t rate;
    std::uint8_t channels;
    // The source already delivers 16 kHz mono s16: no conversion.
    bool passThrough;
    pa_stream* stream {nullptr};
    SwrContext* converter {nullptr};
    // Set before we disconnect, so that our own ending is not taken for a lost source.
    bool closing {false};
    bool wasReady {false};
    // Whether the stream runs on the longer fragments; a stopping capture keeps the small ones.
    bool running {false};
    bool stopping {false};
    // Under the owner's batch mutex: armed at a press and not yet adopted, with what it heard meanwhile.
    bool armed {false};
    Batch early {};
    // Under the owner's batch mutex: the end of the grace of the release that stopped this recording.
    std::optional<std::chrono::steady_clock::time_point> stopCut {};
    // Under the owner's batch mutex: the stream's own timeline. The frames the
    // server handed over (holes too) since the stream began, and the earliest
    // moment its first frame can have been heard: each fragment's arrival less
    // the length of everything up to its end. Audio a busy or stalled server
    // hands over late keeps its place, so a cut at a release judges the audio
    // by when it was heard, not by when it arrived.
    std::uint64_t heardFrames {0};
    std::optional<std::chrono::steady_clock::time_point> origin {};

    std::chrono::steady_clock::time_point heardAt(std::uint64_t frame) const
    {
        return *origin
            + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(static_cast<double>(frame) / rate));
    }

    // Under the owner's batch mutex: whether every frame heard before `moment` has arrived.
    bool heardThrough(std::chrono::steady_clock::time_point moment) const
    {
        return origin && heardAt(heardFrames) >= moment;
    }

    // Under the owner's batch mutex: places `frames` newly arrived frames on the
    // timeline; gives when the first and the last of them were heard.
    std::pair<std::chrono::steady_clock::time_point, std::chrono::steady_clock::time_point> place(std::size_t frames)
    {
        const std::uint64_t first = heardFrames;
        heardFrames += frames;
        const auto arrivedBy = std::chrono::steady_clock::now();
        const auto start = arrivedBy
            - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(static_cast<double>(heardFrames) / rate));
        if (!origin || start < *origin)
            origin = start;
        return {heardAt(first), heardAt(heardFrames)};
    }

    pa_sample_spec spec() const
    {
        pa_sample_spec format {};
        format.format = passThrough ? PA_SAMPLE_S16LE : PA_SAMPLE_FLOAT32LE;
        format.rate = rate;
        format.channels = channels;
        return format;
    }

    // A record stream's request: only the fragment size counts.
    pa_buffer_attr fragments(pa_usec_t usec) const
    {
        const pa_sample_spec format = spec();
        pa_buffer_attr attributes {};
        attributes.maxlength = static_cast<std::uint32_t>(-1);
        attributes.tlength = static_cast<std::uint32_t>(-1);
        attributes.prebuf = static_cast<std::uint32_t>(-1);
        attributes.minreq = static_cast<std::uint32_t>(-1);
        attributes.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(usec, &format));
        return attributes;
    }

    // Under the loop's lock, on a connected stream.
    void askForFragments(pa_usec_t usec) const
    {
        const pa_buffer_attr attributes = fragments(usec);
        if (pa_operation* operation = pa_stream_set_buffer_attr(stream, &attributes, nullptr, nullptr))
            pa_operation_unref(operation);
    }

    // Under the loop's lock: a record stream of `source` on the onset's short
    // fragments. 0 once it connects; else the server's error, the stream gone.
    int connect(pa_context* context, const char* source)
    {
        const pa_sample_spec format = spec();
        stream = pa_stream_new(context, "Dictation", &format, nullptr);
        if (!stream)
            return pa_context_errno(context);
        pa_stream_set_state_callback(stream, stateChanged, this);
        pa_stream_set_read_callback(stream, readable, this);
        pa_stream_set_moved_callback(stream, moved, this);
        const pa_buffer_attr attributes = fragments(onsetFragmentUsec);
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
        if (pa_stream_connect_record(stream, source, &attributes, flags) >= 0)
            return 0;
        const int code = pa_context_errno(context);
        release();
        return code;
    }

    // Under the loop's lock: ends the stream with no callback of ours left on it.
    void release()
    {
        if (!stream)
            return;
        closing = true;
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        pa_stream_set_moved_callback(stream, nullptr, nullptr);
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        stream = nullptr;
    }

    ~Tap() { swr_free(&converter); }

    void callOwner() const
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [token = token, owner = owner] {
                if (token.alive())
                    owner->takeBatch();
            },
            Qt::QueuedConnection);
    }

    void postConfigurationChange(ChangeCause cause) const
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [token = token, owner = owner, cause] {
                if (token.alive())
                    owner->configurationChanged(cause);
            },
            Qt::QueuedConnection);
    }

    std::size_t frameBytes() const { return passThrough ? 2 : sizeof(float) * channels; }

    // A hole in the stream: no data, but its length goes by on the timeline.
    void skip(std::size_t length)
    {
        const std::lock_guard lock(owner->m_batchMutex);
        place(length / frameBytes());
    }

    void process(const void* data, std::size_t length)
    {
        const std::lock_guard lock(owner->m_batchMutex);
        // An armed stream keeps its audio to itself until a start adopts it.
        Batch& batch = armed ? early : owner->m_batch;
        const std::size_t before = batch.bytes.size();
        double sum = 0;
        std::size_t frames = length / frameBytes();
        if (frames == 0)
            return;
        const std::pair heard = place(frames);
        if (passThrough) {
            const auto* samples = static_cast<const std::int16_t*>(data);
            for (std::size_t index = 0; index < frames; ++index) {
                const double sample = static_cast<double>(samples[index]) / 32768.0;
                sum += sample * sample;
            }
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            batch.bytes.insert(batch.bytes.end(), bytes, bytes + frames * 2);
        } else {
            const auto* samples = static_cast<const float*>(data);
            sum = sumOfSquares(samples, frames, channels);
            const auto inputFrames = static_cast<int>(frames);
            const int capacity = std::max(static_cast<int>(static_cast<double>(targetRate) / rate * inputFrames) + 32,
                swr_get_out_samples(converter, inputFrames));
            batch.bytes.resize(before + static_cast<std::size_t>(capacity) * 2);
            auto* outPointer = batch.bytes.data() + before;
            const auto* inPointer = reinterpret_cast<const std::uint8_t*>(samples);
            const int converted = swr_convert(converter, &outPointer, capacity, &inPointer, inputFrames);
            batch.bytes.resize(before + static_cast<std::size_t>(std::max(converted, 0)) * 2);
        }
        // Audio heard past the grace of a release that stopped the recording
        // never counts; past a marked one's, it waits for its release to be handled.
        // The converted bytes of this fragment that were heard before `moment`.
        const auto bytesBefore = [&](std::chrono::steady_clock::time_point moment) -> std::size_t {
            const auto [heardFrom, heardTo] = heard;
            const std::size_t added = batch.bytes.size() - before;
            if (moment <= heardFrom)
                return 0;
            if (moment >= heardTo)
                return added;
            const double share = std::chrono::duration<double>(moment - heardFrom) / (heardTo - heardFrom);
            return std::min(added, static_cast<std::size_t>(share * static_cast<double>(added / 2)) * 2);
        };
        const auto keepOnly = [&](std::size_t kept) {
            const double share = static_cast<double>(kept) / static_cast<double>(batch.bytes.size() - before);
            sum *= share;
            frames = static_cast<std::size_t>(static_cast<double>(frames) * share);
            batch.bytes.resize(before + kept);
        };
        if (stopCut) {
            const std::size_t kept = bytesBefore(*stopCut);
            if (kept == 0) {
                batch.bytes.resize(before);
                return;
            }
            if (kept < batch.bytes.size() - before)
                keepOnly(kept);
        }
        if (batch.heldBack.empty() && !owner->m_releases.empty()) {
            const std::size_t kept = bytesBefore(owner->m_releases.front().cutAt);
            const std::size_t added = batch.bytes.size() - before;
            if (kept < added) {
                const double share = static_cast<double>(added - kept) / static_cast<double>(added);
                batch.heldBack.insert(batch.heldBack.end(),
                    batch.bytes.begin() + static_cast<std::ptrdiff_t>(before + kept), batch.bytes.end());
                batch.heldSquares += sum * share;
                batch.heldFrames += static_cast<std::size_t>(static_cast<double>(frames) * share);
                if (kept == 0) {
                    batch.bytes.resize(before);
                    return;
                }
                keepOnly(kept);
            }
        } else if (!batch.heldBack.empty()) {
            batch.heldBack.insert(
                batch.heldBack.end(), batch.bytes.begin() + static_cast<std::ptrdiff_t>(before), batch.bytes.end());
            batch.bytes.resize(before);
            batch.heldSquares += sum;
            batch.heldFrames += frames;
            return;
        }
        batch.sumOfSquares += sum;
        batch.frames += frames;
        const std::size_t added = batch.bytes.size() - before;
        const bool chunkComplete = batch.added % chunkBytes + added >= chunkBytes;
        batch.added += added;
        if (chunkComplete && !running && !stopping) {
            running = true;
            askForFragments(runningFragmentUsec);
        }
        if (!armed && !batch.called && (batch.bytes.size() >= batchBytes || chunkComplete)) {
            batch.called = true;
            callOwner();
        }
    }

    static void readable(pa_stream* stream, std::size_t, void* data)
    {
        auto* tap = static_cast<Tap*>(data);
        while (pa_stream_readable_size(stream) > 0) {
            const void* bytes = nullptr;
            std::size_t length = 0;
            if (pa_stream_peek(stream, &bytes, &length) < 0 || length == 0)
                return;
            // A hole in the stream comes without data; its time goes by.
            if (bytes)
                tap->process(bytes, length);
            else
                tap->skip(length);
            pa_stream_drop(stream);
        }
    }

    static void stateChanged(pa_stream* stream, void* data)
    {
        auto* tap = static_cast<Tap*>(data);
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY)
            tap->wasReady = true;
        if ((state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) && tap->wasReady && !tap->closing)
            tap->postConfigurationChange(ChangeCause::streamLost);
        tap->connection->signal();
    }

    static void moved(pa_stream*, void* data)
    {
        static_cast<Tap*>(data)->postConfigurationChange(ChangeCause::notified);
    }
};

AudioCapture::AudioCapture(std::shared_ptr<PulseConnection> connection, Diagnostics diagnostics)
    : m_connection(std::move(connection))
    , m_diagnostics(std::move(diagnostics))
{
    // A source that goes away while we are idle is a configuration change too.
    m_connection->listen(m_alive.weakly([this](PulseFacility facility, PulseChange change, std::uint32_t index) {
        if (facility == PulseFacility::source && change == PulseChange::removed && m_device == index)
            configurationChanged(ChangeCause::notified);
    }));
}

AudioCapture::~AudioCapture()
{
    dropArmed();
    closeTap();
}

float AudioCapture::level(const float* samples, std::size_t frames, std::size_t stride)
{
    if (!samples || frames == 0)
        return 0;
    return level(sumOfSquares(samples, frames, stride), frames);
}

float AudioCapture::level(double squares, std::size_t frames)
{
    if (frames == 0)
        return 0;
    return static_cast<float>(std::min(2.2 * std::pow(squares / static_cast<double>(frames), 0.25), 1.0));
}

void AudioCapture::start()
{
    if (m_onWillStart)
        m_onWillStart();
    try {
        startEngine();
    } catch (...) {
        if (m_onStopped)
            m_onStopped();
        throw;
    }
}

std::optional<PulseDevice> AudioCapture::serverSource(const std::optional<std::string>& name)
{
    std::optional<PulseDevice> device;
    if (name)
        device = m_connection->sourceNamed(*name);
    if (!device) {
        const std::string defaultName = m_connection->defaultSourceName();
        if (!defaultName.empty())
            device = m_connection->sourceNamed(defaultName);
    }
    return device;
}

void AudioCapture::startEngine()
{
    // The wanted source comes from the microphone listing, so a start asks the
    // server nothing before opening the stream. The listing may be a moment
    // behind the server: when that source cannot be opened, it is looked up
    // afresh and opened once more.
    std::optional<PulseDevice> device = m_wantedDevice();
    const bool fromListing = device.has_value();
    if (!device)
        device = serverSource(std::nullopt);
    std::optional<OpenFailure> failure = open(device);
    if (failure && fromListing) {
        m_diagnostics.log("audio start failed: " + failure->reason + " " + std::to_string(failure->code)
            + " (the source is looked up again)");
        device = serverSource(device->name);
        failure = open(device);
    }
    if (failure) {
        m_diagnostics.log("audio start failed: " + failure->reason + " " + std::to_string(failure->code));
        throw std::runtime_error(failure->reason);
    }
    m_recording = true;
    const std::lock_guard armLock(m_armMutex);
    m_armSource = device;
}

std::optional<AudioCapture::OpenFailure> AudioCapture::open(const std::optional<PulseDevice>& device)
{
    bool deviceChanged = false;
    if (device && m_device != device->index) {
        m_ignoreConfigChangesUntil = std::chrono::steady_clock::now() + deviceSwitchQuiet;
        m_device = device->index;
        deviceChanged = true;
    }

    std::optional<std::string> reason;
    if (deviceChanged)
        reason = m_engineDirty ? "configuration changed" : "device changed";
    else if (m_engineDirty)
        reason = "configuration changed";
    else if (device && m_lastTapFormat && !(*m_lastTapFormat == Format {device->rate, device->channels}))
        reason = "rate changed";
    if (reason) {
        closeTap();
        m_engineDirty = false;
        m_diagnostics.log("audio engine rebuilt (" + *reason + ")");
    }

    if (!device || device->rate == 0 || device->channels == 0) {
        const double rate = device ? device->rate : 0;
        const unsigned channels = device ? device->channels : 0;
        m_diagnostics.log("audio start failed: no input format (rate " + std::to_string(rate) + ", channels "
            + std::to_string(channels) + ")");
        throw AudioCaptureError(AudioError::noMicrophone);
    }

    ++m_session;
    m_lastTapFormat = Format {device->rate, device->channels};
    m_pending.clear();
    closeTap();
    // No tap adds to the batch now; its buffer is kept for its memory.
    {
        const std::lock_guard lock(m_batchMutex);
        m_batch.bytes.clear();
        m_batch = Batch {m_session, std::move(m_batch.bytes)};
    }

    if (adoptArmed(*device))
        return std::nullopt;
    std::unique_ptr<Tap> tap = makeTap(*device, m_session);
    if (!tap) {
        m_diagnostics.log("audio start failed: no converter from " + std::to_string(device->rate) + " Hz");
        throw std::runtime_error("the audio converter could not be made");
    }

    std::optional<OpenFailure> failure;
    {
        PulseConnection::Lock lock(*m_connection);
        pa_context* context = m_connection->context();
        int code = 0;
        if (!context || pa_context_get_state(context) != PA_CONTEXT_READY) {
            failure = OpenFailure {"sound server unreachable", PA_ERR_CONNECTIONREFUSED};
        } else {
            code = tap->connect(context, device->name.c_str());
            while (code == 0) {
                const pa_stream_state_t state = pa_stream_get_state(tap->stream);
                if (state == PA_STREAM_READY)
                    break;
                if (!PA_STREAM_IS_GOOD(state)) {
                    code = pa_context_errno(context);
                    break;
                }
                m_connection->wait();
            }
            if (code != 0)
                failure = OpenFailure {pa_strerror(code), code};
        }
    }
    m_tap = std::move(tap);
    if (failure)
        closeTap();
    return failure;
}

std::unique_ptr<AudioCapture::Tap> AudioCapture::makeTap(const PulseDevice& device, int session)
{
    const bool passThrough = device.sampleFormat == "s16le" && device.rate == targetRate && device.channels == 1;
    auto tap = std::make_unique<Tap>(
        Tap {m_connection.get(), this, m_alive.token(), session, device.rate, device.channels, passThrough});
    if (!passThrough) {
        AVChannelLayout input {};
        av_channel_layout_default(&input, device.channels);
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        if (swr_alloc_set_opts2(&tap->converter, &mono, AV_SAMPLE_FMT_S16, targetRate, &input, AV_SAMPLE_FMT_FLT,
                static_cast<int>(device.rate), 0, nullptr)
                < 0
            || swr_init(tap->converter) < 0)
            return nullptr;
    }
    return tap;
}

void AudioCapture::closeTap()
{
    close(m_tap);
}

void AudioCapture::close(std::unique_ptr<Tap>& tap)
{
    if (!tap)
        return;
    {
        PulseConnection::Lock lock(*m_connection);
        tap->release();
    }
    tap.reset();
}

void AudioCapture::arm()
{
    {
        const std::lock_guard lock(m_batchMutex);
        m_pressedAt = std::chrono::steady_clock::now();
    }
    if (m_recording)
        return;
    const std::lock_guard armLock(m_armMutex);
    if (m_armed || !m_armSource)
        return;
    std::unique_ptr<Tap> tap = makeTap(*m_armSource, 0);
    if (!tap)
        return;
    tap->armed = true;
    PulseConnection::Lock lock(*m_connection);
    pa_context* context = m_connection->context();
    // No wait here: the stream becomes ready on the loop thread, and a start that adopts it waits for that.
    if (!context || pa_context_get_state(context) != PA_CONTEXT_READY)
        return;
    if (tap->connect(context, m_armSource->name.c_str()) != 0)
        return;
    m_armed = std::move(tap);
}

void AudioCapture::markRelease(std::optional<std::chrono::microseconds> heldFor)
{
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard lock(m_batchMutex);
    // A release that reached us late still ends where its stamps say, never later than now.
    auto releasedAt = now;
    if (heldFor && m_pressedAt)
        releasedAt
            = std::min(now, *m_pressedAt + std::chrono::duration_cast<std::chrono::steady_clock::duration>(*heldFor));
    // Kept in order until handled: a release marked before the main thread handled the one before cuts only its own
    // recording.
    m_releases.push_back(ReleaseMark {++m_releasesMarked, releasedAt + std::chrono::milliseconds(stopGraceMs)});
}

void AudioCapture::dropArmed()
{
    std::unique_ptr<Tap> armed;
    {
        const std::lock_guard armLock(m_armMutex);
        armed = std::move(m_armed);
    }
    close(armed);
}

bool AudioCapture::isArmed()
{
    const std::lock_guard armLock(m_armMutex);
    return m_armed != nullptr;
}

std::size_t AudioCapture::armedBytes()
{
    const std::lock_guard armLock(m_armMutex);
    if (!m_armed)
        return 0;
    const std::lock_guard lock(m_batchMutex);
    return m_armed->early.bytes.size() + m_armed->early.heldBack.size();
}

void AudioCapture::releaseHandled()
{
    ++m_releasesHandled;
    bool take = false;
    {
        const std::lock_guard armLock(m_armMutex);
        const std::lock_guard lock(m_batchMutex);
        if (m_releases.empty() || m_releases.front().serial > m_releasesHandled)
            return;
        while (!m_releases.empty() && m_releases.front().serial <= m_releasesHandled)
            m_releases.pop_front();
        // What was held back follows what came before it, in the batch it was held from.
        const auto pass = [](Batch& batch) {
            batch.bytes.insert(batch.bytes.end(), batch.heldBack.begin(), batch.heldBack.end());
            batch.added += batch.heldBack.size();
            batch.sumOfSquares += batch.heldSquares;
            batch.frames += batch.heldFrames;
            batch.heldBack.clear();
            batch.heldSquares = 0;
            batch.heldFrames = 0;
        };
        if (m_armed)
            pass(m_armed->early);
        take = !m_batch.heldBack.empty();
        pass(m_batch);
    }
    if (take)
        takeBatch();
}

void AudioCapture::refreshArming()
{
    std::optional<PulseDevice> device = m_wantedDevice();
    if (!device)
        device = serverSource(std::nullopt);
    const std::lock_guard armLock(m_armMutex);
    m_armSource = device;
}

bool AudioCapture::adoptArmed(const PulseDevice& device)
{
    std::unique_ptr<Tap> armed;
    {
        const std::lock_guard armLock(m_armMutex);
        armed = std::move(m_armed);
    }
    if (!armed)
        return false;
    const bool sameSource = m_armSource && m_armSource->index == device.index && m_armSource->name == device.name
        && armed->rate == device.rate && armed->channels == device.channels;
    bool ready = false;
    if (sameSource) {
        PulseConnection::Lock lock(*m_connection);
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(armed->stream);
            if (state == PA_STREAM_READY) {
                ready = true;
                break;
            }
            if (!PA_STREAM_IS_GOOD(state))
                break;
            m_connection->wait();
        }
    }
    if (!ready) {
        close(armed);
        return false;
    }
    bool take = false;
    {
        const std::lock_guard lock(m_batchMutex);
        armed->armed = false;
        armed->session = m_session;
        m_batch = std::move(armed->early);
        m_batch.session = m_session;
        m_batch.called = false;
        // The audio since the press goes out after this start returns, once the engine listens.
        take = !m_batch.bytes.empty();
        m_batch.called = take;
    }
    m_tap = std::move(armed);
    if (take)
        m_tap->callOwner();
    m_diagnostics.log("audio capture adopted the stream armed at the press");
    return true;
}

bool AudioCapture::tapRunning()
{
    if (!m_tap || !m_tap->stream)
        return false;
    PulseConnection::Lock lock(*m_connection);
    return pa_stream_get_state(m_tap->stream) == PA_STREAM_READY;
}

void AudioCapture::takeBatch()
{
    // The spare buffer becomes the next batch, and this one the spare after it.
    Bytes bytes = std::move(m_spareBatch);
    bytes.clear();
    int session = 0;
    std::size_t frames = 0;
    float batchLevel = 0;
    {
        const std::lock_guard lock(m_batchMutex);
        std::swap(bytes, m_batch.bytes);
        session = m_batch.session;
        frames = m_batch.frames;
        batchLevel = level(m_batch.sumOfSquares, m_batch.frames);
        m_batch.sumOfSquares = 0;
        m_batch.frames = 0;
        m_batch.called = false;
    }
    if (frames > 0)
        delivered(session, batchLevel, bytes);
    bytes.clear();
    m_spareBatch = std::move(bytes);
}

void AudioCapture::delivered(int session, float level, const Bytes& bytes)
{
    // Audio posted before an immediate stop or a new start belongs to no recording.
    if (session != m_session)
        return;
    if (m_onLevel)
        m_onLevel(level);
    for (const Bytes& chunk : m_pending.append(bytes)) {
        if (m_onChunk)
            m_onChunk(chunk);
        // A chunk handler may have stopped the capture at once.
        if (session != m_session)
            return;
    }
}

void AudioCapture::stop(std::function<void()> done)
{
    stopAfter(stopGraceMs, std::move(done));
}

void AudioCapture::stopAtRelease(std::function<void()> done)
{
    std::optional<std::chrono::steady_clock::time_point> cutAt;
    {
        const std::lock_guard lock(m_batchMutex);
        if (!m_releases.empty() && m_releases.front().serial == m_releasesHandled + 1) {
            cutAt = m_releases.front().cutAt;
            // Heard after the grace: never part of this recording.
            m_batch.heldBack.clear();
            m_batch.heldSquares = 0;
            m_batch.heldFrames = 0;
            if (m_tap)
                m_tap->stopCut = cutAt;
        }
    }
    if (!cutAt) {
        stop(std::move(done));
        return;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*cutAt - std::chrono::steady_clock::now());
    stopAfter(
        static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, stopGraceMs)), std::move(done));
}

void AudioCapture::stopAfter(int graceMs, std::function<void()> done)
{
    m_recording = false;
    const int session = m_session;
    const auto finish = [done = std::move(done)] {
        if (done)
            done();
    };
    if (m_tap && m_tap->stream) {
        PulseConnection::Lock lock(*m_connection);
        m_tap->stopping = true;
        if (m_tap->running)
            m_tap->askForFragments(onsetFragmentUsec);
    }
    const AliveGuard::Token token = m_alive.token();
    QTimer::singleShot(graceMs, [this, token, session, finish] {
        if (!token.alive() || m_session != session) {
            finish();
            return;
        }
        closeWhenHeard(session, std::chrono::steady_clock::now() + lateAudioLimit, [this, token, session, finish] {
            if (!token.alive() || m_session != session) {
                finish();
                return;
            }
            closeTap();
            // What the loop thread converted before the stream closed; nothing is added to it now.
            takeBatch();
            if (!token.alive() || m_session != session) {
                finish();
                return;
            }
            QTimer::singleShot(stopDrainMs, [this, token, session, finish] {
                if (!token.alive() || m_session != session) {
                    finish();
                    return;
                }
                const Bytes last = m_pending.takeRemainder();
                if (!last.empty() && m_onChunk)
                    m_onChunk(last);
                if (m_onStopped)
                    m_onStopped();
                finish();
            });
        });
    });
}

void AudioCapture::closeWhenHeard(
    int session, std::chrono::steady_clock::time_point giveUpAt, std::function<void()> close)
{
    bool waiting = false;
    {
        const std::lock_guard lock(m_batchMutex);
        // The audio heard up to the release itself, not the whole grace after it: a
        // server that keeps time hands that over well within the grace.
        waiting = m_session == session && m_tap && m_tap->stopCut
            && !m_tap->heardThrough(*m_tap->stopCut - std::chrono::milliseconds(stopGraceMs))
            && std::chrono::steady_clock::now() < giveUpAt;
    }
    // A stream the server ended brings nothing more. (The loop's lock is taken after the batch's mutex is let go.)
    if (waiting && !tapRunning())
        waiting = false;
    if (!waiting) {
        close();
        return;
    }
    // `close` sees for itself whether the capture is gone.
    QTimer::singleShot(lateAudioPollMs, [this, token = m_alive.token(), session, giveUpAt, close] {
        if (token.alive())
            closeWhenHeard(session, giveUpAt, close);
        else
            close();
    });
}

void AudioCapture::stopNow()
{
    m_recording = false;
    ++m_session;
    closeTap();
    m_pending.clear();
}

void AudioCapture::configurationChanged(ChangeCause cause)
{
    if (cause == ChangeCause::notified && std::chrono::steady_clock::now() < m_ignoreConfigChangesUntil)
        return;
    m_engineDirty = true;
    if (!m_recording || m_errorCheckSession == m_session)
        return;
    const int session = m_session;
    m_errorCheckSession = session;
    QTimer::singleShot(stoppedSourceCheckMs, m_alive.weakly([this, session] {
        if (!m_recording || m_session != session || tapRunning())
            return;
        m_diagnostics.log("audio engine stopped while recording (configuration change)");
        if (m_onError)
            m_onError(std::string(configChangeError));
    }));
}

} // namespace zorvi::app
