/*
 * Lays out the sample home before the app model is made over it, then lets a test clean up and
 * read sizes and child counts through the scan's overlay instead of the bare tree.
 */
#include "MapPageFixture.hpp"

#include <string>

#include "App/Models/ScanModel.hpp"
#include "App/Shell/CleanupFlow.hpp"
#include "support/SampleHome.hpp"

namespace spacehound {

MapPageFixture::MapPageFixture()
{
    test::layOutSampleHome(homePath());
    makeApp();
}

void MapPageFixture::cleanUp()
{
    app().cleanupFlow()->performCleanup();
}

double MapPageFixture::shownSize(int node) const
{
    // Without a scanned tree, or for a node outside it, the answer is -1, which no real size can
    // be.
    const auto& tree = app().scan()->tree();
    if (!tree || node < 0 || node >= tree->nodeCount())
        return -1;
    return static_cast<double>(app().scan()->overlay().effectiveSize(node, *tree));
}

int MapPageFixture::visibleChildCount(int node) const
{
    const auto& tree = app().scan()->tree();
    if (!tree || node < 0 || node >= tree->nodeCount())
        return -1;
    return static_cast<int>(app().scan()->overlay().visibleChildren(node, *tree).size());
}

void MapPageFixture::makeManyFiles(const QString& relative, int count)
{
    const std::string folder = at(relative);
    test::makeFolder(folder);
    for (int index = 0; index < count; ++index)
        test::writeFile(folder + "/f" + std::to_string(index), {});
    test::writeAllocatedFile(folder + "/sized.bin", 64 * 1024);
}

} // namespace spacehound
