/*
 * Plans the re-encoding of a video into a QuickTime movie and carries it out. planVideoExport
 * settles size, rates and sound tracks; estimatedBytes and shortCopy do their sums from that plan,
 * and exportVideo hands it to an Exporter. The Exporter sets up the decoder, the encoder and the
 * sound tracks before the header is written, then reads the input packet by packet. Pictures pass
 * through decode, encodeFrame, convert and encode; sound goes straight to the muxer or through an
 * AudioReencoder. At the end each stage is drained in that same order before the trailer closes
 * the file.
 */
#include "MediaCompress/VideoExport.hpp"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "MediaCompress/AudioReencoder.hpp"

namespace spacehound {
namespace {

using ExportResult = Result<void, CompressionError>;

const AVOutputFormat* movieFormat()
{
    // The format description belongs to FFmpeg and is not freed.
    return av_guess_format("mov", nullptr, nullptr);
}

bool movieCanHold(AVCodecID codec)
{
    // The query answers 1 for yes, 0 for no and a negative code when the muxer can't tell. Only a
    // plain yes counts, so a doubtful track is re-encoded rather than refused later by the muxer.
    return avformat_query_codec(movieFormat(), codec, FF_COMPLIANCE_NORMAL) == 1;
}

int bitDepth(int pixelFormat)
{
    // The first component is luma in YUV formats. A format FFmpeg doesn't know counts as 8 bits,
    // which leads to an 8-bit copy.
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(pixelFormat));
    return descriptor ? descriptor->comp[0].depth : 8;
}

// The video's own bit rate: as the stream says, else the file's less its sound; 0 when neither says.
std::int64_t sourceVideoBitRate(
    const MediaInput& input, const AVStream& video, const std::vector<VideoPlan::Audio>& audio)
{
    if (video.codecpar->bit_rate > 0)
        return video.codecpar->bit_rate;
    // A file of 5,000,000 bits a second with one sound track of 128,000 leaves 4,872,000 for the
    // video. With no rate for the file the subtraction ends at zero or below, which is returned as
    // 0.
    std::int64_t rest = input.format()->bit_rate;
    for (const VideoPlan::Audio& track : audio)
        rest -= track.bitRate;
    return rest > 0 ? rest : 0;
}

// Settles for each sound track whether its packets can be copied as they are. A copied track is
// counted at its source rate, a re-encoded one at the rate AudioReencoder gives for its channel
// count.
std::vector<VideoPlan::Audio> planAudio(const MediaInput& input)
{
    std::vector<VideoPlan::Audio> audio;
    for (AVStream* stream : input.audioStreams()) {
        const bool copied = movieCanHold(stream->codecpar->codec_id);
        const std::int64_t bitRate = copied
            ? stream->codecpar->bit_rate
            : AudioReencoder::bitRate(stream->codecpar->ch_layout.nb_channels);
        audio.push_back({ stream, copied, bitRate });
    }
    return audio;
}

// The container's own count where it has one, else length times average rate: 10 seconds at
// 30000/1001 frames a second is 299.7, rounded to 300. An unknown rate gives 0, which makes
// shortCopy skip its check.
std::int64_t statedFrameCount(const MediaInput& input, const AVStream& video)
{
    if (video.nb_frames > 0)
        return video.nb_frames;
    const double seconds = video.duration > 0 ? static_cast<double>(video.duration) * av_q2d(video.time_base)
                                              : input.durationSeconds();
    const double rate
        = video.avg_frame_rate.num > 0 && video.avg_frame_rate.den > 0 ? av_q2d(video.avg_frame_rate) : 0.0;
    return static_cast<std::int64_t>(std::llround(seconds * rate));
}

} // namespace

// Returns nothing when there is no video stream or its size is unknown. The plan points at streams
// owned by the input, so the input must outlive it. The order of the steps matters: the target bit
// rate at the end is worked out from the output size, frame rate and sound tracks set before it.
std::optional<VideoPlan> planVideoExport(const MediaInput& input, VideoPreset preset)
{
    AVStream* video = input.videoStream();
    if (!video || video->codecpar->width <= 0 || video->codecpar->height <= 0)
        return std::nullopt;
    VideoPlan plan;
    plan.video = video;
    plan.outputSize = fittedSize(preset, { video->codecpar->width, video->codecpar->height });
    plan.frameRate = av_guess_frame_rate(input.format(), video, nullptr);
    // Later sums divide by the frame rate or invert it, so an unknown one must not stay 0; 30
    // frames a second takes its place.
    if (plan.frameRate.num <= 0 || plan.frameRate.den <= 0)
        plan.frameRate = AVRational { 30, 1 };
    plan.durationSeconds = input.durationSeconds();
    plan.statedFrames = statedFrameCount(input, *video);
    plan.tenBit = bitDepth(video->codecpar->format) > 8;
    plan.encoderSpeed = encoderSpeed(preset);
    plan.audio = planAudio(input);
    plan.videoBitRate = targetVideoBitRate(
        preset, plan.outputSize, av_q2d(plan.frameRate), sourceVideoBitRate(input, *video, plan.audio));
    return plan;
}

// Compares the frames a copy holds with the number the source states, and returns both lengths in
// seconds when too many are missing. With 300 frames stated over 10 seconds at 30 a second, 270
// held still passes, while 240 held leaves 60 missing and reports 8 seconds of 10.
std::optional<ShortCopy> shortCopy(const VideoPlan& plan, std::int64_t framesHeld)
{
    if (plan.statedFrames <= 0 || framesHeld >= plan.statedFrames)
        return std::nullopt;
    const double rate = av_q2d(plan.frameRate);
    // About a second's worth of frames may be missing, and at least two at very low rates. The
    // stated count may itself be an estimate, and encodeFrame leaves out frames with repeated
    // times.
    const double allowed = std::max(2.0, std::ceil(rate));
    if (static_cast<double>(plan.statedFrames - framesHeld) <= allowed)
        return std::nullopt;
    const double sourceSeconds
        = plan.durationSeconds > 0 ? plan.durationSeconds : static_cast<double>(plan.statedFrames) / rate;
    const double held
        = sourceSeconds * static_cast<double>(framesHeld) / static_cast<double>(plan.statedFrames);
    return ShortCopy { held, sourceSeconds };
}

std::int64_t estimatedBytes(const VideoPlan& plan)
{
    std::int64_t bitRate = plan.videoBitRate;
    for (const VideoPlan::Audio& track : plan.audio)
        bitRate += track.bitRate;
    // The movie's index holds about 16 bytes per video frame and per packet of sound (some 47 a second),
    // plus a few kilobytes of headers.
    const double packetsPerSecond = av_q2d(plan.frameRate) + 47.0 * static_cast<double>(plan.audio.size());
    // Ten seconds at 5,000,000 bits a second in all, with 30 frames a second and one sound track,
    // come to 10 * (625,000 + 16 * 77) + 4096 = 6,266,416 bytes.
    const double bytes
        = plan.durationSeconds * (static_cast<double>(bitRate) / 8 + 16 * packetsPerSecond) + 4096;
    return static_cast<std::int64_t>(std::llround(bytes));
}

namespace {

// A write that fails gives the system's reason (a full disk says so), not a bare input/output error.
int writePacket(void* opaque, std::uint8_t* buffer, int size)
{
    // The opaque pointer is the ExclusiveOutput that openOutput gave to makeIOContext.
    auto* output = static_cast<ExclusiveOutput*>(opaque);
    const Result<void> written = output->writeAll(buffer, static_cast<std::size_t>(size));
    if (written)
        return size;
    // Without a system error number EIO is used, because AVERROR(0) is 0 and would not read as a
    // failure.
    return AVERROR(written.error().systemErrno != 0 ? written.error().systemErrno : EIO);
}

// The muxer goes back to fill in the size of the media data once it is known, so the output has to
// be seekable.
std::int64_t seekOutput(void* opaque, std::int64_t offset, int whence)
{
    return ffmpeg::seekDescriptor(static_cast<ExclusiveOutput*>(opaque)->fd(), offset, whence);
}

// yuvj* formats are the plain ones at full range; the scaler wants the plain name and the range apart.
AVPixelFormat withoutFullRangeAlias(AVPixelFormat format, bool& fullRange)
{
    // The flag is only ever raised here, never cleared: a source already marked as full range
    // keeps that mark when its format has a plain name.
    switch (format) {
    case AV_PIX_FMT_YUVJ420P:
        fullRange = true;
        return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
        fullRange = true;
        return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
        fullRange = true;
        return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P:
        fullRange = true;
        return AV_PIX_FMT_YUV440P;
    default:
        return format;
    }
}

bool isRGB(AVPixelFormat format)
{
    // A format without a descriptor, such as AV_PIX_FMT_NONE, counts as not RGB.
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    return descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_RGB);
}

// One export from start to end. Lives on the calling thread for one call of exportVideo.
class Exporter {
public:
    // Keeps references only, so the input, plan, output and progress value must outlive the
    // Exporter.
    Exporter(MediaInput& input, const VideoPlan& plan, ExclusiveOutput& output, std::atomic<double>& fraction)
        : m_input(input)
        , m_plan(plan)
        , m_outputFile(output)
        , m_fraction(fraction)
    {
    }
    Exporter(const Exporter&) = delete;
    Exporter& operator=(const Exporter&) = delete;

    // The frames the copy holds.
    Result<std::int64_t, CompressionError> run(const AVCodec& encoder, const std::stop_token& stop)
    {
        m_stop = stop;
        if (auto opened = openOutput(encoder); !opened)
            return failure(opened.error());
        ffmpeg::PacketPtr packet(av_packet_alloc());
        while (true) {
            if (m_stop.stop_requested())
                return failure(cancelled().error());
            const int read = av_read_frame(m_input.format(), packet.get());
            if (read == AVERROR_EOF)
                break;
            if (read < 0)
                return failure(failed(read).error());
            auto routed = route(*packet);
            // The one packet is reused for each read, so its data must be let go first. Where the
            // muxer has already taken the data over, the packet is blank and this does nothing.
            av_packet_unref(packet.get());
            if (!routed)
                return failure(routed.error());
        }
        if (auto finished = finish(); !finished)
            return failure(finished.error());
        // Read only after finish, since draining the decoder can still add frames.
        return m_framesEncoded;
    }

private:
    static ExportResult cancelled()
    {
        return failure(CompressionError { CompressionError::Code::cancelled });
    }

    ExportResult failed(int code) const
    {
        return failure(CompressionError::exportFailed(ffmpeg::errorText(code)));
    }
    static ExportResult failedWith(std::string text)
    {
        return failure(CompressionError::exportFailed(std::move(text)));
    }

    // Sets up everything the header depends on, then writes it. All streams must exist by then,
    // and writing the header may change their time bases, which is why route and encode rescale to
    // the stream's time base as it stands when they write.
    ExportResult openOutput(const AVCodec& encoder)
    {
        AVFormatContext* output = nullptr;
        if (avformat_alloc_output_context2(&output, movieFormat(), nullptr, nullptr) < 0 || !output)
            return failure(CompressionError { CompressionError::Code::exportUnavailable });
        m_output.reset(output);
        constexpr int bufferSize = 256 * 1024;
        m_io = ffmpeg::makeIOContext(bufferSize, true, &m_outputFile, nullptr, writePacket, seekOutput);
        if (!m_io)
            return failedWith("Out of memory");
        m_output->pb = m_io.get();
        // Tells FFmpeg that the I/O context is the caller's, to be freed by m_io and not closed
        // along with the format context.
        m_output->flags |= AVFMT_FLAG_CUSTOM_IO;
        av_dict_copy(&m_output->metadata, m_input.format()->metadata, 0);

        if (auto opened = openVideoEncoder(encoder); !opened)
            return opened;
        if (auto added = addAudioStreams(); !added)
            return added;
        const int written = avformat_write_header(m_output.get(), nullptr);
        return written < 0 ? failed(written) : ExportResult {};
    }

    // Opens the decoder and encoder and adds the video stream. Size, format, colour and flags have
    // to be set before avcodec_open2, which fixes them; the stream's parameters can be copied only
    // after it.
    ExportResult openVideoEncoder(const AVCodec& codec)
    {
        const AVCodecParameters& source = *m_plan.video->codecpar;
        m_decoder = ffmpeg::openDecoder(*m_plan.video);
        if (!m_decoder)
            return failure(CompressionError { CompressionError::Code::unreadable });
        m_encoder.reset(avcodec_alloc_context3(&codec));
        AVCodecContext* encoder = m_encoder.get();
        if (!encoder)
            return failedWith("Out of memory");
        encoder->width = m_plan.outputSize.width;
        encoder->height = m_plan.outputSize.height;
        // Sources deeper than 8 bits keep 10, so a 12-bit source becomes 10-bit. Chroma is 4:2:0
        // in either case.
        encoder->pix_fmt = m_plan.tenBit ? AV_PIX_FMT_YUV420P10LE : AV_PIX_FMT_YUV420P;
        // Using the source's time base lets timestamps pass through unchanged, so a video with an
        // uneven frame rate keeps its timing.
        encoder->time_base = m_plan.video->time_base;
        encoder->framerate = m_plan.frameRate;
        encoder->sample_aspect_ratio = source.sample_aspect_ratio;
        encoder->bit_rate = m_plan.videoBitRate;
        // One frame at a time: with several frame threads, libx265 3.5 now and then reads through a null
        // pointer in its rate control and takes the program down. Rows still run in parallel, and four
        // slices a picture (fewer where it has too few rows) let more of them start at once.
        encoder->thread_count = 1;
        describeColour(*encoder, source);
        if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "preset", m_plan.encoderSpeed, 0);
        av_dict_set(&options, "x265-params", "log-level=error:slices=4", 0);
        const int opened = avcodec_open2(encoder, &codec, &options);
        // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed
        // whether or not opening worked.
        av_dict_free(&options);
        if (opened < 0)
            return failed(opened);

        m_videoOut = avformat_new_stream(m_output.get(), nullptr);
        if (!m_videoOut || avcodec_parameters_from_context(m_videoOut->codecpar, encoder) < 0)
            return failedWith("Out of memory");
        // Apple's players want the parameter sets in the sample description, which the hvc1 tag says.
        m_videoOut->codecpar->codec_tag = MKTAG('h', 'v', 'c', '1');
        m_videoOut->time_base = encoder->time_base;
        av_dict_copy(&m_videoOut->metadata, m_plan.video->metadata, 0);
        return carryRotation();
    }

    // Carries the source's colour description over to the encoder and settles m_fullRange, which
    // convert then relies on for every frame.
    void describeColour(AVCodecContext& encoder, const AVCodecParameters& source)
    {
        bool fullRange = source.color_range == AVCOL_RANGE_JPEG;
        const AVPixelFormat format
            = withoutFullRangeAlias(static_cast<AVPixelFormat>(source.format), fullRange);
        // RGB pictures are encoded as limited-range YUV even when marked full range. A YUVJ420P
        // source counts as full range even if its range field says nothing.
        m_fullRange = fullRange && !isRGB(format);
        encoder.color_range = m_fullRange ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
        encoder.color_primaries = source.color_primaries;
        encoder.color_trc = source.color_trc;
        // A picture stored as RGB is turned into YUV with the scaler's default (BT.601) coefficients.
        encoder.colorspace = isRGB(format) ? AVCOL_SPC_SMPTE170M : source.color_space;
        encoder.chroma_sample_location = source.chroma_location;
    }

    // The decoder hands frames over as stored; a phone's portrait video is stored turned and shown upright
    // by the display matrix, which the copy must carry too.
    ExportResult carryRotation()
    {
        std::size_t size = 0;
        const std::uint8_t* matrix = av_stream_get_side_data(m_plan.video, AV_PKT_DATA_DISPLAYMATRIX, &size);
        if (!matrix)
            return {};
        std::uint8_t* copy = av_stream_new_side_data(m_videoOut, AV_PKT_DATA_DISPLAYMATRIX, size);
        if (!copy)
            return failedWith("Out of memory");
        std::memcpy(copy, matrix, size);
        return {};
    }

    // Gives each planned track a copy stream or a re-encoder, filed under its input stream index,
    // where route looks it up.
    ExportResult addAudioStreams()
    {
        for (const VideoPlan::Audio& track : m_plan.audio) {
            AudioRoute route;
            if (track.copied) {
                route.copy = avformat_new_stream(m_output.get(), nullptr);
                if (!route.copy || avcodec_parameters_copy(route.copy->codecpar, track.stream->codecpar) < 0)
                    return failedWith("Out of memory");
                // Tags differ between containers, and one taken from another format could be
                // refused; 0 lets the muxer choose its own for the codec.
                route.copy->codecpar->codec_tag = 0;
                route.copy->time_base = track.stream->time_base;
                av_dict_copy(&route.copy->metadata, track.stream->metadata, 0);
            } else {
                route.reencoder = AudioReencoder::create(*track.stream, *m_output);
                if (!route.reencoder)
                    return failedWith("The sound of this video can't be converted.");
            }
            m_audio.emplace(track.stream->index, std::move(route));
        }
        return {};
    }

    // Sends a packet to the stage its stream belongs to. Packets of streams without a route, such
    // as subtitles, are dropped without an error.
    ExportResult route(AVPacket& packet)
    {
        if (packet.stream_index == m_plan.video->index)
            return decode(&packet);
        const auto audio = m_audio.find(packet.stream_index);
        if (audio == m_audio.end())
            return {};
        if (audio->second.reencoder) {
            auto sent = audio->second.reencoder->send(&packet);
            return sent ? ExportResult {} : failedWith(sent.error());
        }
        AVStream* out = audio->second.copy;
        // A packet at 20 in a time base of 1/1000 is at 960 in one of 1/48000. This has to come
        // before the stream index is changed, because that index finds the input's time base.
        av_packet_rescale_ts(
            &packet, m_input.format()->streams[packet.stream_index]->time_base, out->time_base);
        packet.stream_index = out->index;
        // The byte position in the source means nothing in the copy.
        packet.pos = -1;
        const int written = av_interleaved_write_frame(m_output.get(), &packet);
        return written < 0 ? failed(written) : ExportResult {};
    }

    // A damaged packet is skipped, as players do; anything else ends the export.
    ExportResult decode(const AVPacket* packet)
    {
        // A null packet tells the decoder that the input has ended and makes it give up the frames
        // it still holds. One packet may yield no frame or several, so the loop below takes frames
        // until the decoder asks for more; that also leaves it ready for the next packet.
        const int sent = avcodec_send_packet(m_decoder.get(), packet);
        if (sent < 0 && sent != AVERROR_INVALIDDATA)
            return failed(sent);
        ffmpeg::FramePtr frame(av_frame_alloc());
        while (true) {
            const int received = avcodec_receive_frame(m_decoder.get(), frame.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return {};
            if (received == AVERROR_INVALIDDATA)
                continue;
            if (received < 0)
                return failed(received);
            auto encoded = encodeFrame(*frame);
            av_frame_unref(frame.get());
            if (!encoded)
                return encoded;
        }
    }

    ExportResult encodeFrame(AVFrame& frame)
    {
        std::int64_t pts = frame.best_effort_timestamp;
        // A frame without a time is placed one frame after the last, or at 0 if it is the first.
        // In a time base of 1/600 at 30 frames a second, the one after 1000 goes to 1020.
        if (pts == AV_NOPTS_VALUE)
            pts = m_lastPts == AV_NOPTS_VALUE ? 0 : m_lastPts + frameDuration();
        if (m_lastPts != AV_NOPTS_VALUE && pts <= m_lastPts)
            return {}; // a frame shown at the same time as the one before adds nothing
        m_lastPts = pts;
        ffmpeg::FramePtr converted = convert(frame);
        if (!converted)
            return failedWith("Out of memory");
        converted->pts = pts;
        // The decoded frame may carry the source's picture type, which the encoder would take as
        // an order; this leaves the choice to the encoder.
        converted->pict_type = AV_PICTURE_TYPE_NONE;
        ++m_framesEncoded;
        reportProgress(pts);
        return encode(converted.get());
    }

    // One frame's length in the source video's time base: 20 units for 30 frames a second at
    // 1/600. In a base as coarse as 1/10 it would round to 0, so it is raised to 1; otherwise a
    // frame timed from the last would not move on and would be dropped.
    std::int64_t frameDuration() const
    {
        return std::max<std::int64_t>(
            1, av_rescale_q(1, av_inv_q(m_plan.frameRate), m_plan.video->time_base));
    }

    // Progress is the time reached, counted from the stream's start. With a base of 1/600, a start
    // of 600 and a length of 10 seconds, a frame at 3600 gives 0.5. Nothing is reported when the
    // length is unknown.
    void reportProgress(std::int64_t pts)
    {
        if (m_plan.durationSeconds <= 0)
            return;
        const std::int64_t start = m_plan.video->start_time != AV_NOPTS_VALUE ? m_plan.video->start_time : 0;
        const double done
            = static_cast<double>(pts - start) * av_q2d(m_plan.video->time_base) / m_plan.durationSeconds;
        // The clamp covers streams that run past their stated length. Relaxed order is enough
        // because no other data is passed along with the number.
        m_fraction.store(std::clamp(done, 0.0, 1.0), std::memory_order_relaxed);
    }

    // The frame at the encoder's size and format, sharing the decoder's buffers when nothing changes.
    ffmpeg::FramePtr convert(const AVFrame& frame)
    {
        bool fullRange = m_fullRange;
        const AVPixelFormat format
            = withoutFullRangeAlias(static_cast<AVPixelFormat>(frame.format), fullRange);
        ffmpeg::FramePtr out(av_frame_alloc());
        if (!out)
            return nullptr;
        // The second test keeps yuvj frames out of the shortcut: their plain name may match the
        // encoder's format, but the frame itself still bears the other one and has to go through
        // the scaler.
        if (format == m_encoder->pix_fmt && format == frame.format && frame.width == m_encoder->width
            && frame.height == m_encoder->height) {
            return av_frame_ref(out.get(), &frame) < 0 ? nullptr : std::move(out);
        }
        // The call either returns the old context or frees it and makes a new one, as when the
        // frame size changes midway. Ownership is therefore released first, or the old context
        // could be freed twice.
        m_scaler.reset(sws_getCachedContext(m_scaler.release(), frame.width, frame.height, format,
            m_encoder->width, m_encoder->height, m_encoder->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!m_scaler)
            return nullptr;
        // Keep the range as the source has it (the encoder is told the same), so nothing is stretched.
        const int* coefficients
            = sws_getCoefficients(frame.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT);
        // The last three values are brightness, contrast and saturation in 16.16 fixed point: 0,
        // 1.0 and 1.0, so no adjustment.
        sws_setColorspaceDetails(
            m_scaler.get(), coefficients, m_fullRange, coefficients, m_fullRange, 0, 1 << 16, 1 << 16);
        out->format = m_encoder->pix_fmt;
        out->width = m_encoder->width;
        out->height = m_encoder->height;
        // Each frame gets buffers of its own, since the encoder may still hold earlier ones in its
        // look-ahead. Format and size must be set first, as they decide how much is allocated.
        if (av_frame_get_buffer(out.get(), 0) < 0)
            return nullptr;
        sws_scale(m_scaler.get(), frame.data, frame.linesize, 0, frame.height, out->data, out->linesize);
        return out;
    }

    // Sends one frame and writes out every packet that is ready, which leaves the encoder able to
    // take the next frame. A null frame ends the stream and brings out all the encoder still
    // holds.
    ExportResult encode(const AVFrame* frame)
    {
        const int sent = avcodec_send_frame(m_encoder.get(), frame);
        if (sent < 0)
            return failed(sent);
        ffmpeg::PacketPtr packet(av_packet_alloc());
        while (true) {
            // At the end the encoder still holds its look-ahead of frames, whose encoding takes a while.
            if (!frame && m_stop.stop_requested())
                return cancelled();
            const int received = avcodec_receive_packet(m_encoder.get(), packet.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return {};
            if (received < 0)
                return failed(received);
            // libx265 gives no durations, and without one the last picture would end the video a frame early.
            if (packet->duration <= 0)
                packet->duration = frameDuration();
            // Times and duration are still in the encoder's time base here, so the duration has to
            // be filled in before this step. If the muxer chose 1/19200 for a base of 1/600, 20
            // becomes 640.
            av_packet_rescale_ts(packet.get(), m_encoder->time_base, m_videoOut->time_base);
            packet->stream_index = m_videoOut->index;
            const int written = av_interleaved_write_frame(m_output.get(), packet.get());
            if (written < 0)
                return failed(written);
        }
    }

    // Drains the stages in the order data flows: the decoder's last frames still go into the
    // encoder, so the encoder can be ended only after it, and the trailer can be written only when
    // no packets are left to come.
    ExportResult finish()
    {
        if (auto drained = decode(nullptr); !drained)
            return drained;
        // Not one picture could be decoded, so the source is reported as unreadable instead of
        // leaving a movie without pictures.
        if (m_framesEncoded == 0)
            return failure(CompressionError { CompressionError::Code::unreadable });
        if (auto flushed = encode(nullptr); !flushed)
            return flushed;
        for (auto& [index, audio] : m_audio) {
            // Copied tracks hold nothing back; only a re-encoder has sound left to give.
            if (!audio.reencoder)
                continue;
            if (auto sent = audio.reencoder->send(nullptr); !sent)
                return failedWith(sent.error());
        }
        const int trailer = av_write_trailer(m_output.get());
        if (trailer < 0)
            return failed(trailer);
        // The last bytes may still be in the buffer, and a full disk may show only now. The flush
        // returns nothing, so the result is read from the context's error field.
        avio_flush(m_io.get());
        return m_io->error < 0 ? failed(m_io->error) : ExportResult {};
    }

    // One of the two is set: copy for packets passed on unchanged, owned by the output context, or
    // reencoder for the rest.
    struct AudioRoute {
        AVStream* copy = nullptr;
        std::unique_ptr<AudioReencoder> reencoder;
    };

    MediaInput& m_input;
    const VideoPlan& m_plan;
    ExclusiveOutput& m_outputFile;
    std::atomic<double>& m_fraction;
    ffmpeg::IOContextPtr m_io;
    ffmpeg::OutputFormatPtr m_output; // writes through m_io, so it goes first
    ffmpeg::CodecContextPtr m_decoder;
    ffmpeg::CodecContextPtr m_encoder;
    ffmpeg::ScalerPtr m_scaler;
    AVStream* m_videoOut = nullptr;
    std::map<int, AudioRoute> m_audio; // by input stream index
    // Set once by describeColour and used for each scaled frame, so the pixels agree with the
    // range the encoder was told.
    bool m_fullRange = false;
    // In the source video's time base; AV_NOPTS_VALUE until the first frame has been accepted.
    std::int64_t m_lastPts = AV_NOPTS_VALUE;
    std::int64_t m_framesEncoded = 0;
    std::stop_token m_stop;
};

} // namespace

// Blocks the calling thread until the export ends, fails or is stopped. It reads the input from
// its current position to its end, and the frame count it returns can be held against the plan
// with shortCopy.
Result<std::int64_t, CompressionError> exportVideo(MediaInput& input, const VideoPlan& plan,
    const AVCodec& encoder, ExclusiveOutput& output, std::atomic<double>& fraction, std::stop_token stop)
{
    Exporter exporter(input, plan, output, fraction);
    return exporter.run(encoder, stop);
}

} // namespace spacehound
