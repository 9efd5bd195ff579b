/*
 * Draws three JPEG photos into a temporary folder and drives the compress model through them, so
 * that its list holds a finished, a failed and a running copy. prepare() writes and queues the
 * files, and its callback starts the two small copies; startRunning() is meant to follow once
 * isPreparing() has turned false. No progress is stored here: both queries look the photos up by
 * path in the model's items, whose states are the only record.
 */
#include "TourMedia.hpp"

#include <QColor>
#include <QImage>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "App/Models/CompressModel.hpp"

namespace spacehound {

namespace {

constexpr const char* donePhoto = "Harbour at dusk.jpg";
constexpr const char* runningPhoto = "Panorama of the bay.jpg";
constexpr const char* failingPhoto = "Old scan.jpg";

// A sky-to-sea gradient; `grain` adds noise, which makes an encoder work hard. Each line picks its pixels
// from its own few colours through a table of random steps read from a different place on every line, so
// a large photo is drawn in a moment and still looks like grain to an encoder.
void writePhoto(const std::string& path, int width, int height, int grain)
{
    constexpr int period = 4099;
    QRandomGenerator random(7);
    // The extra 4099 entries leave room for a line's starting offset: the largest one, 4098, plus
    // the last x still lies inside the table.
    std::vector<int> steps(static_cast<std::size_t>(width + period));
    for (int& step : steps)
        step = grain > 0 ? random.bounded(2 * grain + 1) : grain;
    // For grain 16 these are 33 colours, and a step from 0 to 32 indexes them directly; noise -16
    // lands in entry 0.
    std::vector<QRgb> colours(static_cast<std::size_t>(2 * grain + 1));
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const double t = static_cast<double>(y) / height;
        for (int noise = -grain; noise <= grain; ++noise) {
            const auto channel = [&](double top, double bottom) {
                return std::clamp(static_cast<int>(top + (bottom - top) * t) + noise, 0, 255);
            };
            colours[static_cast<std::size_t>(noise + grain)]
                = qRgb(channel(250, 20), channel(170, 70), channel(120, 110));
        }
        const int* step = steps.data() + static_cast<std::ptrdiff_t>(y) * 1733 % period;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = colours[static_cast<std::size_t>(step[x])];
    }
    image.save(QString::fromStdString(path), "JPEG", 90);
}

} // namespace

TourMedia::TourMedia(CompressModel& compress)
    : m_compress(compress)
{
}

std::string TourMedia::path(const char* name) const
{
    return m_folder.filePath(QString::fromUtf8(name)).toStdString();
}

void TourMedia::prepare()
{
    if (!m_folder.isValid())
        return;
    writePhoto(path(donePhoto), 1600, 1200, 0);
    writePhoto(path(runningPhoto), 6000, 4000, 16);
    writePhoto(path(failingPhoto), 800, 600, 0);
    m_compress.add({ path(donePhoto), path(runningPhoto), path(failingPhoto) }, [this] {
        // The file goes after the queueing and before its copy is asked for, so the item is
        // already listed when its copy finds no source.
        std::remove(path(failingPhoto).c_str());
        m_compress.compress(path(donePhoto));
        m_compress.compress(path(failingPhoto));
    });
}

bool TourMedia::isPreparing() const
{
    using Case = CompressModel::Item::State::Case;
    const auto has = [this](const char* name, Case state) {
        const std::string wanted = path(name);
        return std::ranges::any_of(m_compress.items(),
            [&](const CompressModel::Item& item) { return item.url == wanted && item.state.kind == state; });
    };
    // Without a folder nothing was queued, so a wait on this ends at once. The large photo has to
    // be `ready`, so this turns true again while startRunning() has it compressing.
    return m_folder.isValid()
        && !(has(donePhoto, Case::done) && has(failingPhoto, Case::failed) && has(runningPhoto, Case::ready));
}

bool TourMedia::isRunning() const
{
    const std::string wanted = path(runningPhoto);
    return std::ranges::any_of(m_compress.items(), [&](const CompressModel::Item& item) {
        return item.url == wanted && item.state.kind == CompressModel::Item::State::Case::compressing;
    });
}

void TourMedia::startRunning()
{
    if (m_folder.isValid() && !isRunning())
        m_compress.compress(path(runningPhoto));
}

} // namespace spacehound
