/*
 * Lays out a small home and a separate system tree, then runs a real app model whose breakdown
 * sources point at that tree and at fixed volume figures. The constructor writes the files and the
 * onboarding setting before it makes the model, then joins the scan's and the breakdown's signals
 * into the one idleChanged that a test waits for. setUpViewTest publishes the fixture for QML.
 */
#include "BreakdownPageFixture.hpp"

#include "App/Models/BreakdownModel.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppModelOptions.hpp"
#include "App/Shell/AppSettings.hpp"
#include "AppFixture.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

constexpr std::uint64_t gigabyte = 1'000'000'000;

// Makes the parent folders first, so callers can list files in any order.
void place(const std::string& path, std::size_t bytes)
{
    test::makeFolder(Paths::parent(path));
    test::writeFile(path, std::string(bytes, 'x'));
}

StorageBreakdown::Sources sources(const std::string& system)
{
    place(system + "/usr/bin/tool", 2'000'000);
    place(system + "/usr/share/doc/manual.txt", 900'000);
    place(system + "/var/log/syslog", 300'000);
    place(system + "/opt/editor/editor.bin", 1'200'000);
    place(system + "/home/guest/notes.txt", 50'000);
    StorageBreakdown::Sources made;
    made.systemRoot = system;
    // Nothing creates these three paths, so the tools and the swap table are absent whatever the
    // machine has.
    made.diskutil = system + "/no-diskutil";
    made.tmutil = system + "/no-tmutil";
    made.swapTable = system + "/no-swaps";
    made.runtimes = [] { return std::vector<SimulatorRuntime> {}; };
    // The same volume answers for every path, so the figures do not depend on the real disk.
    made.volumeForPath = [](const std::string&) {
        VolumeInfo volume;
        volume.name = "Fixture Disk";
        volume.mountPath = "/";
        volume.totalCapacity = 100 * gigabyte;
        volume.availableCapacity = 60 * gigabyte;
        volume.availableForImportantUsage = 60 * gigabyte;
        return std::optional(volume);
    };
    made.reservedBytes = [](const std::string&) { return std::optional<std::uint64_t>(5 * gigabyte); };
    return made;
}

} // namespace

BreakdownPageFixture::BreakdownPageFixture(QObject* parent)
    : QObject(parent)
{
    place(m_home.home() + "/Documents/letter.txt", 120'000);
    place(m_home.home() + "/.cache/browser/blob.bin", 400'000);
    // Stored before the model exists, so it can find onboarding done from its first read.
    AppSettings().setHasCompletedOnboarding(true);
    AppModel::Options options;
    options.breakdownSources = sources(m_system.path());
    m_app = std::make_unique<AppModel>(options, nullptr);
    // Either side can change what idle() returns, so both are forwarded; the signal may fire while
    // the value stays the same.
    connect(m_app->scan(), &ScanModel::phaseChanged, this, &BreakdownPageFixture::idleChanged);
    connect(
        m_app->breakdown(), &BreakdownModel::isMeasuringChanged, this, &BreakdownPageFixture::idleChanged);
}

// Defined here because the header only declares AppModel, and unique_ptr needs the complete type
// to delete it.
BreakdownPageFixture::~BreakdownPageFixture() = default;

void BreakdownPageFixture::addApplication() const
{
    place(m_home.home() + "/Applications/Editor-2.0.AppImage", 700'000);
}

bool BreakdownPageFixture::idle() const
{
    return m_app->scan()->phaseKind() != ScanModel::PhaseKind::scanning && !m_app->breakdown()->isMeasuring();
}

void setUpViewTest(QQmlEngine&)
{
    publishAppFixture<BreakdownPageFixture>("BreakdownFixture", HomePlace::buildFolder);
}

} // namespace spacehound
