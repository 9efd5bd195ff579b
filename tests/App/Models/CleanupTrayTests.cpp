/*
 * Checks the list of staged items: which paths it keeps, what it announces, and how it is saved
 * and loaded again. Changes go through add() and the unstage calls, which update the items and an
 * index from path to row; a save follows after a short delay, or at once through flush(). load()
 * reads the file in the background and ends with the `loaded` signal, so the tests wait in the
 * event loop for it. Several tests delete or inspect the file between steps, and flush() must come
 * before that, or a pending save could still write it.
 */
#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "App/Models/CleanupTray.hpp"
#include "Persistence/CompressedJSON.hpp"
#include "Persistence/Lzfse.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

namespace {

constexpr int generousMs = 30000;

// The path need not exist for add(), so many tests use made-up ones such as "/t/a". Loading drops
// places that are gone, so tests that load items make real files.
StagedItem staged(std::string path, std::uint64_t size = 0,
    ReclaimCategory category = ReclaimCategory::userSelected, std::string source = "Map")
{
    StagedItem item;
    item.path = std::move(path);
    item.category = category;
    item.stats.allocatedSize = size;
    item.stats.fileCount = 1;
    item.source = std::move(source);
    return item;
}

std::vector<std::string> pathsOf(const std::vector<StagedItem>& items)
{
    std::vector<std::string> paths;
    for (const StagedItem& item : items)
        paths.push_back(item.path);
    return paths;
}

std::vector<StagedItem> stagedAt(const std::vector<std::string>& paths)
{
    std::vector<StagedItem> items;
    for (const std::string& path : paths)
        items.push_back(staged(path));
    return items;
}

// Fills the tray from its file and waits until it is filled.
[[nodiscard]] bool loadAndWait(CleanupTray& tray)
{
    // The spy is made before load() so that the signal can't be missed. The result is false when
    // nothing came within the time limit.
    QSignalSpy loaded(&tray, &CleanupTray::loaded);
    tray.load();
    return loaded.wait(generousMs);
}

// The index must hold exactly the items' paths, each at its position.
bool indexMatches(const CleanupTray& tray)
{
    // Equal sizes together with each path found at its own row leave no room for a leftover entry.
    // A path listed twice fails as well, since the index can hold only one row for it.
    if (tray.index().size() != tray.items().size())
        return false;
    for (std::size_t row = 0; row < tray.items().size(); ++row) {
        const auto found = tray.index().find(tray.items()[row].path);
        if (found == tray.index().end() || found->second != static_cast<int>(row))
            return false;
    }
    return true;
}

// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::string& folder)
{
    // Directories are read in no particular order, hence the sorting before lists are compared.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The files of `folder` that a damaged tray file was kept aside as.
std::vector<std::string> setAsideIn(const std::string& folder)
{
    std::vector<std::string> paths;
    for (const std::string& name : namesIn(folder)) {
        // The tray file itself has no such ending, so it isn't counted among the copies.
        if (name.starts_with("tray.json.lzfse.damaged-"))
            paths.push_back(folder + "/" + name);
    }
    return paths;
}

// Lets a read that waits on the pipe at `path` go: a writer opens and closes it.
void releasePipe(const std::string& path)
{
    // O_NONBLOCK keeps this from waiting in its turn: without a reader the open fails at once,
    // which means there is nothing to release. With a reader blocked in its open, this open lets
    // it go on, and the close then gives it the end of the file.
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0)
        ::close(writer);
}

bool exists(const std::string& path)
{
    // lstat() looks at the entry itself, so a link whose target is missing still exists here.
    struct stat status { };
    return ::lstat(path.c_str(), &status) == 0;
}

double modificationTime(const std::string& path)
{
    struct stat status { };
    // The 0 for a missing file lies long before any time taken in a test, so a comparison with it
    // fails rather than passing by chance.
    if (::stat(path.c_str(), &status) != 0)
        return 0;
    return static_cast<double>(status.st_mtim.tv_sec) + static_cast<double>(status.st_mtim.tv_nsec) / 1e9;
}

// Reads the clock that file times are based on, so the result can be compared with
// modificationTime(). QElapsedTimer offers no such time of day.
double wallClockNow()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

using PathList = std::vector<std::string>;

} // namespace

// Lets the test table carry lists of paths in its columns. The macro specializes a Qt template and
// so has to stand outside any namespace.
Q_DECLARE_METATYPE(PathList)

class CleanupTrayTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this first and then runs the slot of the same name once for each row: `before`
    // is staged, `incoming` is added in one call, and `after` is the expected order.
    void addingKeepsOnePlaceOnce_data()
    {
        QTest::addColumn<PathList>("before");
        QTest::addColumn<PathList>("incoming");
        QTest::addColumn<PathList>("after");
        QTest::newRow("nothing") << PathList { "/t/a" } << PathList {} << PathList { "/t/a" };
        QTest::newRow("already staged")
            << PathList { "/t/a", "/t/b" } << PathList { "/t/b" } << PathList { "/t/a", "/t/b" };
        QTest::newRow("inside a staged folder")
            << PathList { "/t/b" } << PathList { "/t/b/x" } << PathList { "/t/b" };
        QTest::newRow("twice in one call")
            << PathList {} << PathList { "/t/a", "/t/a" } << PathList { "/t/a" };
        // "/t/bc" begins with "/t/b" but is not inside it, so containment has to be decided at a
        // slash.
        QTest::newRow("a sibling sharing the name's start")
            << PathList { "/t/b" } << PathList { "/t/bc" } << PathList { "/t/b", "/t/bc" };
        // Both "x" and "y" go although "/t/c" stands between them, and the folder is added at the
        // end rather than in the place of the first one removed.
        QTest::newRow("a folder replaces what is inside it")
            << PathList { "/t/a/x", "/t/c", "/t/a/y" } << PathList { "/t/a" } << PathList { "/t/c", "/t/a" };
        QTest::newRow("folder then child in one call")
            << PathList {} << PathList { "/t/a", "/t/a/x" } << PathList { "/t/a" };
        QTest::newRow("child then folder in one call")
            << PathList {} << PathList { "/t/a/x", "/t/a" } << PathList { "/t/a" };
        // The root already ends in a slash: a prefix made by adding one would be "//", which
        // matches neither "/t/a" nor "/u".
        QTest::newRow("everything lies inside /")
            << PathList { "/t/a", "/u" } << PathList { "/" } << PathList { "/" };
    }

    void addingKeepsOnePlaceOnce()
    {
        QFETCH(PathList, before);
        QFETCH(PathList, incoming);
        QFETCH(PathList, after);
        test::TemporaryFolder folder;
        const std::string file = folder / "tray.json.lzfse";
        CleanupTray tray(file);
        // This mode turns a broken model rule, such as a wrong row count after a removal, into a
        // failure of the test.
        QAbstractItemModelTester tester(&tray, QAbstractItemModelTester::FailureReportingMode::QtTest);
        tray.add(stagedAt(before));
        tray.flush();
        // The first add() has been written by now, so a file found later can only come from the
        // second one. Removing is no error in the rows that start empty and have written nothing.
        std::filesystem::remove(file);

        // Made after the setup, so that only the second add() is counted.
        QSignalSpy items(&tray, &CleanupTray::itemsChanged);
        std::vector<StagedItem> incomingItems = stagedAt(incoming);
        // Marks the newcomers, as the items from the setup come from "Map". The last item can then
        // be shown to be one that was just added.
        for (StagedItem& item : incomingItems)
            item.source = "Find";
        tray.add(incomingItems);
        tray.flush();

        QCOMPARE(pathsOf(tray.items()), after);
        QVERIFY(indexMatches(tray));
        const bool changed = after != before;
        // One signal for the whole call, however many rows it removes and adds, and none when the
        // tray ends up as it was; in that case nothing is saved either.
        QCOMPARE(items.count(), changed ? 1 : 0);
        QCOMPARE(exists(file), changed);
        if (changed)
            QCOMPARE(tray.items().back().source, "Find");
    }

    void unstagingRemovesExactlyThePathsGiven()
    {
        test::TemporaryFolder folder;
        const std::string file = folder / "tray.json.lzfse";
        CleanupTray tray(file);
        QAbstractItemModelTester tester(&tray, QAbstractItemModelTester::FailureReportingMode::QtTest);
        tray.add(stagedAt({ "/t/a", "/t/b", "/t/c", "/t/d" }));
        tray.flush();
        std::filesystem::remove(file);

        // An empty request is no change and must not start a save.
        tray.unstage({});
        tray.flush();
        QVERIFY(!exists(file));

        // "/t/b/inside" lies in a staged folder but isn't staged itself, so "/t/b" stays. Unlike
        // adding, unstaging goes by equal paths, not by containment.
        tray.unstage({ "/t/c", "/t/a", "/t/b/inside", "/elsewhere" });
        QCOMPARE(pathsOf(tray.items()), (PathList { "/t/b", "/t/d" }));
        QVERIFY(indexMatches(tray));
        QVERIFY(!tray.isStaged(QByteArray("/t/a")));
        QVERIFY(tray.isStaged(QByteArray("/t/d")));

        tray.unstageAll();
        tray.flush();
        QCOMPARE(tray.count(), 0);
        QVERIFY(tray.index().empty());
        // An emptied tray is written as an empty list. If the save were left out, the next start
        // would bring the old items back.
        const auto written = CompressedJSON::readJSON(file);
        QVERIFY(written.has_value());
        QVERIFY(*written == JSON::array());
    }

    // Whoever is told of a change (the map asks isStaged() inside itemsChanged) must see the tray as it
    // now is: every signal comes with the index whole, and itemsChanged and indexChanged once per change.
    void everyChangeIsAnnouncedWithTheIndexWhole()
    {
        test::TemporaryFolder folder;
        test::writeFile(folder / "kept", "k");
        CleanupTray tray(folder / "tray.json.lzfse");
        QStringList seen;
        // `name` is a parameter and is captured by value, since the connection outlives this call;
        // `seen` and `tray` belong to the test and are captured by reference.
        const auto watch = [&](auto signal, const char* name) {
            QObject::connect(&tray, signal, &tray, [&, name] {
                seen.append(QString::fromLatin1(name) + (indexMatches(tray) ? "" : " (stale index)"));
            });
        };
        watch(&CleanupTray::rowsInserted, "rows inserted");
        watch(&CleanupTray::rowsRemoved, "rows removed");
        watch(&CleanupTray::modelReset, "reset");
        watch(&CleanupTray::itemsChanged, "items");
        watch(&CleanupTray::indexChanged, "index");
        // Clears the list after comparing, so each call covers just the changes since the one
        // before.
        const auto expect = [&](const QStringList& signals) {
            QCOMPARE(seen, signals);
            seen.clear();
        };

        tray.add({ staged("/t/a/x"), staged("/t/b"), staged("/t/a/y") });
        expect({ "rows inserted", "rows inserted", "rows inserted", "index", "items" });
        QVERIFY(tray.isStaged(QByteArray("/t/a/y")));
        // A folder takes the place of what is inside it.
        tray.add({ staged("/t/a") });
        // Two separate removals, because "/t/a/x" and "/t/a/y" are rows 0 and 2 with "/t/b"
        // between them.
        expect({ "rows removed", "rows removed", "rows inserted", "index", "items" });
        tray.unstage({ "/t/b" });
        expect({ "rows removed", "index", "items" });
        QVERIFY(!tray.isStaged(QByteArray("/t/b")));
        tray.unstage({ "/elsewhere" });
        expect({});
        tray.unstageAll();
        // Emptying the tray is announced as a reset instead of one removal per row.
        expect({ "reset", "index", "items" });

        // A file that exists, because the restarted tray drops the places it can't find. The flush
        // puts it on disk before the second tray reads.
        tray.add({ staged(folder / "kept") });
        tray.flush();
        CleanupTray restarted(folder / "tray.json.lzfse");
        bool stagedWhenTold = false;
        QObject::connect(&restarted, &CleanupTray::itemsChanged, &restarted,
            [&] { stagedWhenTold = restarted.isStaged(QByteArray::fromStdString(folder / "kept")); });
        QVERIFY(loadAndWait(restarted));
        QVERIFY(stagedWhenTold);
    }

    void aBurstOfChangesIsWrittenOnceAfterTheLast()
    {
        // Five changes about 0.1 s apart, each within 0.4 s of the one before: nothing is written until
        // 0.4 s after the last. A clock started before each change tells whether a save could be due when
        // the file is looked at; a machine so loaded that 0.35 s passed between two changes broke the
        // burst, and the burst starts again.
        constexpr int attempts = 5;
        // Each attempt has its own folder and tray, so a broken burst leaves nothing behind for
        // the next.
        for (int attempt = 0; attempt < attempts; ++attempt) {
            test::TemporaryFolder folder;
            const std::string file = folder / "tray.json.lzfse";
            CleanupTray tray(file);
            QElapsedTimer sinceLastChange;
            double lastChange = 0;
            bool burstKept = true;
            for (int change = 0; change < 5 && burstKept; ++change) {
                if (change > 0)
                    QTest::qWait(100);
                // The file is looked at before the clock is read. If less than 0.35 s show
                // afterwards, the look itself was earlier still, and no save could be due; the
                // other way round, a pause between the two would look like an early save.
                const bool written = exists(file);
                // The first change has none before it, and the timer hasn't been started yet.
                burstKept = change == 0 || sinceLastChange.elapsed() < 350;
                if (!burstKept)
                    break;
                QVERIFY(!written);
                // Started before add(), so it can only overstate the age of the change, never
                // understate it.
                sinceLastChange.start();
                tray.add({ staged(folder / ("item" + std::to_string(change))) });
                lastChange = wallClockNow();
            }
            if (!burstKept)
                continue;
            // Waits without flushing, since flush() would write at once and hide whether the delay
            // ends by itself.
            QTRY_VERIFY_WITH_TIMEOUT(exists(file), generousMs);
            tray.flush();
            // The save's delay starts inside add(), slightly before `lastChange` is read, and file
            // times can be coarser than the clock, so the limit is 0.39 s instead of the full 0.4
            // s.
            QVERIFY(modificationTime(file) - lastChange >= 0.39);
            const auto written = CompressedJSON::read<std::vector<StagedItem>>(file);
            QVERIFY(written.has_value());
            QCOMPARE(*written, tray.items());
            QCOMPARE(written->size(), 5u);
            return;
        }
        // Skipped, not failed: five broken bursts tell something about the machine, not about the
        // tray.
        QSKIP("the machine was too loaded to make five changes within 0.35 s of each other");
    }

    void theFileKeepsItsKeysAndSurvivesARestart()
    {
        test::TemporaryFolder folder;
        // The "data" folder is not made here, so the save has to create it.
        const std::string file = folder / "data/tray.json.lzfse";
        test::makeFolder(folder / "cache");
        // The byte 0xff is not valid UTF-8. File names on Linux may hold such bytes, and the path
        // has to come back from JSON unchanged.
        test::writeFile(folder / "report\xff.log", "log");
        StagedItem cache = staged(folder / "cache", 8192, ReclaimCategory::caches, "Suggestions");
        cache.stats.isDirectory = true;
        // Far above 2^53, about 9.0e15, so a detour through a double would lose the last digits
        // and the comparison below would fail.
        cache.stats.modifiedNS = 1'700'000'000'123'456'789;
        cache.note = "Rebuilt when needed";
        const StagedItem log = staged(folder / "report\xff.log", 4096, ReclaimCategory::logs);
        {
            CleanupTray tray(file);
            tray.add({ cache, log });
            tray.flush();
        }

        const auto written = CompressedJSON::readJSON(file);
        QVERIFY(written.has_value());
        QVERIFY(written->is_array());
        QCOMPARE(written->size(), 2u);
        const JSON& first = (*written)[0];
        QCOMPARE(first.at("path").get<std::string>(), cache.path);
        QCOMPARE(first.at("category").get<std::string>(), "caches");
        QCOMPARE(first.at("source").get<std::string>(), "Suggestions");
        QCOMPARE(first.at("note").get<std::string>(), "Rebuilt when needed");
        const JSON& stats = first.at("stats");
        for (const char* key : { "isDirectory", "allocatedSize", "logicalSize", "fileCount", "directoryCount",
                 "modifiedNS", "newestModifiedNS" })
            QVERIFY2(stats.contains(key), key);
        QVERIFY(!stats.contains("addedNS"));
        QCOMPARE(stats.at("modifiedNS").get<std::int64_t>(), cache.stats.modifiedNS);
        // An item without a note leaves the key out instead of writing a null.
        QVERIFY(!(*written)[1].contains("note"));

        CleanupTray restarted(file);
        QVERIFY(loadAndWait(restarted));
        QCOMPARE(restarted.items(), (std::vector<StagedItem> { cache, log }));
        QVERIFY(indexMatches(restarted));
    }

    void loadingKeepsTheFirstEntryOfEachPlaceThatStillExists()
    {
        test::TemporaryFolder folder;
        const std::string file = folder / "tray.json.lzfse";
        test::writeFile(folder / "kept", "k");
        // The link is there although its target isn't. The link is what was staged, so it counts
        // as still existing.
        test::makeSymlink(folder / "nowhere", folder / "dangling");
        test::makeFolder(folder / "dir/inner");
        // Written by hand, because add() would not let the tray hold one place twice or a folder
        // together with what is inside it.
        JSON entries = JSON::array();
        for (const StagedItem& item :
            { staged(folder / "kept", 1), staged(folder / "kept", 2), staged(folder / "deleted"),
                staged(folder / "dangling"), staged(folder / "dir"), staged(folder / "dir/inner") })
            entries.push_back(item);
        QVERIFY(CompressedJSON::writeJSON(entries, file).has_value());

        CleanupTray tray(file);
        QVERIFY(loadAndWait(tray));
        // Six entries become four: the second "kept" and the "deleted" one go. "dir/inner" stays
        // next to "dir", as loading doesn't fold children into their folder the way add() does.
        QCOMPARE(pathsOf(tray.items()),
            (PathList { folder / "kept", folder / "dangling", folder / "dir", folder / "dir/inner" }));
        // Size 1 marks the first of the two entries for "kept"; the second has 2.
        QCOMPARE(tray.items()[0].stats.allocatedSize, 1u);
        QVERIFY(indexMatches(tray));
        // Already staged, both by itself and through "dir", so the count doesn't move.
        tray.add({ staged(folder / "dir/inner") });
        QCOMPARE(tray.count(), 4);

        // Loading saves nothing: the file still holds what was dropped.
        tray.flush();
        QCOMPARE(CompressedJSON::readJSON(file)->size(), 6u);
    }

    // The file is read off the main thread; what is staged meanwhile comes after what was loaded, and
    // nothing written in between takes the place of the file's items, also when the program quits first.
    void stagingWhileLoadingKeepsTheFilesItems()
    {
        test::TemporaryFolder folder;
        const std::string file = folder / "tray.json.lzfse";
        for (const char* name : { "old", "new" })
            test::writeFile(folder / name, name);
        for (const bool quitsFirst : { false, true }) {
            {
                CleanupTray earlier(file);
                // Never flushed: leaving the scope has to write the change, or there would be no
                // "old" for the next tray to load. This tray doesn't load, so on the second pass
                // it replaces what the first pass left in the file.
                earlier.add({ staged(folder / "old") });
            }
            CleanupTray tray(file);
            QSignalSpy loaded(&tray, &CleanupTray::loaded);
            tray.load();
            // Still empty, because what was read is only taken in by the event loop or by flush().
            QCOMPARE(tray.count(), 0);
            tray.add({ staged(folder / "new") });
            if (quitsFirst) {
                // The test runs no event loop in this branch, so flush() itself has to bring the
                // load to its end before writing. The single `loaded` signal and the final order
                // below show that it does.
                tray.flush();
            } else {
                QVERIFY(loaded.wait(generousMs));
                QCOMPARE(pathsOf(tray.items()), (PathList { folder / "old", folder / "new" }));
                QVERIFY(indexMatches(tray));
                tray.flush();
            }
            QCOMPARE(loaded.count(), 1);
            QCOMPARE(pathsOf(*CompressedJSON::read<std::vector<StagedItem>>(file)),
                (PathList { folder / "old", folder / "new" }));
        }
    }

    void aDamagedEntryIsDroppedAndTheRestKept()
    {
        test::TemporaryFolder folder;
        const std::string file = folder / "tray.json.lzfse";
        test::writeFile(folder / "one", "1");
        test::writeFile(folder / "two", "2");
        JSON badCategory = staged(folder / "two");
        badCategory["category"] = "bigFiles";
        JSON noStats = staged(folder / "two");
        noStats.erase("stats");
        JSON wrongType = staged(folder / "two");
        // The size is unsigned, so a negative number is the wrong type for it.
        wrongType["stats"]["allocatedSize"] = -5;
        // The damaged entries stand before a whole one for the same place "two": dropping them
        // must not use up that place. The 17 isn't even an object.
        const JSON entries = JSON::array({ JSON(staged(folder / "one")), badCategory, noStats, wrongType, 17,
            JSON(staged(folder / "two")) });
        QVERIFY(CompressedJSON::writeJSON(entries, file).has_value());

        CleanupTray tray(file);
        QVERIFY(loadAndWait(tray));
        QCOMPARE(pathsOf(tray.items()), (PathList { folder / "one", folder / "two" }));
    }

    // A file that cannot be read (damaged, or nested so deep that a copy of it would overflow the stack)
    // leaves the tray empty and is kept aside at once, whole, an empty tray taking its place: the notice
    // tells where it went, and the next start finds nothing to tell.
    void aFileThatCannotBeReadIsSetAsideAtOnceAndToldOnce()
    {
        // The second case is balanced and properly compressed, so only its depth makes it
        // unreadable, not its syntax.
        const std::vector<std::pair<const char*, std::string>> damaged {
            { "not compressed", "not a tray" },
            { "nested a million deep",
                Lzfse::encode(std::string(1'000'000, '[') + std::string(1'000'000, ']')) },
        };
        for (const auto& [name, bytes] : damaged) {
            test::TemporaryFolder folder;
            const std::string file = folder / "tray.json.lzfse";
            test::writeFile(file, bytes);
            {
                CleanupTray tray(file);
                QVERIFY2(loadAndWait(tray), name);
                QCOMPARE(tray.count(), 0);
                // The copy is already there when `loaded` arrives, without a flush or a later
                // change to bring it about.
                const std::vector<std::string> aside = setAsideIn(folder.path());
                QCOMPARE(aside.size(), 1u);
                QVERIFY(test::readFile(aside[0]) == bytes);
                QCOMPARE(CompressedJSON::read<std::vector<StagedItem>>(file)->size(), 0u);
                const std::optional<StoreNotices::Notice> notice = tray.notice();
                QVERIFY2(notice, name);
                QCOMPARE(notice->title, std::string("The staged items couldn't be read"));
                QCOMPARE(notice->message,
                    "The list of staged items couldn't be read, so the Cleanup tray starts empty. The file "
                    "as it was "
                    "is in \u201C"
                        + aside[0] + "\u201D.");

                // The empty file in its place is used like any other from here on. The list of
                // copies stays the same, so saving neither touches the first copy nor makes
                // another.
                tray.add({ staged("/t/a") });
                tray.flush();
                QCOMPARE(CompressedJSON::read<std::vector<StagedItem>>(file)->size(), 1u);
                QCOMPARE(setAsideIn(folder.path()), aside);
            }
            CleanupTray again(file);
            QVERIFY(loadAndWait(again));
            QCOMPARE(again.notice(), std::nullopt);
        }
    }

    // A pipe in the file's place is neither waited on, set aside nor written over: the tray starts empty
    // and says once that it cannot keep its items; the saves that fail for it say nothing more.
    void aFileThatIsNoRegularFileIsLeftAloneAndToldOnce()
    {
        test::TemporaryFolder folder;
        const std::string file = folder / "tray.json.lzfse";
        QCOMPARE(::mkfifo(file.c_str(), 0600), 0);
        CleanupTray tray(file);
        int failures = 0;
        connect(&tray, &CleanupTray::saveFailed, &tray, [&] { ++failures; });
        // The check isn't a plain QVERIFY, because a reader blocked on the pipe has to be released
        // before the test returns, or the tray could not be taken down.
        if (!loadAndWait(tray)) {
            releasePipe(file);
            QFAIL("the load waited on the pipe");
        }
        const std::optional<StoreNotices::Notice> notice = tray.notice();
        QVERIFY(notice);
        QCOMPARE(notice->title, std::string("The staged items can't be saved"));
        QVERIFY(notice->message.starts_with("\u201C" + file + "\u201D isn't a regular file"));

        tray.add({ staged("/t/a") });
        tray.flush();
        // Delivers what the failed save may have posted. Without it the count of 0 would prove
        // nothing.
        QCoreApplication::processEvents();
        QCOMPARE(failures, 0);
        QCOMPARE(tray.count(), 1);
        struct stat status { };
        QCOMPARE(::lstat(file.c_str(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
        // The pipe is the one entry in the folder, so no copy and no half-written file was left
        // beside it.
        QCOMPARE(namesIn(folder.path()), std::vector<std::string> { "tray.json.lzfse" });
    }

    // A save that fails is told, as a failed history write is, once for a run of failures: the items stay
    // staged, a later save that succeeds writes them all, and the next failure is told again.
    void aSaveThatFailsIsToldOnceUntilASaveSucceeds()
    {
        test::TemporaryFolder folder;
        // A folder of its own below the temporary one, so that the test can take it away and put
        // something else there.
        const std::string data = folder / "data";
        test::makeFolder(data);
        const std::string file = data + "/tray.json.lzfse";
        CleanupTray tray(file);
        // `loaded` also comes when there is no file yet; a first start is not an error.
        QVERIFY(loadAndWait(tray));
        std::vector<Error> told;
        connect(&tray, &CleanupTray::saveFailed, &tray, [&](const Error& error) { told.push_back(error); });
        // Each save's outcome is posted from the writer before flush() returns.
        const auto stageAndSave = [&](const std::string& path) {
            tray.add({ staged(path) });
            tray.flush();
            QCoreApplication::processEvents();
        };
        // With a regular file where the folder should be, opening anything below it fails with
        // ENOTDIR. Unlike removed permissions, this also stops a test run as root.
        const auto breakTheFolder = [&] {
            test::removeTree(data);
            test::writeFile(data, "a file where the data folder was");
        };

        breakTheFolder();
        stageAndSave("/t/a");
        QCOMPARE(told.size(), 1u);
        QCOMPARE(told[0].systemErrno, ENOTDIR);
        stageAndSave("/t/b");
        QCOMPARE(told.size(), 1u);

        test::removeTree(data);
        test::makeFolder(data);
        // The save that succeeds writes the whole list, including "/t/a" and "/t/b" from the
        // failed ones, and makes the next failure count as new.
        stageAndSave("/t/c");
        QCOMPARE(told.size(), 1u);
        QCOMPARE(pathsOf(*CompressedJSON::read<std::vector<StagedItem>>(file)),
            (PathList { "/t/a", "/t/b", "/t/c" }));

        breakTheFolder();
        stageAndSave("/t/d");
        QCOMPARE(told.size(), 2u);
    }

    void sectionsFollowTheCategoriesAndSizes()
    {
        test::TemporaryFolder folder;
        CleanupTray tray(folder / "tray.json.lzfse");
        QVERIFY(tray.sections().empty());
        QCOMPARE(tray.totalBytes(), 0u);

        tray.add({ staged("/t/mine", 10), staged("/t/log", 5, ReclaimCategory::logs),
            staged("/t/small", 1, ReclaimCategory::caches), staged("/t/big", 50, ReclaimCategory::caches),
            staged("/t/same", 1, ReclaimCategory::caches) });
        const auto sections = tray.sections();
        QCOMPARE(sections.size(), 3u);
        // Caches come first although a userSelected item was staged before them, so the sections
        // follow the order of the categories. Inside a section the largest comes first, and
        // "small" precedes "same" because equal sizes keep the order of staging.
        QCOMPARE(sections[0].category, ReclaimCategory::caches);
        QCOMPARE(pathsOf(sections[0].items), (PathList { "/t/big", "/t/small", "/t/same" }));
        QCOMPARE(sections[1].category, ReclaimCategory::logs);
        QCOMPARE(sections[2].category, ReclaimCategory::userSelected);
        // 10 + 5 + 1 + 50 + 1.
        QCOMPARE(tray.totalBytes(), 67u);
        QCOMPARE(tray.property("sections").toList().size(), 3);

        // The names of one file count once, and a name whose file keeps one outside the tray not at all.
        StagedItem name = staged("/t/a", 100);
        // Two names of one file: same device and inode, and a link count of 2. With both staged,
        // deleting them frees the 100 bytes, once.
        name.stats.links = ItemStats::Links { .device = 1, .inode = 9, .count = 2 };
        StagedItem otherName = name;
        otherName.path = "/t/b";
        StagedItem halfStaged = staged("/t/c", 30);
        // Also has two names, but just one is staged, so removing it would free nothing.
        halfStaged.stats.links = ItemStats::Links { .device = 1, .inode = 10, .count = 2 };
        tray.add({ name, otherName, halfStaged });
        // 67 + 100 for the pair + 0 for the half-staged file. A plain sum would give 67 + 100 +
        // 100 + 30 = 297.
        QCOMPARE(tray.totalBytes(), 167u);
    }
};

QTEST_GUILESS_MAIN(CleanupTrayTests)
#include "CleanupTrayTests.moc"
