#include "FindFixture.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QQmlEngine>

#include "App/Shell/AppModel.hpp"
#include "App/Views/QmlSingleton.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "ViewTestSupport.hpp"

namespace spacehound {

namespace {

constexpr std::size_t kB = 1024;

// A file whose blocks are really allocated, so the scan counts its size; `daysOld` sets its date.
void makeFile(const std::string& path, std::size_t bytes, double daysOld)
{
    test::makeFolder(Paths::parent(path));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        qFatal("cannot create %s", path.c_str());
    if (bytes > 0 && ::posix_fallocate(fd, 0, static_cast<off_t>(bytes)) != 0)
        qFatal("cannot allocate %s", path.c_str());
    ::close(fd);
    if (daysOld > 0)
        test::backdate(path, daysOld);
}

void layOutHome(const std::string& home)
{
    makeFile(home + "/Videos/report-talk.mov", 12'000 * kB, 40);
    makeFile(home + "/Documents/report-2024.pdf", 300 * kB, 400);
    makeFile(home + "/Pictures/report-chart.png", 60 * kB, 3);
    makeFile(home + "/Documents/report-draft.txt", 20 * kB, 2);
    makeFile(home + "/Documents/lost-page.txt", 8 * kB, 5);
    for (int index = 0; index < 600; ++index)
        makeFile(home + "/Notes/memo-" + std::to_string(index) + ".txt", 4 * kB, 1);
}

} // namespace

FindFixture::FindFixture()
{
    layOutHome(m_home.home());
    AppSettings().setHasCompletedOnboarding(true);
    m_app = std::make_unique<AppModel>();
    for (const auto signal : { &ScanModel::phaseChanged, &ScanModel::treeChanged })
        connect(m_app->scan(), signal, this, &FindFixture::readyChanged);
    connect(m_app->cleanup(), &CleanupModel::isAnalyzingChanged, this, &FindFixture::readyChanged);
}

FindFixture::~FindFixture() = default;

bool FindFixture::ready() const
{
    return m_app->scan()->hasTree() && m_app->scan()->phaseKind() != ScanModel::PhaseKind::scanning
        && !m_app->cleanup()->isAnalyzing();
}

void FindFixture::scan()
{
    m_app->scanHome();
}

std::string FindFixture::at(const QString& relative) const
{
    return m_home.home() + "/" + relative.toStdString();
}

QByteArray FindFixture::path(const QString& relative) const
{
    return QByteArray::fromStdString(at(relative));
}

QString FindFixture::stagedFrom(const QString& relative) const
{
    for (const StagedItem& item : m_app->tray()->items()) {
        if (item.path == at(relative))
            return QString::fromStdString(item.source);
    }
    return {};
}

void FindFixture::remove(const QString& relative)
{
    test::removeTree(at(relative));
}

void setUpViewTest(QQmlEngine&)
{
    // Made once for every test file, and gone with the application object: the models hand work to Qt's
    // thread pool up to their last moment.
    static std::unique_ptr<FindFixture> fixture;
    if (fixture)
        return;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The home is made in the build folder: under /tmp the field guide would call every folder temporary.
    QDir().mkpath(QStringLiteral("find-test-homes"));
    qputenv("TMPDIR", QDir(QStringLiteral("find-test-homes")).absolutePath().toLocal8Bit());
    fixture = std::make_unique<FindFixture>();
    qmlRegisterSingletonInstance("SpacehoundTest", 1, 0, "FindFixture", fixture.get());
    QmlSingleton<AppModel>::publish(&fixture->app());
    qAddPostRoutine([] { fixture.reset(); });
}

} // namespace spacehound
