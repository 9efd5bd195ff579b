#pragma once

// Small media made on the spot for the compressor's tests: clips through the ffmpeg command-line tool
// (and a remux through libavformat where the tool cannot set a rotation), photos through libvips, and
// ffprobe to read back what a copy holds.
#include <vips/vips8>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include "MediaCompress/PhotoSource.hpp"
#include "SpacehoundCore/JSON.hpp"

extern char** environ;

namespace spacehound::test {

// Runs a program found on PATH and answers its exit status; what it prints to stdout goes to `output`.
inline int runTool(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (output)
        *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ffmpeg -y with lavfi test sources; `arguments` go between the inputs and the output path.
inline void makeClip(const std::string& path, const std::vector<std::string>& arguments)
{
    std::vector<std::string> command { "ffmpeg", "-v", "error", "-nostdin", "-y" };
    command.insert(command.end(), arguments.begin(), arguments.end());
    command.push_back(path);
    ASSERT_EQ(runTool(command), 0) << "ffmpeg could not make " << path;
}

// A clip of `seconds` of the moving test picture at `size` and 25 frames a second, H.264, with a 440 Hz
// tone in `audioCodec` unless that is empty.
inline void makeTestClip(const std::string& path, const std::string& size, double seconds,
    const std::string& audioCodec = "aac", const std::string& pixelFormat = "yuv420p")
{
    const std::string duration = std::to_string(seconds);
    std::vector<std::string> arguments { "-f", "lavfi", "-i",
        "testsrc2=size=" + size + ":rate=25:duration=" + duration };
    if (!audioCodec.empty()) {
        arguments.insert(arguments.end(),
            { "-f", "lavfi", "-i", "sine=frequency=440:duration=" + duration, "-c:a", audioCodec });
    }
    arguments.insert(arguments.end(), { "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", pixelFormat });
    makeClip(path, arguments);
}

// A copy of `source` whose video track carries a display matrix turning it by `degrees`, as a phone
// writes a portrait video. Streams are copied, not re-encoded.
inline void remuxRotated(const std::string& source, const std::string& path, double degrees)
{
    AVFormatContext* input = nullptr;
    ASSERT_EQ(avformat_open_input(&input, source.c_str(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(input, nullptr), 0);
    AVFormatContext* output = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&output, nullptr, "mp4", path.c_str()), 0);
    for (unsigned index = 0; index < input->nb_streams; ++index) {
        AVStream* stream = avformat_new_stream(output, nullptr);
        avcodec_parameters_copy(stream->codecpar, input->streams[index]->codecpar);
        stream->codecpar->codec_tag = 0;
        stream->time_base = input->streams[index]->time_base;
        if (input->streams[index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            auto* matrix = reinterpret_cast<std::int32_t*>(
                av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(std::int32_t)));
            av_display_rotation_set(matrix, degrees);
        }
    }
    ASSERT_GE(avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(output, nullptr), 0);
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(input, packet) >= 0) {
        av_packet_rescale_ts(packet, input->streams[packet->stream_index]->time_base,
            output->streams[packet->stream_index]->time_base);
        packet->pos = -1;
        av_interleaved_write_frame(output, packet);
    }
    av_packet_free(&packet);
    ASSERT_GE(av_write_trailer(output), 0);
    avio_closep(&output->pb);
    avformat_free_context(output);
    avformat_close_input(&input);
}

// ffprobe's description of the streams and the container.
inline JSON probe(const std::string& path)
{
    std::string output;
    EXPECT_EQ(
        runTool({ "ffprobe", "-v", "error", "-show_streams", "-show_format", "-of", "json", path }, &output),
        0);
    return JSON::parse(output.empty() ? "{}" : output);
}

inline std::vector<JSON> streamsOfType(const JSON& description, const std::string& type)
{
    std::vector<JSON> streams;
    for (const JSON& stream : description.value("streams", JSON::array())) {
        if (stream.value("codec_type", "") == type)
            streams.push_back(stream);
    }
    return streams;
}

// The rotation ffprobe reads from a video stream's display matrix, 0 when it has none.
inline double rotationOf(const JSON& videoStream)
{
    for (const JSON& side : videoStream.value("side_data_list", JSON::array())) {
        if (side.contains("rotation"))
            return side["rotation"].get<double>();
    }
    return 0;
}

} // namespace spacehound::test
