/*
 * Lays out a temporary home with groups of equal files and runs the app model over it with a
 * duplicate search that first passes a gate. A test sets the gate's flags through the fixture; the
 * next search reads them under the gate's mutex, then fails, waits or goes on to the real finder.
 * The files are written before the app model is made.
 */
#include "DuplicatesFixture.hpp"

#include <sys/stat.h>

#include <condition_variable>
#include <mutex>
#include <optional>

#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppModelOptions.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "ViewTestSupport.hpp"

namespace spacehound {

// Holds or fails the duplicate searches the fixture's app model runs (on Qt's pool).
struct SearchGate {
    std::mutex mutex;
    // The _any variant is needed because its wait takes a stop token, so stopping a held search
    // wakes it.
    std::condition_variable_any changed;
    bool holding = false;
    std::optional<std::string> failure;

    Result<std::vector<DuplicateGroup>> search(const DuplicateFinder& finder,
        const std::vector<DuplicateFile>& files, const DuplicateProgressHandler& progress,
        std::stop_token stop)
    {
        std::unique_lock lock(mutex);
        // A failure wins over a hold and is used once: the exchange empties it for the next
        // search.
        if (failure)
            return tl::unexpected(Error::invalidData(*std::exchange(failure, std::nullopt)));
        if (holding) {
            progress({ DuplicateProgress::Stage::sampling, 1, 3 });
            changed.wait(lock, stop, [this] { return !holding; });
            if (stop.stop_requested())
                return tl::unexpected(
                    Error { .code = ErrorCode::cancelled, .systemErrno = 0, .path = {}, .detail = {} });
        }
        // Unlocked before the real search, which would otherwise block holdSearch and
        // releaseSearch until it ended.
        lock.unlock();
        return finder.findDuplicates(files, progress, std::move(stop));
    }
};

namespace {

// Files with real blocks, so the scan counts their size; `seed` makes one content.
void makeCopy(const std::string& path, std::size_t bytes, char seed, double daysOld)
{
    test::makeFolder(Paths::parent(path));
    std::string contents(bytes, seed);
    // The first byte of each 4096-byte block varies with the block's number, in a cycle of seven:
    // seed 'b' gives b, c and so on to h, then b again. Equal size and seed still give equal
    // files.
    for (std::size_t index = 0; index < bytes; index += 4096)
        contents[index] = static_cast<char>(seed + index / 4096 % 7);
    test::writeFile(path, contents);
    if (daysOld > 0)
        test::backdate(path, daysOld);
}

void layOutHome(const std::string& home)
{
    makeCopy(home + "/Pictures/beach.jpg", 1'500'000, 'b', 30);
    makeCopy(home + "/Pictures/Trip/beach.jpg", 1'500'000, 'b', 10);
    makeCopy(home + "/Pictures/Copies/beach.jpg", 1'500'000, 'b', 0);
    makeCopy(home + "/Documents/report.pdf", 2'000'000, 'r', 20);
    makeCopy(home + "/Backup/report.pdf", 2'000'000, 'r', 2);
    makeCopy(home + "/Projects/app/build/app.bin", 1'200'000, 'a', 0);
    makeCopy(home + "/Projects/app/dist/app.bin", 1'200'000, 'a', 3);
    makeCopy(home + "/Videos/clip.mov", 3'000'000, 'v', 40);
    makeCopy(home + "/Documents/notes.txt", 4'000, 'n', 1);
}

} // namespace

DuplicatesFixture::DuplicatesFixture()
    : m_gate(std::make_shared<SearchGate>())
{
    layOutHome(homePath());
    AppModel::Options options;
    // The lambda owns a share of the gate, so a search still on the pool keeps it alive after the
    // fixture is gone.
    options.duplicates.search
        = [gate = m_gate](const DuplicateFinder& finder, const std::vector<DuplicateFile>& files,
              const DuplicateProgressHandler& progress,
              std::stop_token stop) { return gate->search(finder, files, progress, std::move(stop)); };
    makeApp(std::move(options));
}

DuplicatesFixture::~DuplicatesFixture()
{
    // A search left waiting would hold its pool thread; it is let go before the base class is torn
    // down.
    releaseSearch();
}

double DuplicatesFixture::allocated(const QString& relative) const
{
    struct stat status { };
    if (::lstat(at(relative).c_str(), &status) != 0)
        return -1;
    // st_blocks counts units of 512 bytes whatever the file system's block size: 8 of them are
    // 4096 bytes.
    return static_cast<double>(status.st_blocks) * 512;
}

void DuplicatesFixture::restore()
{
    layOutHome(homePath());
}

void DuplicatesFixture::holdSearch()
{
    const std::lock_guard lock(m_gate->mutex);
    m_gate->holding = true;
}

void DuplicatesFixture::releaseSearch()
{
    {
        const std::lock_guard lock(m_gate->mutex);
        m_gate->holding = false;
    }
    m_gate->changed.notify_all();
}

void DuplicatesFixture::failNextSearch(const QString& message)
{
    const std::lock_guard lock(m_gate->mutex);
    // Replaces a message not yet used; a search already waiting at the hold has passed the check
    // and does not fail.
    m_gate->failure = message.toStdString();
}

void DuplicatesFixture::link(const QString& existing, const QString& name) const
{
    test::makeFolder(Paths::parent(at(name)));
    test::makeHardLink(at(existing), at(name));
}

void setUpViewTest(QQmlEngine&)
{
    // The home stays in the system's temporary folder: the build folder's own path holds a folder named
    // "build", which would mark every copy as build output.
    publishAppFixture<DuplicatesFixture>("DuplicatesFixture", HomePlace::systemTemporary);
}

} // namespace spacehound
