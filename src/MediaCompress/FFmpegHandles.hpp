#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <memory>
#include <string>

// Owners for the FFmpeg objects the compressor uses, so that no exit path leaks one.
namespace spacehound::ffmpeg {

struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerDeleter {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct ResamplerDeleter {
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};
struct AudioFifoDeleter {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
// An opened input's context (avformat_open_input).
struct InputFormatDeleter {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
// An output's context (avformat_alloc_output_context2); its custom I/O context is freed apart.
struct OutputFormatDeleter {
    void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};
// A custom I/O context with the buffer it was given.
struct IOContextDeleter {
    void operator()(AVIOContext* io) const
    {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerDeleter>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerDeleter>;
using AudioFifoPtr = std::unique_ptr<AVAudioFifo, AudioFifoDeleter>;
using InputFormatPtr = std::unique_ptr<AVFormatContext, InputFormatDeleter>;
using OutputFormatPtr = std::unique_ptr<AVFormatContext, OutputFormatDeleter>;
using IOContextPtr = std::unique_ptr<AVIOContext, IOContextDeleter>;

// A custom I/O context with a buffer of `bufferSize` bytes, calling back with `opaque`; null when out of
// memory.
[[nodiscard]] IOContextPtr makeIOContext(int bufferSize, bool writable, void* opaque,
    int (*read)(void*, std::uint8_t*, int), int (*write)(void*, std::uint8_t*, int),
    std::int64_t (*seek)(void*, std::int64_t, int));

// Quiets FFmpeg's own logging once for the process: the compressor reports every failure itself, and a
// damaged file would otherwise print to the terminal on each look.
void quietLogging();

// FFmpeg's text for an AVERROR code.
[[nodiscard]] std::string errorText(int code);

// The seek callback of an AVIOContext over a file descriptor, with FFmpeg's AVSEEK_SIZE query answered by
// fstat.
[[nodiscard]] std::int64_t seekDescriptor(int fd, std::int64_t offset, int whence);

// A decoder context opened for the stream, or null.
[[nodiscard]] CodecContextPtr openDecoder(const AVStream& stream);

} // namespace spacehound::ffmpeg
