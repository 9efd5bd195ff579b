/*
 * Exercises CompressModel's queue from adding files through estimating and compressing to removal
 * and destruction. Source media are made once for the whole run, and each test works on copies
 * staged in a folder of its own. A test starts work on the model, then spins the event loop until
 * no item is estimating or compressing, and only then reads the results. Where timing or outcomes
 * must be fixed, single functions of CompressModel::Engine are replaced by lambdas that count,
 * block or return set values, and the rest of the engine keeps its defaults.
 */
#include "MediaCompress/MediaFixtures.hpp"

#include <sys/mount.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>

#include "App/Models/CompressModel.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

// libvips, glib and x265 keep one-time allocations for the life of the process; FFmpeg's libx265 wrapper
// leaks a few bytes per frame left in the encoder when an export is cancelled.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer looks this function up by name, hence the C linkage. Each "leak:" line hides
    // the leaks whose allocation stack has a matching function, file or module name.
    return "leak:libvips\nleak:libglib\nleak:libgobject\nleak:libgio\nleak:libheif\nleak:libx265\n"
           "leak:av_malloc\n";
}

using namespace spacehound;
using Item = CompressModel::Item;
using State = Item::State;

namespace {

// An upper bound for each wait, not a delay: the waits return as soon as their condition holds, so
// the two minutes are spent only by a test that is about to fail.
constexpr int generousMs = 120000;

// Null when the URL isn't queued. The pointer leads into the model's items, so callers read it at
// once or copy the state out before they change the model again.
const Item* itemAt(const CompressModel& model, const std::string& url)
{
    for (const Item& item : model.items()) {
        if (item.url == url)
            return &item;
    }
    return nullptr;
}

// A URL that isn't queued reads as ready, so comparing with ready doesn't prove that the file is
// in the list; comparing with another case does.
State::Case caseOf(const CompressModel& model, const std::string& url)
{
    const Item* item = itemAt(model, url);
    return item ? item->state.kind : State::Case::ready;
}

// Ready, done and failed all count as settled, and so does an empty list.
bool isSettled(const CompressModel& model)
{
    return std::ranges::none_of(model.items(), [](const Item& item) {
        return item.state.kind == State::Case::estimating || item.state.kind == State::Case::compressing;
    });
}

// Adds and waits until the add has been handled and every estimate has come back.
bool addAndSettle(CompressModel& model, std::vector<std::string> urls)
{
    // Without this flag the wait could end at once, on a list that the new files haven't reached
    // yet. A timeout makes the function return false, so callers wrap it in QVERIFY.
    bool added = false;
    model.add(std::move(urls), [&] { added = true; });
    return QTest::qWaitFor([&] { return added && isSettled(model); }, generousMs);
}

void copyFile(const std::string& from, const std::string& to)
{
    test::writeFile(to, test::readFile(from));
}

// Set in a copy of this program that runs one test on a small disk of its own: the disk's folder.
constexpr const char* smallDiskVariable = "SPACEHOUND_TEST_SMALL_DISK";

// Fills the disk of `folder` but for about `room` bytes, with one file.
bool fillAllBut(const std::string& folder, off_t room)
{
    // Running out of space is the expected end of the write loop below. A write cut short still
    // adds the bytes it managed, so `written` is the true length of the file.
    const std::string filler = folder + "/filler";
    const int file = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string page(4096, 'x');
    off_t written = 0;
    ssize_t wrote = 0;
    while (file >= 0 && (wrote = ::write(file, page.data(), page.size())) > 0)
        written += wrote;
    // Cutting the end off the file gives the room back: with a room of 16384, four of the
    // 4096-byte pages are freed. Requiring more than `room` bytes keeps the new length above zero
    // and also catches a disk that was nearly full from the start.
    const bool filled = file >= 0 && written > room && ::ftruncate(file, written - room) == 0;
    if (file >= 0)
        ::close(file);
    return filled;
}

} // namespace

// QtTest runs the private slots in the order they are declared, initTestCase() once before them
// and init() and cleanup() around each test. Helpers such as stage() stay outside the slots
// section, or they would be taken for tests.
class CompressModelTests : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TemporaryFolder> m_media;
    // Replaced for each test, so tests can reuse names such as "photo.jpg" and expect exact output
    // names without meeting another test's copies.
    std::unique_ptr<test::TemporaryFolder> m_work;
    // This path and the two below lead into m_media. They are set once and the files are only
    // copied from afterwards, so a test may delete or fill up around its own copies freely.
    std::string m_clip;
    std::string m_longClip;
    std::string m_photo;

    // A fresh copy of one of the media, so that every copy made lands in a folder of its own test.
    std::string stage(const std::string& source, const std::string& name)
    {
        // Needs m_work, so it can be called only between init() and cleanup().
        const std::string path = *m_work / name;
        copyFile(source, path);
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_media = std::make_unique<test::TemporaryFolder>();
        m_clip = *m_media / "clip.mp4";
        test::makeTestClip(m_clip, "160x120", 1);
        m_longClip = *m_media / "long.mp4";
        test::makeTestClip(m_longClip, "640x360", 4, "");
        m_photo = *m_media / "photo.jpg";
        // One frame of FFmpeg's generated test pattern, written as a single picture.
        test::makeClip(m_photo, { "-f", "lavfi", "-i", "testsrc2=size=96x64", "-frames:v", "1" });
        // A failure here makes QtTest leave out all the tests, rather than let each fail on
        // missing media.
        QVERIFY(ItemInspector::exists(m_clip) && ItemInspector::exists(m_longClip)
            && ItemInspector::exists(m_photo));
    }

    void init() { m_work = std::make_unique<test::TemporaryFolder>(); }
    // Called after the test function has returned, so a model that is local to the test is
    // destroyed before its folder is let go.
    void cleanup() { m_work.reset(); }

    void queuesMediaOnceAndNamesWhatIsRefused()
    {
        CompressModel model;
        // Follows the list model's signals from the start and turns an inconsistent row change
        // into a test failure, so it has to exist before the first add.
        QAbstractItemModelTester tester(
            model.itemList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const std::string movie = stage(m_clip, "movie.mp4");
        const std::string photo = stage(m_photo, "photo.jpg");
        const std::string folder = *m_work / "Folder.mov";
        test::makeFolder(folder);
        const std::string text = *m_work / "notes.txt";
        test::writeFile(text, "not a picture");

        // Six URLs, two of which may be queued: a folder that merely has a video's extension, a
        // text file and a missing file are refused, and the movie is given twice.
        QVERIFY(addAndSettle(model, { folder, movie, text, movie, *m_work / "gone.mp4", photo }));

        QCOMPARE(model.count(), 2);
        const Item& video = model.items()[0];
        QCOMPARE(video.url, movie);
        QCOMPARE(video.kind, MediaKind::video);
        QCOMPARE(video.originalSize, ItemInspector::stats(movie)->allocatedSize);
        QVERIFY(video.estimate.has_value() && *video.estimate > 0);
        QCOMPARE(video.state, State::ready());
        QCOMPARE(model.items()[1].kind, MediaKind::image);
        QVERIFY(model.items()[1].estimate.has_value());
        // Refused files are listed by name, without their folder, in the order they were given.
        // The repeated movie is left out: a duplicate is dropped, not refused.
        QCOMPARE(model.rejected(), (std::vector<std::string> { "Folder.mov", "notes.txt", "gone.mp4" }));
        QCOMPARE(model.originalTotal(), video.originalSize + model.items()[1].originalSize);

        // A file added twice, the second time while the first add is still looking at it, is queued once.
        const std::string again = stage(m_photo, "again.jpg");
        model.add({ again, photo });
        QVERIFY(addAndSettle(model, { movie, again }));
        // The two adds name four URLs, but only again.jpg is new, so the count goes from 2 to 3.
        QCOMPARE(model.count(), 3);
    }

    void settingsEstimateTheirKindAgain()
    {
        CompressModel model;
        const std::string movie = stage(m_clip, "movie.mp4");
        const std::string photo = stage(m_photo, "photo.jpg");
        QVERIFY(addAndSettle(model, { movie, photo }));
        const std::uint64_t photoEstimate = *model.items()[1].estimate;
        QSignalSpy presetChanged(&model, &CompressModel::videoPresetChanged);

        // The same preset again tells nobody, yet the videos are estimated again.
        model.setVideoPreset(VideoPreset::hevc1080);
        QCOMPARE(presetChanged.count(), 0);
        // The event loop hasn't run since the setter, so the setter itself must have moved the
        // videos to estimating. The photo stays ready, because a video preset has no bearing on
        // it.
        QCOMPARE(caseOf(model, movie), State::Case::estimating);
        QCOMPARE(caseOf(model, photo), State::Case::ready);
        QTRY_VERIFY_WITH_TIMEOUT(isSettled(model), generousMs);

        model.setImageSettings({ ImageFormat::jpeg, 0.2 });
        QCOMPARE(caseOf(model, photo), State::Case::estimating);
        QTRY_VERIFY_WITH_TIMEOUT(isSettled(model), generousMs);
        // An equal number would mean that the estimate made with the earlier settings was kept.
        QVERIFY(model.items()[1].estimate != photoEstimate);

        // An estimate that fails after a successful one leaves no estimate.
        ::unlink(movie.c_str());
        // Unlike the call above, this one changes the preset, so the signal count goes from 0 to
        // 1.
        model.setVideoPreset(VideoPreset::hevc4K);
        QCOMPARE(presetChanged.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(isSettled(model), generousMs);
        QCOMPARE(model.items()[0].estimate, std::nullopt);
        // A failed estimate isn't a failed item: it goes back to ready and can still be
        // compressed.
        QCOMPARE(model.items()[0].state, State::ready());
    }

    void compressesEachFileAndTellsWhyOneFailed()
    {
        CompressModel model;
        const std::string movie = stage(m_clip, "movie.mp4");
        const std::string photo = stage(m_photo, "photo.jpg");
        const std::string vanishing = stage(m_clip, "vanishing.mp4");
        // The file is deleted only after its estimate is in, so the add accepts it and the
        // compression is the first to find it missing.
        QVERIFY(addAndSettle(model, { movie, photo, vanishing }));
        ::unlink(vanishing.c_str());

        model.compressAll();
        // Checked before the event loop runs again: every item shows as compressing from the call
        // on, including those that still wait for their turn.
        for (const Item& item : model.items())
            QCOMPARE(item.state, State::compressing(0));
        QTRY_VERIFY_WITH_TIMEOUT(isSettled(model), generousMs);

        // Copies, not references, since compressing again and clearing below change the items.
        const State videoState = itemAt(model, movie)->state;
        QCOMPARE(videoState.kind, State::Case::done);
        // The copy lands beside its source, with the suffix before an extension that follows the
        // output format: movie.mp4 gives "movie (compressed).mov".
        QCOMPARE(videoState.output, *m_work / "movie (compressed).mov");
        QCOMPARE(videoState.size, ItemInspector::stats(videoState.output)->allocatedSize);
        const State photoState = itemAt(model, photo)->state;
        QCOMPARE(photoState.output, *m_work / "photo (compressed).heic");
        QVERIFY(photoState.size > 0);
        QCOMPARE(itemAt(model, vanishing)->state, State::failed("This file couldn't be read."));

        // Compressing a finished file again writes a second copy beside the first.
        model.compress(photo);
        QTRY_VERIFY_WITH_TIMEOUT(isSettled(model), generousMs);
        // The name "photo (compressed).heic" is taken by the first copy, which isn't overwritten,
        // so the next one gets a number.
        QCOMPARE(itemAt(model, photo)->state.output, *m_work / "photo (compressed 2).heic");

        model.clearFinished();
        // Only the items that are done leave the list. The failed one stays, so its reason can
        // still be read.
        QCOMPARE(model.count(), 1);
        QCOMPARE(model.items()[0].url, vanishing);
    }

    void exportsRunOneAtATimeAndLateProgressChangesNothing()
    {
        // Atomic because the engine's functions run away from the main thread, which reads the
        // counts.
        std::atomic<int> running = 0;
        std::atomic<int> mostAtOnce = 0;
        MediaCompressor::ProgressCallback lastProgress;
        CompressModel::Engine engine;
        engine.compressVideo = [&](const std::string& source, VideoPreset preset,
                                   const MediaCompressor::ProgressCallback& progress, std::stop_token stop) {
            // The increment counts this export too, so exports in turn give 1 each time, and two
            // that overlapped would give 2.
            mostAtOnce = std::max(mostAtOnce.load(), ++running);
            auto outcome = MediaCompressor::compressVideo(source, preset, progress, stop);
            --running;
            // Kept past the end of the export so that the test can send a report after the outcome
            // is in. The last export to finish leaves its callback here.
            lastProgress = progress;
            return outcome;
        };
        CompressModel model(engine, nullptr);
        const std::string first = stage(m_clip, "first.mp4");
        const std::string second = stage(m_clip, "second.mp4");
        QVERIFY(addAndSettle(model, { first, second }));

        model.compressAll();
        QTRY_VERIFY_WITH_TIMEOUT(isSettled(model), generousMs);
        QCOMPARE(mostAtOnce.load(), 1);
        QCOMPARE(caseOf(model, first), State::Case::done);
        const State finished = itemAt(model, second)->state;
        QCOMPARE(finished.kind, State::Case::done);

        // A report that reaches the main thread after the outcome leaves the item done.
        lastProgress(0.5);
        // Delivers whatever the late report has queued, so that the comparison below would see a
        // change.
        QCoreApplication::processEvents();
        QCOMPARE(itemAt(model, second)->state, finished);
    }

    void anEstimateDuringACompressionLeavesItsState()
    {
        // Starts at zero, so the first estimate blocks until the test releases it.
        std::binary_semaphore release(0);
        std::atomic<int> estimates = 0;
        CompressModel::Engine engine;
        engine.estimatedImageSize = [&](const std::string& source, const ImageSettings& settings) {
            if (++estimates == 1)
                release.acquire();
            return MediaCompressor::estimatedImageSize(source, settings);
        };
        CompressModel model(engine, nullptr);
        const std::string photo = stage(m_photo, "photo.jpg");
        bool added = false;
        model.add({ photo }, [&] { added = true; });
        // Waits for the add alone. addAndSettle() would run into its timeout here, as the estimate
        // is being held.
        QTRY_VERIFY_WITH_TIMEOUT(added, generousMs);
        QCOMPARE(caseOf(model, photo), State::Case::estimating);

        // The held estimate takes up one photo encode, and the compression can pass it because at
        // least two may run at once.
        model.compress(photo);
        QTRY_COMPARE_WITH_TIMEOUT(caseOf(model, photo), State::Case::done, generousMs);
        release.release();
        // The late estimate is stored in the item, but must not set its state back from done to
        // ready.
        QTRY_VERIFY_WITH_TIMEOUT(model.items()[0].estimate.has_value(), generousMs);
        QCOMPARE(caseOf(model, photo), State::Case::done);
    }

    void aFileQueuedAgainGetsTheOutcomeOfItsRunningCompression()
    {
        std::binary_semaphore release(0);
        CompressModel::Engine engine;
        engine.compressImage = [&](const std::string& source, const ImageSettings& settings) {
            release.acquire();
            return MediaCompressor::compressImage(source, settings);
        };
        CompressModel model(engine, nullptr);
        const std::string photo = stage(m_photo, "photo.jpg");
        QVERIFY(addAndSettle(model, { photo }));
        model.compress(photo);

        // Removing the item doesn't end its compression, which is still held in the engine.
        model.remove(photo);
        QCOMPARE(model.count(), 0);
        // This settles although the old compression is still running, so the new item starts out
        // without showing it. Its outcome is matched to the item later, once released.
        QVERIFY(addAndSettle(model, { photo }));
        release.release();
        QTRY_COMPARE_WITH_TIMEOUT(caseOf(model, photo), State::Case::done, generousMs);
        // The name has no number, so this is the copy from the held compression and not from a
        // second one.
        QCOMPARE(model.items()[0].state.output, *m_work / "photo (compressed).heic");
    }

    // A model that goes away while an export runs stops it and keeps none of it, wherever the export is
    // (encoding frames, or writing its last ones); a photo copy finished before stays. The export's first
    // progress report waits until the model is going away, so the stop always finds the export unfinished,
    // however fast or loaded the machine.
    void aModelThatGoesAwayKeepsFinishedCopiesAndRemovesAPartialExport()
    {
        const std::string photo = stage(m_photo, "photo.jpg");
        const std::string movie = stage(m_longClip, "long.mp4");
        std::binary_semaphore release(0);
        std::atomic<bool> exporting = false;
        CompressModel::Engine engine;
        engine.compressImage = [&](const std::string& source, const ImageSettings& settings) {
            release.acquire();
            return MediaCompressor::compressImage(source, settings);
        };
        engine.compressVideo = [&](const std::string& source, VideoPreset preset,
                                   const MediaCompressor::ProgressCallback&, std::stop_token stop) {
            const auto holdUntilStopped = [&exporting, stop](double fraction) {
                // exchange() returns the old value, so only the first report below 1 goes on to
                // wait; later ones see true and return.
                if (fraction >= 1 || exporting.exchange(true))
                    return;
                std::mutex mutex;
                std::condition_variable_any stopped;
                std::unique_lock lock(mutex);
                // The predicate is never true and nobody notifies, so the wait ends only when a
                // stop is requested through the token.
                stopped.wait(lock, stop, [] { return false; });
            };
            return MediaCompressor::compressVideo(source, preset, holdUntilStopped, stop);
        };
        auto model = std::make_unique<CompressModel>(engine, nullptr);
        QVERIFY(addAndSettle(*model, { photo, movie }));
        model->compressAll();
        QTRY_VERIFY_WITH_TIMEOUT(exporting.load(), generousMs);

        // compressImage takes no stop token, so the photo has to be let go before the model is
        // destroyed: its encode can't be stopped and would otherwise wait on the semaphore for
        // good.
        release.release();
        // The checks follow at once, without running the event loop, so the destructor must have
        // finished the photo and cleared away the partial export by the time it returns.
        model.reset();

        QVERIFY(ItemInspector::exists(*m_work / "photo (compressed).heic"));
        QVERIFY(!ItemInspector::exists(*m_work / "long (compressed).mov"));
    }

    // A disk that fills up while a video is exported: the item fails with the reason, no partial copy is
    // left on the disk, and the photo queued after it is still made. The disk is a small tmpfs that a copy
    // of this program mounts in a mount namespace of its own.
    void aFullDiskFailsTheExportWithoutAPartialCopyAndTheQueueGoesOn()
    {
        // This function runs twice: without the variable it prepares the disk and starts the
        // program again, and with it, in that second process, it does the actual test.
        const QString disk = qEnvironmentVariable(smallDiskVariable);
        if (!disk.isEmpty()) {
            const std::string full = disk.toStdString();
            const std::string movie = full + "/long.mp4";
            copyFile(m_longClip, movie);
            // Filled only after the movie has been copied in, so the source is whole and the space
            // runs out during the export.
            QVERIFY(fillAllBut(full, 16384));
            // Staged in the ordinary work folder, off the small disk, so its copy has room.
            const std::string photo = stage(m_photo, "photo.jpg");
            CompressModel model;
            QVERIFY(addAndSettle(model, { movie, photo }));
            model.compressAll();
            QTRY_VERIFY_WITH_TIMEOUT(isSettled(model), generousMs);
            const State failed = itemAt(model, movie)->state;
            QCOMPARE(failed.kind, State::Case::failed);
            QCOMPARE(QString::fromStdString(failed.message), QStringLiteral("No space left on device"));
            // Only the filler and the source may remain; a leftover partial export would show up
            // as a third name.
            QCOMPARE(QDir(QString::fromStdString(full)).entryList(QDir::Files | QDir::NoDotAndDotDot),
                QStringList({ "filler", "long.mp4" }));
            QCOMPARE(caseOf(model, photo), State::Case::done);
            QVERIFY(ItemInspector::exists(*m_work / "photo (compressed).heic"));
            return;
        }
        const std::string full = *m_work / "small disk";
        test::makeFolder(full);
        const std::string program = QCoreApplication::applicationFilePath().toStdString();
        const std::string function = "aFullDiskFailsTheExportWithoutAPartialCopyAndTheQueueGoesOn";
        std::vector<std::string> environment { std::string(smallDiskVariable) + "=" + full };
        for (char** variable = environ; *variable; ++variable)
            environment.emplace_back(*variable);
        std::vector<char*> envp;
        // These pointers lead into the strings of `environment`, so they are taken only once it is
        // complete: adding to it later could move the strings.
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        // Naming the function as an argument makes QtTest run this one test in the new process.
        // initTestCase() and init() still run there, so it makes media and a work folder of its
        // own.
        char* const argv[]
            = { const_cast<char*>(program.c_str()), const_cast<char*>(function.c_str()), nullptr };
        // On success execve() doesn't return, and the status is then QtTest's own, zero when the
        // test passed. 10 tells of a failed mount and 126 of a program that couldn't be started.
        const int status = test::runInPrivateMountNamespace([&] {
            if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=4m") != 0)
                return 10;
            ::execve(program.c_str(), argv, envp.data());
            return 126;
        });
        if (status == test::noMountNamespace)
            QSKIP("no mount namespace for a small disk");
        QCOMPARE(status, 0);
    }

    // Photo encodes (estimates and copies alike) take a few threads and up to a gigabyte each, so no more
    // than half the processors' worth (at least two) run at once. Each encode here holds until the lane is
    // full; a lane without a limit would start them all.
    void photoEncodesRunAtMostHalfTheProcessorsAtOnce()
    {
        // hardware_concurrency() may return 0 when the number is unknown, which the lower bound
        // also covers: 0 and 3 processors both give 2, and 16 give 8.
        const int limit = static_cast<int>(std::max(2u, std::thread::hardware_concurrency() / 2));
        std::mutex mutex;
        std::condition_variable changed;
        int running = 0;
        int mostAtOnce = 0;
        bool released = false;
        // Waiting gives up the mutex, so further encodes can come in and be counted while the
        // earlier ones are held.
        const auto encode = [&] {
            std::unique_lock lock(mutex);
            mostAtOnce = std::max(mostAtOnce, ++running);
            changed.wait(lock, [&] { return released; });
            --running;
        };
        CompressModel::Engine engine;
        // With the kind, the estimate and the copy all supplied here, the photos need not exist on
        // disk.
        engine.kind = [](const std::string&) { return std::optional(MediaKind::image); };
        engine.estimatedImageSize = [&](const std::string&, const ImageSettings&) {
            encode();
            return MediaCompressor::CompressionResult<std::int64_t>(100);
        };
        engine.compressImage = [&](const std::string& source, const ImageSettings&) {
            encode();
            return MediaCompressor::CompressionResult<CompressedCopy>(
                CompressedCopy { source + ".heic", {} });
        };
        CompressModel model(engine, nullptr);
        std::vector<std::string> photos;
        // Two more than the limit, so that a full lane leaves photos waiting.
        for (int index = 0; index < limit + 2; ++index)
            photos.push_back(*m_work / ("photo" + std::to_string(index) + ".jpg"));
        const auto lanesFull = [&] {
            const std::lock_guard lock(mutex);
            return model.count() == limit + 2 && running >= limit;
        };
        const auto release = [&](bool open) {
            {
                const std::lock_guard lock(mutex);
                released = open;
            }
            changed.notify_all();
        };

        model.add(photos);
        QTRY_VERIFY_WITH_TIMEOUT(lanesFull(), generousMs);
        release(true);
        QTRY_VERIFY_WITH_TIMEOUT(isSettled(model), generousMs);
        // Closes the gate for the second round. All estimates must have settled first, or a late
        // one would be held along with the copies.
        release(false);
        model.compressAll();
        QTRY_VERIFY_WITH_TIMEOUT(lanesFull(), generousMs);
        release(true);
        QTRY_VERIFY_WITH_TIMEOUT(isSettled(model), generousMs);
        // Equality covers both sides: the lane did fill up to the limit, and neither the estimates
        // nor the copies went beyond it.
        QCOMPARE(mostAtOnce, limit);
        QCOMPARE(caseOf(model, photos.back()), State::Case::done);
    }

    void savingsCountOnlySmallerCopies()
    {
        CompressModel::Engine engine;
        // Gives each file a known result by its name: small.jpg shrinks by 100 bytes, large.jpg
        // grows by 20 and none.jpg gets no estimate.
        engine.estimatedImageSize = [](const std::string& source, const ImageSettings&) {
            const auto size = static_cast<std::int64_t>(ItemInspector::stats(source)->allocatedSize);
            if (source.ends_with("none.jpg"))
                return MediaCompressor::CompressionResult<std::int64_t>(
                    failure(CompressionError { CompressionError::Code::unreadable }));
            return MediaCompressor::CompressionResult<std::int64_t>(
                source.ends_with("small.jpg") ? size - 100 : size + 20);
        };
        CompressModel model(engine, nullptr);
        const std::string small = stage(m_photo, "small.jpg");
        const std::string large = stage(m_photo, "large.jpg");
        const std::string none = stage(m_photo, "none.jpg");
        QVERIFY(addAndSettle(model, { small, large, none }));
        QCOMPARE(model.items()[2].estimate, std::nullopt);
        // The larger copy counts as 0 and not as -20, which would give 80, and the file without an
        // estimate adds nothing.
        QCOMPARE(model.savings(), 100u);

        CompressModel empty;
        QCOMPARE(empty.savings(), 0u);
        QCOMPARE(empty.originalTotal(), 0u);
    }

    // Other tests compare whole states with QCOMPARE, which means something only if equality looks
    // at the progress, output, size and message as well as the case.
    void statesCompareByCaseAndPayload()
    {
        QCOMPARE(State::compressing(0.5), State::compressing(0.5));
        QVERIFY(State::done("/a (compressed).mov", 1) != State::done("/a (compressed).mov", 2));
        QVERIFY(State::failed("x") != State::failed("y"));
        QCOMPARE(State::ready(), State::ready());
        QVERIFY(State::ready() != State::estimating());
    }
};

// Sets up a QCoreApplication, which gives the waits their event loop without needing a display.
// The .moc file is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(CompressModelTests)
#include "CompressModelTests.moc"
