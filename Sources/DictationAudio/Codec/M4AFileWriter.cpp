#include "M4AFileWriter.h"

#include "AACAudioEncoder.h"
#include "FFmpegPointers.h"
#include "FFmpegProcessSettings.h"

#include <algorithm>

namespace zorvi::M4AFileWriter {

namespace {

using EncodeError = AACAudioEncoder::EncodeError;
using Deadline = std::chrono::steady_clock::time_point;

bool hasPassed(const Deadline& deadline)
{
    return std::chrono::steady_clock::now() >= deadline;
}

int interruptAtDeadline(void* deadline)
{
    return hasPassed(*static_cast<const Deadline*>(deadline)) ? 1 : 0;
}

// FFmpeg reports a failed system call as the negated errno; its own codes are
// four-character tags far outside that range.
std::error_code ioFailure(int status, const Deadline& deadline)
{
    if (status == AVERROR_EXIT || hasPassed(deadline))
        return EncodeError::timedOut;
    if (status < 0 && status > -4096)
        return {-status, std::generic_category()};
    return EncodeError::writer;
}

// An output context that closes its file, if it opened one, when it goes.
struct OutputRelease {
    void operator()(AVFormatContext* context) const
    {
        if (context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
using OutputPointer = std::unique_ptr<AVFormatContext, OutputRelease>;

// Where encoded packets go.
struct Target {
    AVFormatContext* output;
    AVCodecContext* encoder;
    AVStream* stream;
    AVPacket* packet;
    const Deadline& deadline;
};

// Sends one frame (or nullptr to flush) and writes every packet it yields.
std::error_code encode(const Target& target, const AVFrame* frame)
{
    if (avcodec_send_frame(target.encoder, frame) < 0)
        return EncodeError::writer;
    while (true) {
        const int received = avcodec_receive_packet(target.encoder, target.packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return {};
        if (received < 0)
            return EncodeError::writer;
        av_packet_rescale_ts(target.packet, target.encoder->time_base, target.stream->time_base);
        target.packet->stream_index = target.stream->index;
        if (const int written = av_interleaved_write_frame(target.output, target.packet); written < 0)
            return ioFailure(written, target.deadline);
    }
}

// Interleaved 16-bit samples from frame `start` on into the frame's float planes.
void fill(AVFrame* frame, std::span<const std::uint8_t> pcm, std::int64_t start, int channels)
{
    const std::uint8_t* bytes = pcm.data() + 2 * channels * start;
    for (int index = 0; index < frame->nb_samples; ++index) {
        for (int channel = 0; channel < channels; ++channel, bytes += 2) {
            const auto sample = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
            reinterpret_cast<float*>(frame->extended_data[channel])[index] = static_cast<float>(sample) / 32768.0F;
        }
    }
}

} // namespace

std::error_code write(
    const std::filesystem::path& file, std::span<const std::uint8_t> pcm, Deadline deadline, PcmFormat format)
{
    if (format.sampleRate <= 0 || format.channels <= 0)
        return EncodeError::setup;
    FFmpegProcessSettings::apply();
    const auto frames = static_cast<std::int64_t>(pcm.size() / (2 * static_cast<std::size_t>(format.channels)));

    AVFormatContext* created = nullptr;
    if (avformat_alloc_output_context2(&created, av_guess_format("ipod", nullptr, nullptr), nullptr, file.c_str()) < 0)
        return EncodeError::setup;
    const OutputPointer output(created);
    output->interrupt_callback = {&interruptAtDeadline, &deadline};

    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    AVStream* stream = codec ? avformat_new_stream(output.get(), nullptr) : nullptr;
    const CodecContextPointer encoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!stream || !encoder)
        return EncodeError::setup;
    // The native encoder takes planar float only.
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = format.sampleRate;
    av_channel_layout_default(&encoder->ch_layout, format.channels);
    encoder->bit_rate = AACAudioEncoder::bitRate;
    encoder->time_base = {1, format.sampleRate};
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder.get(), codec, nullptr) < 0
        || avcodec_parameters_from_context(stream->codecpar, encoder.get()) < 0)
        return EncodeError::setup;
    stream->time_base = encoder->time_base;

    if (const int opened = avio_open2(&output->pb, file.c_str(), AVIO_FLAG_WRITE, &output->interrupt_callback, nullptr);
        opened < 0)
        return ioFailure(opened, deadline);
    // Opening can block (a stuck file system): look at the clock again before writing.
    if (hasPassed(deadline))
        return EncodeError::timedOut;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    // The edit list that trims the encoder's padding counts in the movie's time
    // scale: in milliseconds (the default) a recording would grow by up to 15 samples.
    av_dict_set_int(&options, "movie_timescale", format.sampleRate, 0);
    const int started = avformat_write_header(output.get(), &options);
    av_dict_free(&options);
    if (started < 0)
        return ioFailure(started, deadline);

    const FramePointer frame(av_frame_alloc());
    const PacketPointer packet(av_packet_alloc());
    if (!frame || !packet)
        return EncodeError::writer;
    const Target target {output.get(), encoder.get(), stream, packet.get(), deadline};
    frame->format = encoder->sample_fmt;
    frame->sample_rate = encoder->sample_rate;
    frame->nb_samples = encoder->frame_size;
    if (av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout) < 0 || av_frame_get_buffer(frame.get(), 0) < 0)
        return EncodeError::writer;

    // Whole frames of the encoder's size; only the last may be shorter.
    for (std::int64_t start = 0; start < frames; start += encoder->frame_size) {
        if (hasPassed(deadline))
            return EncodeError::timedOut;
        if (av_frame_make_writable(frame.get()) < 0)
            return EncodeError::writer;
        frame->nb_samples = static_cast<int>(std::min<std::int64_t>(encoder->frame_size, frames - start));
        frame->pts = start;
        fill(frame.get(), pcm, start, format.channels);
        if (const auto error = encode(target, frame.get()))
            return error;
    }
    if (const auto error = encode(target, nullptr))
        return error;
    if (const int finished = av_write_trailer(output.get()); finished < 0)
        return ioFailure(finished, deadline);
    if (const int closed = avio_closep(&output->pb); closed < 0)
        return ioFailure(closed, deadline);
    return {};
}

} // namespace zorvi::M4AFileWriter
