/*
 * Gives each FFmpeg object one owner that releases it on every way out of a scope, with the
 * release function fixed in the pointer's type.
 */
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <memory>

namespace zorvi {

// FFmpeg's free functions take the address of the pointer they release.
template <auto release> struct FFmpegRelease {
    // The release function nulls only this local copy; unique_ptr drops its own pointer itself.
    template <typename T> void operator()(T* pointer) const { release(&pointer); }
};

using CodecContextPointer = std::unique_ptr<AVCodecContext, FFmpegRelease<avcodec_free_context>>;
using FramePointer = std::unique_ptr<AVFrame, FFmpegRelease<av_frame_free>>;
using PacketPointer = std::unique_ptr<AVPacket, FFmpegRelease<av_packet_free>>;
using ResamplerPointer = std::unique_ptr<SwrContext, FFmpegRelease<swr_free>>;
using InputPointer = std::unique_ptr<AVFormatContext, FFmpegRelease<avformat_close_input>>;

} // namespace zorvi
