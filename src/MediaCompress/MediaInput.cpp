/*
 * Opens a media file through its own descriptor and lets FFmpeg demux it by callbacks. open()
 * builds a chain in a fixed order: descriptor, identity, I/O context, format context, stream
 * probe; a failure at any step returns null and drops the half-built input. The callbacks get the
 * address of m_fd, so the input must outlive all reading. The stream and duration queries then
 * work on the probed format.
 */
#include "MediaCompress/MediaInput.hpp"

#include <unistd.h>

#include <cerrno>

#include "MediaCompress/ExclusiveOutput.hpp"

namespace spacehound {
namespace {

constexpr int ioBufferSize = 256 * 1024;

int readPacket(void* opaque, std::uint8_t* buffer, int size)
{
    const int fd = *static_cast<const int*>(opaque);
    const ssize_t got = retryOnInterrupt([&] { return ::read(fd, buffer, static_cast<std::size_t>(size)); });
    if (got < 0)
        return AVERROR(errno);
    // FFmpeg expects AVERROR_EOF at the end of the file, not 0. The cast cannot overflow, as a
    // read returns at most `size`.
    return got == 0 ? AVERROR_EOF : static_cast<int>(got);
}

std::int64_t seekTo(void* opaque, std::int64_t offset, int whence)
{
    return ffmpeg::seekDescriptor(*static_cast<const int*>(opaque), offset, whence);
}

// Demuxers open further files through this hook (HLS segments, concat lists, movie references); refusing
// it keeps FFmpeg to the one file the user chose.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

} // namespace

std::unique_ptr<MediaInput> MediaInput::open(const std::string& path)
{
    ffmpeg::quietLogging();
    std::unique_ptr<MediaInput> input(new MediaInput());
    input->m_fd = openRegularFile(path);
    // Taken from the descriptor, not the path, so it describes the very file being read even if
    // the path is replaced meanwhile; compressVideo compares it with the path's identity after the
    // export.
    const std::optional<SourceIdentity> identity
        = input->m_fd ? SourceIdentity::ofOpen(input->m_fd.get()) : std::nullopt;
    if (!identity)
        return nullptr;
    input->m_identity = *identity;

    // The descriptor's address is stable: the input never moves (it lives behind the unique_ptr).
    input->m_io = ffmpeg::makeIOContext(ioBufferSize, false, &input->m_fd, readPacket, nullptr, seekTo);
    if (!input->m_io)
        return nullptr;
    AVFormatContext* format = avformat_alloc_context();
    if (!format)
        return nullptr;
    format->pb = input->m_io.get();
    // Tells FFmpeg that `pb` belongs to the caller, so closing the format leaves m_io to its own
    // handle.
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = refuseNestedOpen;
    // On failure avformat_open_input frees the context it was given.
    if (avformat_open_input(&format, nullptr, nullptr, nullptr) < 0)
        return nullptr;
    input->m_format.reset(format);
    if (avformat_find_stream_info(input->m_format.get(), nullptr) < 0)
        return nullptr;
    return input;
}

MediaInput::~MediaInput() = default;

AVStream* MediaInput::videoStream() const
{
    for (unsigned index = 0; index < m_format->nb_streams; ++index) {
        AVStream* stream = m_format->streams[index];
        // Cover art is stored as a video stream too and may come before the real one, so the type
        // alone does not decide.
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO
            && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return stream;
    }
    return nullptr;
}

std::vector<AVStream*> MediaInput::audioStreams() const
{
    std::vector<AVStream*> streams;
    for (unsigned index = 0; index < m_format->nb_streams; ++index) {
        if (m_format->streams[index]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            streams.push_back(m_format->streams[index]);
    }
    return streams;
}

double MediaInput::durationSeconds() const
{
    // The container's duration counts microseconds: 12,500,000 gives 12.5 s. FFmpeg marks an
    // unknown duration with a negative value, which fails this test too.
    if (m_format->duration > 0)
        return static_cast<double>(m_format->duration) / AV_TIME_BASE;
    const AVStream* video = videoStream();
    if (video && video->duration > 0)
        return static_cast<double>(video->duration) * av_q2d(video->time_base);
    return 0;
}

} // namespace spacehound
