/*
 * Re-encodes one audio stream to AAC and writes it to the output container. create sets up the
 * decoder, resampler, sample queue and encoder, and adds the output stream. Each send then decodes
 * a packet, resamples its frames into the queue, and encodes whatever fills whole encoder frames.
 * A last send with a null packet empties every stage in that same order, after which no more
 * packets can follow.
 */
#include "MediaCompress/AudioReencoder.hpp"

#include <algorithm>

namespace spacehound {
namespace {

// AAC has standard channel arrangements for 1 to 6 and 8 channels; anything else is mixed down to stereo.
int outputChannels(int channels)
{
    return (channels >= 1 && channels <= 6) || channels == 8 ? channels : 2;
}

} // namespace

std::int64_t AudioReencoder::bitRate(int channels)
{
    // Gives 64 kbit/s for each output channel: 2 channels make 128000 and 6 make 384000, while 7
    // are mixed down to stereo and make 128000.
    return 64000LL * outputChannels(channels);
}

std::unique_ptr<AudioReencoder> AudioReencoder::create(const AVStream& input, AVFormatContext& output)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    std::unique_ptr<AudioReencoder> reencoder(new AudioReencoder());
    reencoder->m_decoder = ffmpeg::openDecoder(input);
    if (!codec || !reencoder->m_decoder)
        return nullptr;
    const AVCodecContext& decoder = *reencoder->m_decoder;
    AVChannelLayout inputLayout {};
    // The resampler needs a definite layout to mix from, so an unspecified or invalid one is
    // replaced by the default for its channel count, taken as at least one.
    if (decoder.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC
        || av_channel_layout_check(&decoder.ch_layout) == 0)
        av_channel_layout_default(&inputLayout, std::max(1, decoder.ch_layout.nb_channels));
    else
        av_channel_layout_copy(&inputLayout, &decoder.ch_layout);

    reencoder->m_encoder.reset(avcodec_alloc_context3(codec));
    AVCodecContext* encoder = reencoder->m_encoder.get();
    if (!encoder)
        return nullptr;
    const int channels = outputChannels(inputLayout.nb_channels);
    av_channel_layout_default(&encoder->ch_layout, channels);
    encoder->sample_rate = decoder.sample_rate > 0 ? decoder.sample_rate : 48000;
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->bit_rate = bitRate(channels);
    encoder->time_base = AVRational { 1, encoder->sample_rate };
    // Some containers keep the codec's setup data in their own header; the encoder must know this
    // before it is opened.
    if (output.oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Opening fixes the frame size and the setup data, so the queue and the stream parameters
    // below have to come after it.
    if (avcodec_open2(encoder, codec, nullptr) < 0)
        return nullptr;

    SwrContext* resampler = nullptr;
    const int made = swr_alloc_set_opts2(&resampler, &encoder->ch_layout, encoder->sample_fmt,
        encoder->sample_rate, &inputLayout, decoder.sample_fmt, decoder.sample_rate, 0, nullptr);
    av_channel_layout_uninit(&inputLayout);
    // Ownership is taken before the result is checked, so a failed setup still frees the
    // resampler.
    reencoder->m_resampler.reset(resampler);
    if (made < 0 || swr_init(resampler) < 0)
        return nullptr;
    reencoder->m_fifo.reset(
        av_audio_fifo_alloc(encoder->sample_fmt, channels, std::max(encoder->frame_size, 1024)));
    // The output context owns the stream; the pointer kept here is only borrowed.
    reencoder->m_stream = avformat_new_stream(&output, nullptr);
    if (!reencoder->m_fifo || !reencoder->m_stream
        || avcodec_parameters_from_context(reencoder->m_stream->codecpar, encoder) < 0)
        return nullptr;
    // This is a request: the muxer may choose another time base when it writes the header, which
    // is why encode rescales each packet.
    reencoder->m_stream->time_base = encoder->time_base;
    av_dict_copy(&reencoder->m_stream->metadata, input.metadata, 0);
    reencoder->m_output = &output;
    reencoder->m_inputTimeBase = input.time_base;
    return reencoder;
}

Result<void, std::string> AudioReencoder::send(const AVPacket* packet)
{
    const int sent = avcodec_send_packet(m_decoder.get(), packet);
    // A damaged packet is passed over so that one bad spot does not end the whole job, and a
    // decoder that has already been drained is no error either.
    if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR_EOF)
        return failure(ffmpeg::errorText(sent));
    ffmpeg::FramePtr frame(av_frame_alloc());
    // One packet may give no frame or several. Taking them all leaves the decoder ready to accept
    // the next packet.
    while (avcodec_receive_frame(m_decoder.get(), frame.get()) >= 0) {
        if (auto resampled = resample(frame.get()); !resampled)
            return resampled;
        av_frame_unref(frame.get());
    }
    if (!packet) {
        // The resampler may hold back samples when it changes the rate; they must reach the queue
        // before the final encode.
        if (auto flushed = resample(nullptr); !flushed)
            return flushed;
    }
    return encodeQueued(packet == nullptr);
}

Result<void, std::string> AudioReencoder::resample(const AVFrame* frame)
{
    // Only the first frame's timestamp is used, and later times follow from counting samples. A
    // start of 500 in a 1/1000 time base becomes 24000 at 48000 Hz.
    if (frame && m_nextPts == AV_NOPTS_VALUE) {
        const std::int64_t start
            = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : 0;
        m_nextPts = av_rescale_q(start, m_inputTimeBase, m_encoder->time_base);
    }
    const int inputSamples = frame ? frame->nb_samples : 0;
    // An upper bound that includes samples still held in the resampler; the conversion may return
    // fewer.
    const int room = swr_get_out_samples(m_resampler.get(), inputSamples);
    if (room <= 0)
        return {};
    std::uint8_t** planes = nullptr;
    if (av_samples_alloc_array_and_samples(
            &planes, nullptr, m_encoder->ch_layout.nb_channels, room, m_encoder->sample_fmt, 0)
        < 0)
        return failure(std::string("Out of memory"));
    const int converted = swr_convert(m_resampler.get(), planes, room,
        frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr, inputSamples);
    // A conversion error is carried along in the same variable, so the buffers are freed before
    // either error is returned.
    const int queued = converted > 0
        ? av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void**>(planes), converted)
        : converted;
    // The first plane's pointer owns the memory of all planes, and the pointer array is a separate
    // allocation, so it goes second.
    av_freep(&planes[0]);
    av_freep(&planes);
    if (queued < 0)
        return failure(ffmpeg::errorText(queued));
    return {};
}

Result<void, std::string> AudioReencoder::encodeQueued(bool draining)
{
    // An encoder that accepts any frame length reports 0 here, and 1024 samples are used instead.
    const int frameSize = m_encoder->frame_size > 0 ? m_encoder->frame_size : 1024;
    // With 2500 samples queued and frames of 1024, two frames go out and 452 samples wait for the
    // next call. Only draining sends such a short frame, since it has to be the last.
    while (
        av_audio_fifo_size(m_fifo.get()) >= frameSize || (draining && av_audio_fifo_size(m_fifo.get()) > 0)) {
        ffmpeg::FramePtr frame(av_frame_alloc());
        frame->nb_samples = std::min(frameSize, av_audio_fifo_size(m_fifo.get()));
        frame->format = m_encoder->sample_fmt;
        frame->sample_rate = m_encoder->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &m_encoder->ch_layout);
        if (av_frame_get_buffer(frame.get(), 0) < 0)
            return failure(std::string("Out of memory"));
        av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void**>(frame->data), frame->nb_samples);
        // The encoder's time base is one sample, so the timestamp simply advances by the samples
        // sent.
        frame->pts = m_nextPts;
        m_nextPts += frame->nb_samples;
        if (auto encoded = encode(frame.get()); !encoded)
            return encoded;
    }
    // The null frame makes the encoder release the packets it still holds.
    return draining ? encode(nullptr) : Result<void, std::string> {};
}

Result<void, std::string> AudioReencoder::encode(AVFrame* frame)
{
    const int sent = avcodec_send_frame(m_encoder.get(), frame);
    if (sent < 0)
        return failure(ffmpeg::errorText(sent));
    ffmpeg::PacketPtr packet(av_packet_alloc());
    // The loop ends when the encoder wants more input or, after the null frame, when it is empty.
    while (avcodec_receive_packet(m_encoder.get(), packet.get()) >= 0) {
        av_packet_rescale_ts(packet.get(), m_encoder->time_base, m_stream->time_base);
        packet->stream_index = m_stream->index;
        // The muxer takes over the packet's data and leaves the packet blank, so the same one can
        // be filled again.
        const int written = av_interleaved_write_frame(m_output, packet.get());
        if (written < 0)
            return failure(ffmpeg::errorText(written));
    }
    return {};
}

} // namespace spacehound
