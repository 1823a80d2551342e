/*
 * Decodes an M4A recording held in memory to 16 kHz mono 16-bit PCM through FFmpeg. `pcm16kMono`
 * calls `decodeInto`, which reads the container through `Source`, passes each audio packet to
 * `decode`, and lets `Converter` resample the frames onto the end of the output. At the end the
 * decoder is drained before the resampler, since its last frames still have to pass through it.
 * Negative FFmpeg statuses stop the work at once and are put into words by `reason`; a partial
 * result is then dropped.
 */
#include "AACAudioDecoder.h"

#include "FFmpegPointers.h"
#include "FFmpegProcessSettings.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace zorvi::AACAudioDecoder {

namespace {

// FFmpeg's S16 samples are in the machine's own byte order.
static_assert(std::endian::native == std::endian::little, "the PCM is copied out as little-endian samples");

constexpr int outputRate = 16000;
// Recordings stop at 20 minutes; anything decoding to more than this is not one
// of ours and would only exhaust memory (AAC expands a thousandfold).
constexpr std::int64_t longestSeconds = 2 * 60 * 60;
// 7200 s × 16000 samples × 2 bytes = 230,400,000 bytes.
constexpr std::int64_t longestOutputBytes = longestSeconds * outputRate * 2;
// An AAC packet covers at least 1024 samples at no more than 96 kHz.
constexpr std::int64_t mostPackets = longestSeconds * 96000 / 1024;
constexpr int readBufferSize = 16384;

// The M4A data, read by FFmpeg through callbacks.
class Source {
public:
    explicit Source(const Bytes& data)
        : m_data(data)
    { }

    static int read(void* opaque, std::uint8_t* buffer, int size)
    {
        auto& source = *static_cast<Source*>(opaque);
        const auto length = static_cast<std::int64_t>(source.m_data.size());
        // A seek may have left the position past the end; this test also keeps the subtraction
        // below from going negative.
        if (size <= 0 || source.m_position >= length)
            return AVERROR_EOF;
        const auto count = std::min<std::int64_t>(size, length - source.m_position);
        std::memcpy(buffer, source.m_data.data() + source.m_position, static_cast<std::size_t>(count));
        source.m_position += count;
        return static_cast<int>(count);
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence)
    {
        auto& source = *static_cast<Source*>(opaque);
        const auto length = static_cast<std::int64_t>(source.m_data.size());
        std::int64_t base = 0;
        // AVSEEK_FORCE is a flag that may be combined with the mode, so it is masked off first.
        // AVSEEK_SIZE asks for the length and leaves the position alone.
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return length;
        case SEEK_SET:
            break;
        case SEEK_CUR:
            base = source.m_position;
            break;
        case SEEK_END:
            base = length;
            break;
        default:
            return AVERROR(EINVAL);
        }
        std::int64_t position = 0;
        // A position before the start or an overflowing sum is refused and the old position kept.
        // One past the end is accepted; the next read then reports the end.
        if (__builtin_add_overflow(base, offset, &position) || position < 0)
            return AVERROR(EINVAL);
        source.m_position = position;
        return position;
    }

private:
    // Held by reference, not copied: the data must outlive this object.
    const Bytes& m_data;
    std::int64_t m_position {0};
};

// A custom reading context and the buffer it owns.
struct ReaderRelease {
    void operator()(AVIOContext* context) const
    {
        // Freeing the context does not free its buffer. The pointer is taken from the context
        // because FFmpeg may have replaced the buffer given at creation.
        av_freep(&context->buffer);
        avio_context_free(&context);
    }
};
using ReaderPointer = std::unique_ptr<AVIOContext, ReaderRelease>;

// Turns decoded frames into the output PCM: the first frame fixes the input
// format, samples past the stream's duration (the encoder's end padding) are dropped.
class Converter {
public:
    Converter(Bytes& output, std::int64_t duration, AVRational timeBase)
        : m_output(output)
        , m_duration(duration)
        , m_timeBase(timeBase)
    { }
    ~Converter() { av_channel_layout_uninit(&m_layout); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Returns 0 or a negative status. The resampler is configured for one input format, so a later
    // frame with another rate, sample format or layout is refused as damaged data.
    int add(const AVFrame& frame)
    {
        if (!m_resampler) {
            if (const int status = start(frame); status < 0)
                return status;
        } else if (frame.sample_rate != m_rate || frame.format != m_format
            || av_channel_layout_compare(&frame.ch_layout, &m_layout) != 0) {
            return AVERROR_INVALIDDATA;
        }
        auto count = static_cast<std::int64_t>(frame.nb_samples);
        // With a limit of 44100 and frames of 1024, 43 frames take 44032 samples, the 44th gives
        // its first 68 and later ones give 0.
        if (m_limit >= 0)
            count = std::clamp<std::int64_t>(m_limit - m_taken, 0, count);
        m_taken += count;
        return convert(const_cast<const std::uint8_t**>(frame.extended_data), static_cast<int>(count));
    }

    // Whatever the resampler still holds.
    int finish() { return m_resampler ? convert(nullptr, 0) : 0; }

private:
    int start(const AVFrame& frame)
    {
        m_rate = frame.sample_rate;
        m_format = frame.format;
        // A layout that names no channels is taken as the usual one for its count.
        int status = 0;
        if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&m_layout, frame.ch_layout.nb_channels);
        else
            status = av_channel_layout_copy(&m_layout, &frame.ch_layout);
        if (status < 0 || m_rate <= 0 || m_layout.nb_channels <= 0)
            return AVERROR_INVALIDDATA;
        // Rescales the duration from stream time units to input samples: 48000 units of 1/16000 s
        // are 3 s, or 144000 samples at 48 kHz. Without a duration the limit stays −1 and nothing
        // is dropped.
        if (m_duration > 0)
            m_limit = av_rescale_q(m_duration, m_timeBase, {1, m_rate});
        AVChannelLayout mono {};
        av_channel_layout_default(&mono, 1);
        SwrContext* created = nullptr;
        status = swr_alloc_set_opts2(&created, &mono, AV_SAMPLE_FMT_S16, outputRate, &m_layout,
            static_cast<AVSampleFormat>(m_format), m_rate, 0, nullptr);
        // Ownership is taken before the status is checked, so every return path releases what was
        // created.
        m_resampler.reset(created);
        if (status < 0)
            return status;
        return swr_init(m_resampler.get());
    }

    // Appends converted samples to the output; a null `input` drains the resampler instead.
    // Returns 0 or a negative status.
    int convert(const std::uint8_t** input, int count)
    {
        while (true) {
            // An upper bound on the samples this call can yield, counting those held back from
            // earlier input.
            const int room = swr_get_out_samples(m_resampler.get(), count);
            if (room < 0)
                return room;
            const auto offset = m_output.size();
            // Checked before the output grows, in 64 bits so that doubling the count cannot
            // overflow. As `room` is an upper bound, output just under the cap can be refused too.
            if (static_cast<std::int64_t>(offset) + 2 * static_cast<std::int64_t>(room) > longestOutputBytes)
                return AVERROR(EFBIG);
            m_output.resize(offset + 2 * static_cast<std::size_t>(room));
            std::uint8_t* target = m_output.data() + offset;
            const int converted = swr_convert(m_resampler.get(), &target, room, input, count);
            // Cuts the output back to what was really written; after a failure that is its former
            // size.
            m_output.resize(offset + 2 * static_cast<std::size_t>(std::max(converted, 0)));
            // Fed input is converted in one call; draining goes on until nothing is left.
            if (converted <= 0 || input)
                return std::min(converted, 0);
        }
    }

    Bytes& m_output;
    std::int64_t m_duration;
    AVRational m_timeBase;
    ResamplerPointer m_resampler;
    AVChannelLayout m_layout {};
    int m_rate {0};
    int m_format {AV_SAMPLE_FMT_NONE};
    // Input samples to accept at the decoded rate; negative means no limit.
    std::int64_t m_limit {-1};
    std::int64_t m_taken {0};
};

// Sends one packet (or nullptr to drain) and converts every frame it yields.
int decode(AVCodecContext* decoder, const AVPacket* packet, AVFrame* frame, Converter& converter)
{
    if (const int sent = avcodec_send_packet(decoder, packet); sent < 0)
        return sent;
    while (true) {
        const int received = avcodec_receive_frame(decoder, frame);
        // EAGAIN means the decoder wants another packet, EOF that it is fully drained; both are
        // success. Taking every frame before returning leaves the decoder ready to accept the next
        // packet.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return 0;
        if (received < 0)
            return received;
        const int added = converter.add(*frame);
        av_frame_unref(frame);
        if (added < 0)
            return added;
    }
}

// Appends the decoded samples to `pcm` and returns a negative status on failure, when `pcm` may
// already hold part of the recording.
int decodeInto(const Bytes& m4a, Bytes& pcm)
{
    Source source(m4a);
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(readBufferSize));
    // Seeking is offered because an MP4 file may keep its index after the audio data.
    ReaderPointer reader(buffer
            ? avio_alloc_context(buffer, readBufferSize, 0, &source, &Source::read, nullptr, &Source::seek)
            : nullptr);
    if (!reader) {
        // Without a context nothing owns the buffer yet, so it is freed here; `av_free` accepts
        // null.
        av_free(buffer);
        return AVERROR(ENOMEM);
    }

    AVFormatContext* opened = avformat_alloc_context();
    if (!opened)
        return AVERROR(ENOMEM);
    opened->pb = reader.get();
    // Tells FFmpeg that the reader is the caller's, so closing the input does not close it as
    // well.
    opened->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Only the MPEG-4 family's demuxer reads this input, never a guessed one.
    if (const int status = avformat_open_input(&opened, nullptr, av_find_input_format("mp4"), nullptr); status < 0)
        return status;
    // Owned only from here, as a failed open frees the context itself. Declared after `reader`, it
    // is released before the reader it uses.
    const InputPointer input(opened);

    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (index < 0)
        return index;
    const AVStream* stream = input->streams[index];
    // Checked here because the stream search accepts any audio codec.
    if (stream->codecpar->codec_id != AV_CODEC_ID_AAC || !codec)
        return AVERROR_DECODER_NOT_FOUND;
    const CodecContextPointer decoder(avcodec_alloc_context3(codec));
    if (!decoder)
        return AVERROR(ENOMEM);
    if (const int status = avcodec_parameters_to_context(decoder.get(), stream->codecpar); status < 0)
        return status;
    if (const int status = avcodec_open2(decoder.get(), codec, nullptr); status < 0)
        return status;

    const PacketPointer packet(av_packet_alloc());
    const FramePointer frame(av_frame_alloc());
    if (!packet || !frame)
        return AVERROR(ENOMEM);
    Converter converter(pcm, stream->duration, stream->time_base);
    std::int64_t packets = 0;
    while (true) {
        const int status = av_read_frame(input.get(), packet.get());
        if (status == AVERROR_EOF)
            break;
        if (status < 0)
            return status;
        // Packets of other streams are skipped. Empty ones must be too, since the decoder takes a
        // packet without data as the signal to drain.
        if (packet->stream_index != index || packet->size == 0) {
            av_packet_unref(packet.get());
            continue;
        }
        // A packet cut short by the end of the data means the file was truncated.
        const bool cut = (packet->flags & AV_PKT_FLAG_CORRUPT) != 0;
        const int decoded = cut ? AVERROR_INVALIDDATA : decode(decoder.get(), packet.get(), frame.get(), converter);
        // The packet is reused, so its data is released before any return.
        av_packet_unref(packet.get());
        if (decoded < 0)
            return decoded;
        // The cap is 7200 × 96000 / 1024 = 675,000 packets. It ends input whose packets yield
        // little or no output, which the byte limit would not stop.
        if (++packets > mostPackets)
            return AVERROR(EFBIG);
    }
    // The sample table promised more packets than the data held.
    if (stream->nb_frames > 0 && packets < stream->nb_frames)
        return AVERROR_INVALIDDATA;
    // A null packet makes the decoder give up the frames it still holds; after this it accepts no
    // more packets.
    if (const int status = decode(decoder.get(), nullptr, frame.get(), converter); status < 0)
        return status;
    return converter.finish();
}

// Why a decode failed, for the log: in plain words where the status says it, else in FFmpeg's.
std::string reason(int status)
{
    switch (status) {
    case AVERROR_INVALIDDATA:
        return "the file is damaged or is no M4A recording";
    case AVERROR_STREAM_NOT_FOUND:
        return "the file holds no audio";
    case AVERROR_DECODER_NOT_FOUND:
        return "its audio is not AAC";
    case AVERROR(ENOMEM):
        return "not enough memory to read it";
    case AVERROR(EFBIG):
        // Stands for both limits, output bytes and packet count.
        return "it is longer than any recording";
    default:
        break;
    }
    char text[AV_ERROR_MAX_STRING_SIZE] {};
    av_strerror(status, text, sizeof text);
    return text;
}

} // namespace

const Diagnostics& sharedLog()
{
    // Built at the first call and shared from then on; C++ makes that initialisation thread-safe.
    static const Diagnostics log = Diagnostics::standardError();
    return log;
}

std::optional<Bytes> pcm16kMono(const Bytes& m4a, const Diagnostics& log)
{
    if (m4a.empty())
        return std::nullopt;
    // Comes before `decodeInto`, so the settings are in place when it makes its FFmpeg calls.
    FFmpegProcessSettings::apply();
    Bytes pcm;
    if (const int status = decodeInto(m4a, pcm); status < 0) {
        log.error("recording: could not decode the recording (" + reason(status) + ")");
        return std::nullopt;
    }
    // A file that decodes without error but yields no samples gives no result, and no log line.
    if (pcm.empty())
        return std::nullopt;
    return pcm;
}

} // namespace zorvi::AACAudioDecoder
