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

using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerDeleter>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerDeleter>;
using AudioFifoPtr = std::unique_ptr<AVAudioFifo, AudioFifoDeleter>;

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
