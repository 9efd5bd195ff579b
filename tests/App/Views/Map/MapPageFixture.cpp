#include "MapPageFixture.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "App/Shell/AppModel.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

constexpr std::size_t kB = 1024;

// A file whose blocks are really allocated, so the scan counts its size.
void makeFile(const std::string& path, std::size_t bytes)
{
    test::makeFolder(Paths::parent(path));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        qFatal("cannot create %s", path.c_str());
    if (bytes > 0 && ::posix_fallocate(fd, 0, static_cast<off_t>(bytes)) != 0)
        qFatal("cannot allocate %s", path.c_str());
    ::close(fd);
}

void layOutHome(const std::string& home)
{
    for (int index = 0; index < 30; ++index)
        makeFile(home + "/.cache/thumbnails/t" + std::to_string(index) + ".png", (16 + index * 4) * kB);
    makeFile(home + "/.cache/browser/blob.bin", 900 * kB);
    makeFile(home + "/Projects/stale-app/package.json", 1 * kB);
    for (int index = 0; index < 40; ++index)
        makeFile(home + "/Projects/stale-app/node_modules/module" + std::to_string(index) + ".js",
            (40 + index * 9) * kB);
    test::backdate(home + "/Projects/stale-app", 100);
    for (int index = 0; index < 12; ++index)
        makeFile(home + "/Projects/site/src/part" + std::to_string(index) + ".cpp", (20 + index * 6) * kB);
    makeFile(home + "/Downloads/old-installer.zip", 1500 * kB);
    test::backdate(home + "/Downloads/old-installer.zip", 200);
    makeFile(home + "/Videos/holiday.mp4", 6000 * kB);
    makeFile(home + "/Videos/clip.mov", 1800 * kB);
    makeFile(home + "/Music/album.flac", 2400 * kB);
    makeFile(home + "/Documents/report.pdf", 700 * kB);
    makeFile(home + "/Documents/caf\xe9-menu.txt", 500 * kB); // not UTF-8
    makeFile(home + "/Documents/" + std::string(251, 'n') + ".txt", 900 * kB); // the longest name allowed
    for (int index = 0; index < 60; ++index)
        makeFile(home + "/Documents/note" + std::to_string(index) + ".md", 4 * kB);
}

} // namespace

MapPageFixture::MapPageFixture(QObject* parent)
    : QObject(parent)
{
    layOutHome(m_home.home());
    AppSettings().setHasCompletedOnboarding(true);
    m_app = std::make_unique<AppModel>();
    for (const auto signal : { &ScanModel::phaseChanged, &ScanModel::treeChanged })
        connect(m_app->scan(), signal, this, &MapPageFixture::readyChanged);
    connect(m_app->cleanup(), &CleanupModel::isAnalyzingChanged, this, &MapPageFixture::readyChanged);
    connect(m_app.get(), &AppModel::isCleaningChanged, this, &MapPageFixture::readyChanged);
}

MapPageFixture::~MapPageFixture() = default;

QString MapPageFixture::home() const
{
    return QString::fromStdString(m_home.home());
}

bool MapPageFixture::ready() const
{
    return m_app->scan()->hasTree() && m_app->scan()->phaseKind() != ScanModel::PhaseKind::scanning
        && !m_app->cleanup()->isAnalyzing() && !m_app->isCleaning();
}

void MapPageFixture::scan()
{
    m_app->scanHome();
}

void MapPageFixture::cleanUp()
{
    m_app->performCleanup();
}

int MapPageFixture::nodeAt(const QString& relative) const
{
    const auto& tree = m_app->scan()->tree();
    if (!tree)
        return -1;
    const auto node = tree->node(m_home.home() + "/" + relative.toStdString());
    return node ? *node : -1;
}

bool MapPageFixture::isStaged(const QString& relative) const
{
    return m_app->tray()->isStaged(m_home.home() + "/" + relative.toStdString());
}

double MapPageFixture::shownSize(int node) const
{
    const auto& tree = m_app->scan()->tree();
    if (!tree || node < 0 || node >= tree->nodeCount())
        return -1;
    return static_cast<double>(m_app->scan()->overlay().effectiveSize(node, *tree));
}

int MapPageFixture::visibleChildCount(int node) const
{
    const auto& tree = m_app->scan()->tree();
    if (!tree || node < 0 || node >= tree->nodeCount())
        return -1;
    return static_cast<int>(m_app->scan()->overlay().visibleChildren(node, *tree).size());
}

bool MapPageFixture::exists(const QString& relative) const
{
    struct stat status { };
    return ::lstat((m_home.home() + "/" + relative.toStdString()).c_str(), &status) == 0;
}

void MapPageFixture::remove(const QString& relative)
{
    test::removeTree(m_home.home() + "/" + relative.toStdString());
}

void MapPageFixture::makeManyFiles(const QString& relative, int count)
{
    const std::string folder = m_home.home() + "/" + relative.toStdString();
    test::makeFolder(folder);
    for (int index = 0; index < count; ++index) {
        const std::string path = folder + "/f" + std::to_string(index);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            qFatal("cannot create %s", path.c_str());
        ::close(fd);
    }
    makeFile(folder + "/sized.bin", 64 * kB);
}

} // namespace spacehound
