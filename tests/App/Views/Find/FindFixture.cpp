#include "FindFixture.hpp"

#include "ViewTestSupport.hpp"

namespace spacehound {

namespace {

constexpr std::uint64_t kB = 1024;

// A file whose blocks are really allocated, so the scan counts its size, changed `daysOld` ago.
void makeFile(const std::string& path, std::uint64_t bytes, double daysOld)
{
    test::writeAllocatedFile(path, bytes);
    test::backdate(path, daysOld);
}

} // namespace

FindFixture::FindFixture()
{
    const std::string& home = homePath();
    makeFile(home + "/Videos/report-talk.mov", 12'000 * kB, 40);
    makeFile(home + "/Documents/report-2024.pdf", 300 * kB, 400);
    makeFile(home + "/Pictures/report-chart.png", 60 * kB, 3);
    makeFile(home + "/Documents/report-draft.txt", 20 * kB, 2);
    makeFile(home + "/Documents/lost-page.txt", 8 * kB, 5);
    for (int index = 0; index < 600; ++index)
        makeFile(home + "/Notes/memo-" + std::to_string(index) + ".txt", 4 * kB, 1);
    makeApp();
}

void setUpViewTest(QQmlEngine&)
{
    publishAppFixture<FindFixture>("FindFixture", HomePlace::buildFolder);
}

} // namespace spacehound
