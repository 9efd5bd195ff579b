#include "TourMedia.hpp"

#include <QColor>
#include <QImage>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

#include "App/Models/CompressModel.hpp"

namespace spacehound {

namespace {

constexpr const char* donePhoto = "Harbour at dusk.jpg";
constexpr const char* runningPhoto = "Panorama of the bay.jpg";
constexpr const char* failingPhoto = "Old scan.jpg";

// A sky-to-sea gradient; `grain` adds noise, which makes an encoder work hard.
void writePhoto(const std::string& path, int width, int height, int grain)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double t = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            const int noise = grain > 0 ? random.bounded(2 * grain + 1) - grain : 0;
            const auto channel = [&](double top, double bottom) {
                return std::clamp(static_cast<int>(top + (bottom - top) * t) + noise, 0, 255);
            };
            line[x] = qRgb(channel(250, 20), channel(170, 70), channel(120, 110));
        }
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
    return m_folder.isValid()
        && !(has(donePhoto, Case::done) && has(failingPhoto, Case::failed) && has(runningPhoto, Case::ready));
}

void TourMedia::startRunning()
{
    if (m_folder.isValid())
        m_compress.compress(path(runningPhoto));
}

} // namespace spacehound
