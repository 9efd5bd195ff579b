// The video half of MediaCompressor: the size estimate and the HEVC export.
#include "MediaCompress/MediaCompressor.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "MediaCompress/VideoExport.hpp"

namespace spacehound::MediaCompressor {
namespace {

// Each libx265 export already keeps every core busy and holds hundreds of megabytes, so the process runs
// one at a time; the others wait their turn here.
class ExportGate {
public:
    // Waits until no other export runs; false when `stop` was requested first.
    bool enter(const std::stop_token& stop)
    {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait(lock, stop, [this] { return !m_busy; }))
            return false;
        m_busy = true;
        return true;
    }

    void leave()
    {
        {
            std::lock_guard lock(m_mutex);
            m_busy = false;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    bool m_busy = false;
};

ExportGate& exportGate()
{
    static ExportGate gate;
    return gate;
}

struct GatePass {
    ~GatePass() { exportGate().leave(); }
};

// Reads the export's fraction as it starts and then every 0.25 s, on a thread of its own, and hands it to
// the callback, until stopped. Joined before the final 1.0 is reported, so no fraction can follow that.
class ProgressWatcher {
public:
    ProgressWatcher(const ProgressCallback& progress, const std::atomic<double>& fraction)
    {
        if (!progress)
            return;
        m_thread = std::jthread([&progress, &fraction](std::stop_token stop) {
            std::mutex mutex;
            std::condition_variable_any wake;
            std::unique_lock lock(mutex);
            while (!stop.stop_requested()) {
                // 1.0 is kept for the end of a successful export.
                progress(std::min(fraction.load(std::memory_order_relaxed), std::nextafter(1.0, 0.0)));
                wake.wait_for(lock, stop, std::chrono::milliseconds(250), [] { return false; });
            }
        });
    }

    void stop()
    {
        if (m_thread.joinable()) {
            m_thread.request_stop();
            m_thread.join();
        }
    }

private:
    std::jthread m_thread;
};

CompressionError unreadable()
{
    return CompressionError { CompressionError::Code::unreadable };
}

} // namespace

CompressionResult<std::int64_t> estimatedVideoSize(const std::string& source, VideoPreset preset)
{
    const std::unique_ptr<MediaInput> input = MediaInput::open(source);
    if (!input)
        return failure(unreadable());
    const std::optional<VideoPlan> plan = planVideoExport(*input, preset);
    if (!plan)
        return failure(unreadable());
    if (!avcodec_find_encoder(AV_CODEC_ID_HEVC))
        return failure(CompressionError { CompressionError::Code::exportUnavailable });
    return estimatedBytes(*plan);
}

CompressionResult<CompressedCopy> compressVideo(
    const std::string& source, VideoPreset preset, const ProgressCallback& progress, std::stop_token stop)
{
    if (!exportGate().enter(stop))
        return failure(CompressionError { CompressionError::Code::cancelled });
    const GatePass pass;

    const std::unique_ptr<MediaInput> input = MediaInput::open(source);
    const std::optional<VideoPlan> plan = input ? planVideoExport(*input, preset) : std::nullopt;
    if (!plan)
        return failure(unreadable());
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_HEVC);
    if (!encoder)
        return failure(CompressionError { CompressionError::Code::exportUnavailable });
    auto output = ExclusiveOutput::create(outputURL(source, "mov"));
    if (!output)
        return failure(CompressionError { CompressionError::Code::writeFailed });

    std::atomic<double> fraction = 0.0;
    ProgressWatcher watcher(progress, fraction);
    auto framesHeld = exportVideo(*input, *plan, *encoder, *output, fraction, stop);
    watcher.stop();
    // A stop that came while the last frames were written still wins: nothing is kept that the caller
    // gave up on, and the partial copy goes with `output`.
    if (stop.stop_requested())
        return failure(CompressionError { CompressionError::Code::cancelled });
    // A file rewritten or cut while it was read gave the export whatever it held at each moment, and
    // explains an export that failed on it too.
    if (SourceIdentity::at(source) != input->identity())
        return failure(CompressionError { CompressionError::Code::sourceChanged });
    if (!framesHeld)
        return failure(framesHeld.error());
    if (!output->keep())
        return failure(CompressionError { CompressionError::Code::writeFailed });
    if (progress)
        progress(1.0);
    return CompressedCopy { output->path(), shortCopy(*plan, *framesHeld) };
}

} // namespace spacehound::MediaCompressor
