/*
 * Fills a folder with a fixed set of files whose sizes follow from their loop index, so each run
 * yields the same tree. writeAllocatedFile makes the folders on the way, and backdate ages chosen
 * parts once they are complete.
 */
#include "support/SampleHome.hpp"

#include "support/TemporaryFolder.hpp"

namespace spacehound::test {

void layOutSampleHome(const std::string& home)
{
    constexpr std::uint64_t kB = 1024;
    // Sizes climb in steps of 4 kB, from 16 kB to 132 kB.
    for (int index = 0; index < 30; ++index)
        writeAllocatedFile(
            home + "/.cache/thumbnails/t" + std::to_string(index) + ".png", (16 + index * 4) * kB);
    writeAllocatedFile(home + "/.cache/browser/blob.bin", 900 * kB);
    writeAllocatedFile(home + "/Projects/stale-app/package.json", 1 * kB);
    // These run from 40 kB to 391 kB and add up to 8620 kB, more than the 7800 kB in Videos.
    for (int index = 0; index < 40; ++index)
        writeAllocatedFile(home + "/Projects/stale-app/node_modules/module" + std::to_string(index) + ".js",
            (40 + index * 9) * kB);
    // This must follow the writes, as creating a file renews the modification time of its folder.
    backdate(home + "/Projects/stale-app", 100);
    for (int index = 0; index < 12; ++index)
        writeAllocatedFile(
            home + "/Projects/site/src/part" + std::to_string(index) + ".cpp", (20 + index * 6) * kB);
    writeAllocatedFile(home + "/Downloads/old-installer.zip", 1500 * kB);
    backdate(home + "/Downloads/old-installer.zip", 200);
    writeAllocatedFile(home + "/Videos/holiday.mp4", 6000 * kB);
    writeAllocatedFile(home + "/Videos/clip.mov", 1800 * kB);
    writeAllocatedFile(home + "/Music/album.flac", 2400 * kB);
    writeAllocatedFile(home + "/Documents/report.pdf", 700 * kB);
    writeAllocatedFile(home + "/Documents/caf\xe9-menu.txt", 500 * kB); // not UTF-8
    // The longest name allowed.
    writeAllocatedFile(home + "/Documents/" + std::string(251, 'n') + ".txt", 900 * kB);
    for (int index = 0; index < 60; ++index)
        writeAllocatedFile(home + "/Documents/note" + std::to_string(index) + ".md", 4 * kB);
}

} // namespace spacehound::test
