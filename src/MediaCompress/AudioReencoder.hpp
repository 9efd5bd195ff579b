#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "MediaCompress/FFmpegHandles.hpp"
#include "SpacehoundCore/Result.hpp"

namespace spacehound {

// Turns one audio stream that a QuickTime movie cannot hold as it is (Vorbis, WMA …) into AAC in a new
// stream of the output, so an export keeps every sound track. Owned by the export that made it.
class AudioReencoder {
public:
    // The encoder set up and its stream added to `output`; null when the stream cannot be decoded or the
    // AAC encoder is missing.
    [[nodiscard]] static std::unique_ptr<AudioReencoder> create(
        const AVStream& input, AVFormatContext& output);

    // The AAC bit rate used for a source of this many channels.
    [[nodiscard]] static std::int64_t bitRate(int channels);

    AudioReencoder(const AudioReencoder&) = delete;
    AudioReencoder& operator=(const AudioReencoder&) = delete;

    // Decodes one packet of the input stream (null drains everything) and writes the AAC packets it
    // yields; a damaged packet is skipped. Fails with FFmpeg's text when writing fails.
    [[nodiscard]] Result<void, std::string> send(const AVPacket* packet);

private:
    AudioReencoder() = default;
    Result<void, std::string> resample(const AVFrame* frame);
    Result<void, std::string> encodeQueued(bool draining);
    Result<void, std::string> encode(AVFrame* frame);

    AVFormatContext* m_output = nullptr;
    AVStream* m_stream = nullptr;
    AVRational m_inputTimeBase { 0, 1 };
    ffmpeg::CodecContextPtr m_decoder;
    ffmpeg::CodecContextPtr m_encoder;
    ffmpeg::ResamplerPtr m_resampler;
    ffmpeg::AudioFifoPtr m_fifo;
    std::int64_t m_nextPts = AV_NOPTS_VALUE; // in samples
};

} // namespace spacehound
