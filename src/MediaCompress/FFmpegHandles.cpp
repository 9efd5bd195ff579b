/*
 * Wraps FFmpeg's C calls so that callers get an owning handle or null, a string for an error code,
 * and a seek callback over a plain descriptor.
 */
#include "MediaCompress/FFmpegHandles.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace spacehound::ffmpeg {

void quietLogging()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

IOContextPtr makeIOContext(int bufferSize, bool writable, void* opaque,
    int (*read)(void*, std::uint8_t*, int), int (*write)(void*, std::uint8_t*, int),
    std::int64_t (*seek)(void*, std::int64_t, int))
{
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(static_cast<std::size_t>(bufferSize)));
    if (!buffer)
        return nullptr;
    IOContextPtr io(avio_alloc_context(buffer, bufferSize, writable ? 1 : 0, opaque, read, write, seek));
    // A failed allocation leaves the buffer with this function; after success the handle's deleter
    // frees it through io->buffer.
    if (!io)
        av_free(buffer);
    return io;
}

std::int64_t seekDescriptor(int fd, std::int64_t offset, int whence)
{
    // A size query, not a move: the file offset stays where it was.
    if (whence & AVSEEK_SIZE) {
        struct stat status { };
        return ::fstat(fd, &status) == 0 ? status.st_size : AVERROR(errno);
    }
    // AVSEEK_FORCE is FFmpeg's own flag and unknown to lseek, so it is masked out and SEEK_SET,
    // SEEK_CUR or SEEK_END remains.
    const off_t position = ::lseek(fd, offset, whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : position;
}

CodecContextPtr openDecoder(const AVStream& stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec)
        return nullptr;
    CodecContextPtr context(avcodec_alloc_context3(codec));
    // The stream's parameters, including codec extradata, must be in the context before
    // avcodec_open2 reads them.
    if (!context || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0)
        return nullptr;
    context->pkt_timebase = stream.time_base;
    context->thread_count = 0; // as many as the machine has
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

} // namespace spacehound::ffmpeg
