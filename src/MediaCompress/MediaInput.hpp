#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MediaCompress/FFmpegHandles.hpp"
#include "MediaCompress/SourceIdentity.hpp"
#include "SpacehoundCore/UniqueFd.hpp"

namespace spacehound {

// A media file opened for reading through FFmpeg, read through a descriptor of our own. FFmpeg is never
// given a path or a URL and may not open anything else: a file posing as a playlist or a reference movie
// cannot make it read other files or reach the network. Owned by one thread.
class MediaInput {
public:
    // The file opened and its streams probed; null when it cannot be opened or is not media FFmpeg knows.
    [[nodiscard]] static std::unique_ptr<MediaInput> open(const std::string& path);

    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;
    ~MediaInput();

    [[nodiscard]] AVFormatContext* format() const { return m_format.get(); }

    // The first real video stream (cover art and other attached pictures do not count), or null.
    [[nodiscard]] AVStream* videoStream() const;
    [[nodiscard]] std::vector<AVStream*> audioStreams() const;

    // The file's duration in seconds, 0 when unknown.
    [[nodiscard]] double durationSeconds() const;

    // The file as it was when it was opened.
    [[nodiscard]] const SourceIdentity& identity() const { return m_identity; }

private:
    MediaInput() = default;

    UniqueFd m_fd;
    SourceIdentity m_identity;
    ffmpeg::IOContextPtr m_io;
    ffmpeg::InputFormatPtr m_format; // reads through m_io, so it goes first
};

} // namespace spacehound
