/*
 * Drives the activity model against real files in temporary home folders and checks what it shows,
 * what it reports and what reaches the disk. Cleanups come from the real Trash service where files
 * have to move and come back, and from hand-made records where only the history matters. The model
 * changes its lists at once, while loads, counts, writes and put backs finish later, so a test
 * starts an operation and then runs the event loop until a callback, a signal or a value arrives.
 * Some tests end the model in an inner scope and read the history afterwards, to compare what was
 * stored with what was shown.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "App/Models/ActivityModel.hpp"
#include "Persistence/ActivityLog.hpp"
#include "Persistence/CleanupJournal.hpp"
#include "Persistence/CompressedJSON.hpp"
#include "Persistence/Lzfse.hpp"
#include "SafetyGuard/OpenFilesSnapshot.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "TrashService/TrashService.hpp"
#include "support/BusyPool.hpp"
#include "support/TemporaryFolder.hpp"
#include "support/TreeFixture.hpp"

using namespace spacehound;

namespace {

// Upper limit for one wait, in milliseconds. The waits end as soon as their condition holds, so a
// high limit costs time only when a test is failing.
constexpr int generousMs = 30000;
constexpr std::uint64_t megabyte = 1'000'000;

// Looks at the entry itself and does not follow a symbolic link, so a link to nothing still exists
// here. Whatever makes lstat fail, a missing parent folder included, reads as false.
bool exists(const std::string& path)
{
    // The word struct is needed, because the function of the same name hides the type.
    struct stat status { };
    return ::lstat(path.c_str(), &status) == 0;
}

// A home folder with a Trash, files to clean up in it, and the services that move them.
class CleanupHome {
public:
    [[nodiscard]] const std::string& home() const { return m_home.home(); }
    [[nodiscard]] std::string dataFolder() const { return m_home.dataDirectory(); }

    // Makes the parent folder first, since the file cannot be created without it. The text holds
    // the relative path, so files made under different names differ in content: "a.txt" holds
    // "contents of a.txt". Returns the absolute path, which is what a Trash request needs.
    std::string make(const std::string& relative)
    {
        const std::string path = home() + "/" + relative;
        test::makeFolder(Paths::parent(path));
        test::writeFile(path, "contents of " + relative);
        return path;
    }

    // Gives a new service at each call, so a put back cannot lean on something the service that
    // did the cleanup still has in memory. The snapshot of open files is an empty one, which keeps
    // programs running on the test machine from changing the outcome.
    [[nodiscard]] std::shared_ptr<TrashService> service() const
    {
        return std::make_shared<TrashService>(
            SafetyGuard(home(), "/nonexistent/Spacehound.app"), [] { return OpenFilesSnapshot::empty(); });
    }

    // Moves the files (made on the way) to the Trash as one cleanup.
    CleanupTransaction cleanUp(const std::vector<std::string>& relatives)
    {
        std::vector<TrashRequest> requests;
        for (const std::string& relative : relatives) {
            const std::string path = make(relative);
            // Unreadable stats become default ones instead of dropping the request, so there is
            // one request for each name and the count below can be compared with the names.
            requests.push_back(
                { path, ItemInspector::stats(path).value_or(ItemStats {}), ReclaimCategory::userSelected });
        }
        CleanupTransaction transaction = service()->trash(requests, "Find");
        // Tests pick items by their position in the list of names, so a cleanup that moved fewer
        // files would make them look at the wrong item or past the end. It stops the program
        // because QVERIFY leaves with a plain return, which a function with a result cannot use.
        if (transaction.items.size() != relatives.size())
            qFatal("the cleanup of the fixture did not move every file");
        return transaction;
    }

private:
    // Tests declare the home before the model that works in it, so the model is destroyed first.
    test::TemporaryHome m_home;
};

// Keeps the order of the items, which is the order in which put backs are expected to report their
// paths.
std::vector<std::string> originalPaths(const CleanupTransaction& transaction)
{
    std::vector<std::string> paths;
    for (const TrashedItem& item : transaction.items)
        paths.push_back(item.originalPath);
    return paths;
}

// A cleanup of two items still in the Trash, made by hand as the Trash service records one.
CleanupTransaction cleanupAt(double date, const std::string& source)
{
    CleanupTransaction transaction;
    // A random id keeps two cleanups with the same date and source apart, and makes a newly built
    // one unknown to a model that already holds others.
    transaction.id = UUID::random();
    transaction.date = Date { date };
    transaction.source = source;
    // The paths are made up and no file is created for them, so these cleanups suit tests of the
    // history and not tests that bring items back.
    for (const char* name : { "a", "b" }) {
        TrashedItem item;
        item.id = UUID::random();
        item.originalPath = std::string("/home/me/") + name;
        item.trashPath = std::string("/home/me/.local/share/Trash/files/") + name;
        item.allocatedSize = 4096;
        item.trashedAt = Date { date };
        transaction.items.push_back(item);
    }
    return transaction;
}

// Works on its own copy, so the caller's cleanup stays unmarked and two calls on it give copies
// that each miss the other's mark. The restore time is 60 seconds after the cleanup, 1060 for one
// at 1000, and it is what makes the item count as restored. The index must be below the number of
// items.
CleanupTransaction withItemRestored(CleanupTransaction transaction, std::size_t item)
{
    transaction.items[item].restoredPath = transaction.items[item].originalPath;
    transaction.items[item].restoredAt = transaction.date.addingSeconds(60);
    return transaction;
}

// Keeps the order, so comparing the ids checks the sorting of the cleanups as well as which ones
// are there.
std::vector<UUID> idsOf(const std::vector<CleanupTransaction>& transactions)
{
    std::vector<UUID> ids;
    for (const CleanupTransaction& transaction : transactions)
        ids.push_back(transaction.id);
    return ids;
}

// Puts the cleanup back and waits for the paths that came back.
std::vector<std::string> putBack(
    ActivityModel& model, const CleanupTransaction& transaction, const CleanupHome& home)
{
    // Stays empty until the answer comes, which keeps "no answer yet" apart from an answer with no
    // paths in it.
    std::optional<std::vector<std::string>> restored;
    model.putBack(transaction, home.service(),
        [&](ActivityModel::PutBackOutcome outcome) { restored = std::move(outcome.restoredPaths); });
    // The callback writes to a local variable of this function, so the function must not return
    // before the callback has run. On a timeout the program ends, and a late answer has no dead
    // variable to write to.
    if (!QTest::qWaitFor([&] { return restored.has_value(); }, generousMs))
        qFatal("a put back did not finish");
    return *restored;
}

// A tree of `root` holding one folder "grows" of `growsBytes`, scanned at `date`.
std::shared_ptr<const ScanTree> treeOf(const std::string& root, std::uint64_t growsBytes, double date)
{
    // The root's size has to be the sum of what lies in it: for 20 MB in "grows" and 5 MB in
    // "steady" that is 25 MB. "file" takes up the whole of "grows", so both change by the same
    // amount from one tree to the next, while "steady" stays equal.
    return test::makeTree(root, growsBytes + 5 * megabyte, 2,
        { test::folder(0, "grows", growsBytes, 1), test::file(1, "file", growsBytes),
            test::file(0, "steady", 5 * megabyte) },
        Date { date });
}

} // namespace

// Qt Test runs the private slots one by one, and a slot whose name ends in _data supplies the rows
// for the slot named before that ending. The tests build their own home folders, so none of them
// depends on the order or on what another left behind.
class ActivityModelTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Records two cleanups, looks at the list without waiting, and then loads the history with a
    // second model. The first model goes away right after the second record call, so its writes
    // must still reach the file that the load reads.
    void cleanupsAreShownAtOnceNewestFirstAndSurviveARestart()
    {
        test::TemporaryHome home;
        const CleanupTransaction older = cleanupAt(1000, "Find");
        const CleanupTransaction newer = cleanupAt(2000, "Suggestions");
        {
            ActivityModel model(home.dataDirectory());
            // Follows the row signals while cleanups are recorded and fails the test when they do
            // not fit the rows. Declared after the model, so it is gone before the list it
            // watches.
            QAbstractItemModelTester tester(model.transactionList());
            model.record(older);
            model.record(newer);
            // Shown before the history file is written.
            QCOMPARE(idsOf(model.transactions()), (std::vector<UUID> { newer.id, older.id }));
            QCOMPARE(model.transactionList()->rowCount(), 2);
        }

        ActivityModel reloaded(home.dataDirectory());
        std::optional<std::vector<CleanupTransaction>> loaded;
        reloaded.reload(
            [&](std::vector<CleanupTransaction> transactions) { loaded = std::move(transactions); });
        QTRY_VERIFY_WITH_TIMEOUT(loaded.has_value(), generousMs);
        // The cleanups were recorded oldest first and must come back newest first, equal in every
        // field and not just in their ids.
        QCOMPARE(*loaded, (std::vector<CleanupTransaction> { newer, older }));
        QCOMPARE(reloaded.transactions(), *loaded);
    }

    void aRealCleanupIsRecordedNewestFirstWithWhatCanComeBack()
    {
        CleanupHome home;
        const CleanupTransaction older = home.cleanUp({ "Downloads/old.zip" });
        const CleanupTransaction newer = home.cleanUp({ "Downloads/new.zip", "Desktop/note.txt" });
        ActivityModel model(home.dataFolder());
        model.record(older);
        model.record(newer);
        QCOMPARE(idsOf(model.transactions()), (std::vector<UUID> { newer.id, older.id }));
        // Recording only starts the count, so the first reading has to be waited for. The older
        // cleanup was recorded earlier, and its count is expected to be in by then without a wait
        // of its own.
        QTRY_COMPARE_WITH_TIMEOUT(model.restorableCount(newer), 2, generousMs);
        QCOMPARE(model.restorableCount(QString::fromStdString(newer.id.uuidString())), 2);
        QCOMPARE(model.restorableCount(older), 1);
        // A cleanup the model does not hold has nothing to bring back and counts as 0, not as an
        // error.
        QCOMPARE(model.restorableCount(CleanupTransaction {}), 0);
    }

    // Views ask for the count while they draw, so reading it touches no disk: it is counted off the main
    // thread when the cleanups change, and the views hear of each new count through trashRevision.
    void whatCanComeBackIsCountedOffTheMainThread()
    {
        CleanupHome home;
        const CleanupTransaction cleanup = home.cleanUp({ "a.txt", "b.txt" });
        ActivityModel model(home.dataFolder());
        QSignalSpy revision(&model, &ActivityModel::trashRevisionChanged);
        model.record(cleanup);
        // Not looked for yet: a view must not take the 0 for items gone from the Trash.
        QVERIFY(!model.isCounted(cleanup));
        QTRY_COMPARE_WITH_TIMEOUT(model.restorableCount(cleanup), 2, generousMs);
        QVERIFY(model.isCounted(cleanup));
        // One recorded cleanup raises the revision once, however many items it has. The 2 expected
        // further down is this one plus the recount after replace.
        QCOMPARE(revision.count(), 1);

        // Takes the file out of the Trash behind the model's back. The count read next is still 2,
        // which shows that reading it does not look at the disk; the recount after replace finds
        // the one file left.
        QCOMPARE(::unlink(cleanup.items[0].trashPath.c_str()), 0);
        QCOMPARE(model.restorableCount(cleanup), 2);
        model.replace(cleanup);
        QTRY_COMPARE_WITH_TIMEOUT(model.restorableCount(cleanup), 1, generousMs);
        QCOMPARE(revision.count(), 2);
        // Item by item, as a card's rows show them.
        QVERIFY(!model.isRestorable(cleanup, 0));
        QVERIFY(model.isRestorable(cleanup, 1));
        // The cleanup has items 0 and 1, so index 2 is past the end and must answer false instead
        // of reading beyond the list.
        QVERIFY(!model.isRestorable(cleanup, 2));

        // Emptied outside the program: seen at the next count a view asks for.
        QCOMPARE(::unlink(cleanup.items[1].trashPath.c_str()), 0);
        model.recountRestorable();
        QTRY_COMPARE_WITH_TIMEOUT(model.restorableCount(cleanup), 0, generousMs);
        QVERIFY(!model.isRestorable(cleanup, 1));
    }

    // Saves two copies of one cleanup that carry different restore marks, and checks that the
    // marks are merged in the model and in the history file, and that replacing a cleanup the
    // model does not show changes no row.
    void replacingNeverTakesAwayARestoreMarkAndAlwaysRaisesTheRevision()
    {
        test::TemporaryHome home;
        const CleanupTransaction cleanup = cleanupAt(1000, "Find");
        {
            ActivityModel model(home.dataDirectory());
            QSignalSpy revision(&model, &ActivityModel::trashRevisionChanged);
            model.record(cleanup);
            // Two put backs saved from the same stale copy, one item each.
            model.replace(withItemRestored(cleanup, 1));
            // This copy has no mark on item 1. Taken as it is, it would undo the replace before
            // it, so the model has to join its mark with the one already held.
            model.replace(withItemRestored(cleanup, 0));
            QVERIFY(model.transactions()[0].isFullyRestored());
            QTRY_VERIFY_WITH_TIMEOUT(revision.count() > 0, generousMs);

            // A cleanup that is not shown changes no row, and still makes the views ask the Trash again.
            const qsizetype before = revision.count();
            model.replace(cleanupAt(3000, "Map"));
            QCOMPARE(idsOf(model.transactions()), std::vector<UUID> { cleanup.id });
            QTRY_COMPARE_WITH_TIMEOUT(revision.count(), before + 1, generousMs);
        }
        // The history file has both marks too.
        ActivityLog log(home.dataDirectory());
        const std::vector<CleanupTransaction> stored = log.all();
        // Still one cleanup: replacing one that was not recorded, at date 3000, did not add it to
        // the history either.
        QCOMPARE(stored.size(), 1u);
        QVERIFY(stored[0].isFullyRestored());
    }

    // The load records the cleanups cut short that journals still hold, ahead of the history, and tells
    // what part of a damaged history it set aside.
    void theLoadRecordsCleanupsCutShortAndTellsWhatWasSetAside()
    {
        CleanupHome home;
        const CleanupTransaction earlier = home.cleanUp({ "earlier.txt" });
        JSON stored = std::vector<CleanupTransaction> { earlier, cleanupAt(1000, "Find") };
        // A size cannot be negative, so this one item cannot be read, while its cleanup and the
        // other item still can.
        stored[1]["items"][0]["allocatedSize"] = -1;
        test::makeFolder(home.dataFolder());
        test::writeFile(home.dataFolder() + "/activity.json.lzfse", *CompressedJSON::encodeJSON(stored));
        CleanupTransaction cutShort;
        {
            // The cleanup is written to the journal and not to the history, and the journal object
            // goes away with the scope. That leaves what a program stopped before recording would
            // leave, and the model below has to find it.
            auto journal = CleanupJournal::begin(home.dataFolder(), "Suggestions", Date::now());
            QVERIFY(journal);
            const std::string path = home.make("Downloads/cut-short.zip");
            cutShort = home.service()->trash(
                { { path, *ItemInspector::stats(path), ReclaimCategory::oldDownloads } }, "Suggestions", {},
                journal->get());
        }

        ActivityModel model(home.dataFolder());
        QSignalSpy recovered(&model, &ActivityModel::cleanupsRecovered);
        QSignalSpy setAside(&model, &ActivityModel::setAsideChanged);
        model.reload();
        // A spy's wait counts a signal that arrives after the wait has begun, so the load has to
        // report from the event loop and not from within reload.
        QVERIFY(recovered.wait(generousMs));
        // The two real cleanups carry the current time, with the one cut short made last. The
        // hand-made one is dated 1000 and comes at the end.
        QCOMPARE(idsOf(model.transactions()),
            (std::vector<UUID> { cutShort.id, earlier.id, stored[1]["id"].get<UUID>() }));
        QVERIFY(model.transactions()[0].cutShort);
        // Two items less the one with the negative size.
        QCOMPARE(model.transactions()[2].items.size(), 1u);
        QCOMPARE(model.recoveredCleanups().size(), 1u);
        QVERIFY(setAside.count() >= 1);
        QVERIFY(model.hasSetAside());
        QCOMPARE(model.setAsideCount(), 1);
        QVERIFY(exists(model.setAside()->path));
        // The message speaks of 2 cleanups although three are listed, because the one cut short
        // came from the journal and was not in the damaged history file.
        QCOMPARE(model.setAsideMessage(),
            "2 cleanups in the history were kept. One item of the kept cleanups couldn't be read. The "
            "history "
            "file as it was is in \u201C"
                + model.setAsidePathText() + "\u201D.");

        // Said once: the next load finds a whole history and no journal.
        ActivityModel next(home.dataFolder());
        bool loaded = false;
        next.reload([&](std::vector<CleanupTransaction>) { loaded = true; });
        QTRY_VERIFY_WITH_TIMEOUT(loaded, generousMs);
        // The history was written again with the recovered cleanup in it, so this load reads three
        // cleanups from the file alone.
        QCOMPARE(next.transactions().size(), 3u);
        QVERIFY(next.recoveredCleanups().empty());
        QVERIFY(!next.hasSetAside());
        QVERIFY(next.setAsideMessage().isEmpty());
    }

    // What the load says of a damaged history counts the cleanups it kept and those it could not read, and
    // says so when the rest of the file is lost: never that every cleanup was kept when none was.
    void aDamagedHistorySaysHowManyCleanupsWereKept()
    {
        std::vector<CleanupTransaction> three;
        for (int cleanup = 0; cleanup < 3; ++cleanup)
            three.push_back(cleanupAt(1000 + cleanup, "Find"));
        // Far more than the first blocks of the compressed file, so that a cut there ends inside it.
        for (int item = 0; item < 3000; ++item)
            three[0].items.push_back(three[0].items[item % 2]);
        const std::string whole = *CompressedJSON::encodeJSON(JSON(three));
        // The first cleanup compressed on its own. Half its length is used as the place to cut the
        // full file, so that the cut falls inside the first cleanup and no cleanup is complete
        // before it.
        const std::string firstAlone = *CompressedJSON::encodeJSON(JSON::array({ JSON(three[0]) }));
        const std::string text = dumpJSON(JSON(three));
        JSON badID = three;
        // Without a readable id the cleanup as a whole is lost, unlike a bad item, which costs the
        // cleanup that one item.
        badID[1]["id"] = "not an id";
        JSON badItem = three;
        badItem[2]["items"][0]["trashPath"] = 7;
        // Cuts the JSON text before compressing it, so the compressed file is whole and only the
        // text in it ends early. Taking off half the length of the third cleanup leaves the first
        // two complete.
        const auto cutInThird = [&] {
            const std::string third = dumpJSON(JSON(three[2]));
            return Lzfse::encode(text.substr(0, text.size() - third.size() / 2));
        };
        // The name tells in a failure which case it was. The counts are the first part of the
        // expected message; the place of the file set aside follows from the run and is added in
        // the loop.
        struct Case {
            const char* name;
            std::string bytes;
            std::string title;
            std::string counts;
        };
        // The counts follow from three cleanups. A bad id gives 2 kept and 1 lost. A cut in the
        // third gives 2 kept and no number for the rest, since what lay beyond the cut is unknown.
        // A bad item leaves 3 kept, because its cleanup still has the other item.
        const std::vector<Case> cases {
            { "cut inside the first cleanup", whole.substr(0, firstAlone.size() / 2),
                "The history couldn't be read", "None of the cleanups in the history could be read." },
            { "one cleanup unreadable", *CompressedJSON::encodeJSON(badID),
                "Part of the history couldn't be read",
                "2 cleanups in the history were kept and 1 couldn't be read." },
            { "cut inside the third cleanup", cutInThird(), "Part of the history couldn't be read",
                "2 cleanups in the history were kept. The rest of the history file couldn't be read." },
            { "one item unreadable", *CompressedJSON::encodeJSON(badItem),
                "Part of the history couldn't be read",
                "3 cleanups in the history were kept. One item of the kept cleanups couldn't be read." },
        };
        for (const Case& c : cases) {
            // A new home for each case, so a history file or a copy set aside in one case cannot
            // be found by the next.
            test::TemporaryHome home;
            test::makeFolder(home.dataDirectory());
            test::writeFile(home.dataDirectory() + "/activity.json.lzfse", c.bytes);
            ActivityModel model(home.dataDirectory());
            bool loaded = false;
            model.reload([&](std::vector<CleanupTransaction>) { loaded = true; });
            QTRY_VERIFY_WITH_TIMEOUT(loaded, generousMs);
            QVERIFY2(model.hasSetAside(), c.name);
            const std::vector<StoreNotices::Notice> notices = model.notices();
            QCOMPARE(notices.size(), 1u);
            QCOMPARE(notices[0].title, c.title);
            QCOMPARE(notices[0].message,
                c.counts + " The history file as it was is in \u201C" + model.setAside()->path + "\u201D.");
            QCOMPARE(model.setAsideMessage(), QString::fromStdString(notices[0].message));
        }
    }

    // A pipe in place of the history file, or of the snapshots' index, is read as an error at once, said,
    // and left where it is: no cleanup can be recorded there, and the model knows it before a cleanup
    // promises an undo from History.
    void aRecordFileThatIsNoRegularFileIsToldAndNothingWaits()
    {
        test::TemporaryHome home;
        const std::string history = home.dataDirectory() + "/activity.json.lzfse";
        const std::string index = home.dataDirectory() + "/Snapshots/index.json.lzfse";
        test::makeFolder(home.dataDirectory() + "/Snapshots");
        // Opening a pipe for reading normally blocks until somebody opens it for writing, and
        // nobody does here. A load that opened it like a regular file would hang.
        QCOMPARE(::mkfifo(history.c_str(), 0600), 0);
        QCOMPARE(::mkfifo(index.c_str(), 0600), 0);
        ActivityModel model(home.dataDirectory());
        bool loaded = false;
        model.reload([&](std::vector<CleanupTransaction>) { loaded = true; });
        if (!QTest::qWaitFor([&] { return loaded; }, generousMs)) {
            for (const std::string& pipe : { history, index }) {
                // Runs when the load is stuck. Opening the pipe for writing wakes a blocked
                // reader, and closing it gives that reader the end of the file, so its thread can
                // finish and the test can fail instead of hanging. With O_NONBLOCK the open fails
                // at once on a pipe that nobody is reading.
                const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0)
                    ::close(writer);
            }
            QFAIL("the load waited on a pipe");
        }
        QVERIFY(model.historyIsUnusable());
        const std::vector<StoreNotices::Notice> notices = model.notices();
        // One notice for each pipe, the history first. The error line shows the first of them.
        QCOMPARE(notices.size(), 2u);
        QCOMPARE(notices[0].title, std::string("The cleanup history can't be saved"));
        QCOMPARE(notices[0].message,
            "\u201C" + history
                + "\u201D isn't a regular file, so Spacehound can't read or save the cleanup history there. "
                  "Cleanups still move items to the Trash, but they can't be undone from History. Move it "
                  "away, "
                  "then open Spacehound again.");
        QCOMPARE(notices[1].title, std::string("The list of snapshots can't be saved"));
        QCOMPARE(model.lastErrorText(), QString::fromStdString(notices[0].message));

        std::optional<bool> written;
        // Recording must answer false through its callback, and the error line changes from the
        // notice of the load to the failed write.
        model.record(cleanupAt(1000, "Find"), [&](bool ok) { written = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(written.has_value(), generousMs);
        QCOMPARE(*written, false);
        QCOMPARE(model.lastErrorText(), QString(ActivityModel::historyWriteFailed));
        struct stat status { };
        QCOMPARE(::lstat(history.c_str(), &status), 0);
        // The entry is still a pipe, so neither the load nor the failed write replaced it with a
        // regular file.
        QVERIFY(S_ISFIFO(status.st_mode));
    }

    void aHistoryThatCannotBeWrittenSaysSo()
    {
        test::TemporaryHome home;
        // A file where the data folder should be: nothing can be written below it.
        test::makeFolder(Paths::parent(home.dataDirectory()));
        test::writeFile(home.dataDirectory(), "not a folder");
        ActivityModel model(home.dataDirectory());
        model.record(cleanupAt(1000, "Find"));
        QTRY_COMPARE_WITH_TIMEOUT(
            model.lastErrorText(), QString(ActivityModel::historyWriteFailed), generousMs);
        // The cleanup did happen, so it stays in the list even though it could not be stored.
        QCOMPARE(model.transactions().size(), 1u);
        model.dismissError();
        QCOMPARE(model.lastError(), std::nullopt);
    }

    void puttingBackACleanupBringsBackWhatIsStillInTheTrash()
    {
        CleanupHome home;
        const CleanupTransaction cleanup = home.cleanUp({ "a.txt", "b.txt", "c.txt" });
        ActivityModel model(home.dataFolder());
        model.record(cleanup);
        QTRY_COMPARE_WITH_TIMEOUT(model.restorableCount(cleanup), 3, generousMs);

        // One item first, then the whole cleanup from the copy that does not know it.
        bool itemCameBack = false;
        // Brings back the middle item alone. The local copy of the cleanup is left without that
        // mark on purpose, and is used again for the whole cleanup below.
        model.putBackItem(
            cleanup.items[1], cleanup, home.service(), [&](bool cameBack) { itemCameBack = cameBack; });
        QTRY_VERIFY_WITH_TIMEOUT(itemCameBack, generousMs);
        QTRY_COMPARE_WITH_TIMEOUT(model.restorableCount(cleanup), 2, generousMs);

        // Returns the first and third paths only. The second item came back before, which the
        // model knows although the copy passed in does not, and it counts neither as restored now
        // nor as a failure.
        QCOMPARE(putBack(model, cleanup, home),
            (std::vector<std::string> { cleanup.items[0].originalPath, cleanup.items[2].originalPath }));
        QVERIFY(model.transactions()[0].isFullyRestored());
        for (const std::string& path : originalPaths(cleanup))
            QVERIFY(exists(path));

        // Nothing is left to bring back: nothing is returned and no error shown, but the Trash is asked
        // again.
        QTRY_COMPARE_WITH_TIMEOUT(model.restorableCount(cleanup), 0, generousMs);
        QSignalSpy revision(&model, &ActivityModel::trashRevisionChanged);
        // Uses the model's own copy, in which the three items are marked. The answer still comes,
        // with an empty list.
        QCOMPARE(putBack(model, model.transactions()[0], home), std::vector<std::string> {});
        QCOMPARE(model.lastError(), std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(revision.count(), 1, generousMs);
        QCOMPARE(model.restorableCount(cleanup), 0);
    }

    // The rows give how many files are cleaned up, how many of them leave the Trash, and the error
    // line. One failure is told by name and reason, several by their number. The name stands twice
    // in the first message, and one arg call fills both places; the second message has no place
    // for it, so arg leaves the text as it is.
    void failedPutBacksSayWhichItemsStayed_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("gone");
        QTest::addColumn<QString>("message");
        QTest::newRow("one of two gone")
            << 2 << 1
            << QString::fromUtf8(
                   "\u201C%1\u201D couldn't be restored: \u201C%1\u201D is no longer in the Trash.");
        QTest::newRow("three gone") << 4 << 3
                                    << QString("3 items couldn't be restored. They may have left the Trash.");
    }

    // Removes the first items from the Trash, puts the whole cleanup back, and then tries single
    // items. Fewer files are removed than made, so the last one does come back, which the end of
    // the test builds on.
    void failedPutBacksSayWhichItemsStayed()
    {
        QFETCH(int, files);
        QFETCH(int, gone);
        QFETCH(QString, message);
        CleanupHome home;
        std::vector<std::string> names;
        for (int file = 0; file < files; ++file)
            names.push_back("file" + std::to_string(file) + ".txt");
        const CleanupTransaction cleanup = home.cleanUp(names);
        // Emptied from the Trash by hand.
        for (int item = 0; item < gone; ++item)
            QCOMPARE(::unlink(cleanup.items[static_cast<std::size_t>(item)].trashPath.c_str()), 0);
        ActivityModel model(home.dataFolder());
        model.record(cleanup);

        QSignalSpy failuresChanged(&model, &ActivityModel::lastRestoreFailuresChanged);
        const std::vector<std::string> restored = putBack(model, cleanup, home);
        // Four files with three gone give one restored path. The items that can come back do so
        // despite the failures before them.
        QCOMPARE(static_cast<int>(restored.size()), files - gone);
        const QString firstName = QString::fromStdString(Paths::lastComponent(cleanup.items[0].originalPath));
        QCOMPARE(model.lastErrorText(), message.arg(firstName));
        QCOMPARE(model.transactions()[0].restoredCount(), files - gone);
        // Which items stayed, and why, one by one.
        QCOMPARE(failuresChanged.count(), 1);
        QCOMPARE(model.lastRestoreTransactionID().toStdString(), cleanup.id.uuidString());
        QCOMPARE(model.restoreFailureList()->rowCount(), gone);
        for (int item = 0; item < gone; ++item) {
            const RestoreFailure& failure = model.lastRestoreFailures()[static_cast<std::size_t>(item)];
            QCOMPARE(failure.path, cleanup.items[static_cast<std::size_t>(item)].originalPath);
            QCOMPARE(failure.message,
                "\u201C" + Paths::lastComponent(failure.path) + "\u201D is no longer in the Trash.");
        }

        // One item that cannot come back says why, raises the revision and answers false.
        QSignalSpy revision(&model, &ActivityModel::trashRevisionChanged);
        std::optional<bool> cameBack;
        model.putBackItem(cleanup.items[0], cleanup, home.service(), [&](bool answer) { cameBack = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(cameBack.has_value(), generousMs);
        QCOMPARE(*cameBack, false);
        QCOMPARE(model.lastErrorText(),
            QString::fromUtf8("\u201C%1\u201D is no longer in the Trash.").arg(firstName));
        QTRY_VERIFY_WITH_TIMEOUT(revision.count() > 0, generousMs);
        // The list is about the latest put back alone: in the row with three failures it goes from
        // three entries to one.
        QCOMPARE(model.lastRestoreFailures().size(), 1u);
        QCOMPARE(model.lastRestoreFailures()[0].itemID, cleanup.items[0].id);

        // An item already back is refused with the service's own sentence.
        cameBack.reset();
        // The last item came back with the whole cleanup, but this copy has no mark on it. The
        // refusal therefore shows that the present state is checked, not the copy passed in.
        model.putBackItem(
            cleanup.items[files - 1], cleanup, home.service(), [&](bool answer) { cameBack = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(cameBack.has_value(), generousMs);
        QCOMPARE(*cameBack, false);
        QCOMPARE(model.lastErrorText(), QString("This item was already restored."));
        model.dismissError();
        QCOMPARE(model.lastError(), std::nullopt);
    }

    // Starts four put backs without waiting between them. They have to take effect in the order
    // they were started, each seeing the marks of those before it, or a later save would wipe out
    // an earlier mark.
    void putBacksOfOneCleanupAtOnceKeepEveryRestoreMark()
    {
        CleanupHome home;
        const CleanupTransaction cleanup = home.cleanUp({ "one", "two", "three", "four" });
        {
            ActivityModel model(home.dataFolder());
            model.record(cleanup);
            // All started from the same stale copy, as a double click on two rows and on Undo would.
            int itemsBack = 0;
            // Items 0 and 2 come back on their own, which makes itemsBack 2, and the whole cleanup
            // then returns items 1 and 3. The last call asks for item 2 again and adds 0.
            std::optional<std::vector<std::string>> undone;
            model.putBackItem(
                cleanup.items[0], cleanup, home.service(), [&](bool back) { itemsBack += back; });
            model.putBackItem(
                cleanup.items[2], cleanup, home.service(), [&](bool back) { itemsBack += back; });
            model.putBack(cleanup, home.service(),
                [&](ActivityModel::PutBackOutcome outcome) { undone = std::move(outcome.restoredPaths); });
            model.putBackItem(
                cleanup.items[2], cleanup, home.service(), [&](bool back) { itemsBack += back; });
            QTRY_VERIFY_WITH_TIMEOUT(undone.has_value(), generousMs);
            // The refused fourth call changes no count, so its error text is what shows that it
            // has finished.
            QTRY_COMPARE_WITH_TIMEOUT(
                model.lastErrorText(), QString("This item was already restored."), generousMs);

            QCOMPARE(itemsBack, 2);
            QCOMPARE(*undone,
                (std::vector<std::string> { cleanup.items[1].originalPath, cleanup.items[3].originalPath }));
            QVERIFY(model.transactions()[0].isFullyRestored());
            for (const std::string& path : originalPaths(cleanup))
                QVERIFY(exists(path));
        }
        // And so does the history file.
        ActivityLog log(home.dataFolder());
        const std::vector<CleanupTransaction> stored = log.all();
        QCOMPARE(stored.size(), 1u);
        QVERIFY(stored[0].isFullyRestored());
    }

    void snapshotsAreSavedListedComparedAndForgotten()
    {
        test::TemporaryHome home;
        ActivityModel model(home.dataDirectory());
        QAbstractItemModelTester tester(model.snapshotList());
        QSignalSpy listed(model.snapshotList(), &QAbstractItemModel::modelReset);
        // Takes the number of list resets before saving and waits for one more, so a reset from an
        // earlier save is not mistaken for this one. Waiting also makes the saves finish one after
        // another.
        const auto saveAndWait = [&](std::shared_ptr<const ScanTree> tree) {
            const qsizetype before = listed.count();
            model.saveSnapshot(std::move(tree), "label");
            QVERIFY(QTest::qWaitFor([&] { return listed.count() > before; }, generousMs));
        };
        saveAndWait(treeOf("/data", 20 * megabyte, 1000));
        saveAndWait(treeOf("/data", 45 * megabyte, 2000));
        saveAndWait(treeOf("/elsewhere", 2 * megabyte, 1500));
        QCOMPARE(model.snapshots().size(), 3u);
        // The list is sorted by date and not by the order of saving: 2000, 1500, 1000. The
        // snapshot saved first is therefore at index 2, and the one of "/elsewhere", saved last,
        // is in the middle.
        const SnapshotSummary first = model.snapshots()[2];
        const SnapshotSummary second = model.snapshots()[0];
        const SnapshotSummary elsewhere = model.snapshots()[1];
        QCOMPARE(first.date, Date { 1000 });
        QCOMPARE(first.label, std::optional<std::string>("label"));
        // 20 MB in "grows" and 5 MB in "steady".
        QCOMPARE(first.totalAllocated, 25 * megabyte);

        // The history of one root runs from oldest to newest, the other way round from the full
        // list. The root must match to the letter, so a slash at the end finds nothing.
        QCOMPARE(model.snapshotHistory("/data"), (std::vector<SnapshotSummary> { first, second }));
        QCOMPARE(model.snapshotHistory("/data/"), std::vector<SnapshotSummary> {});

        // Given newest first, compared oldest first; the steady file and the small changes are left out.
        QSignalSpy compared(&model, &ActivityModel::comparisonChanged);
        model.compareSnapshots(second, first);
        QVERIFY(compared.wait(generousMs));
        QVERIFY(model.comparison().has_value());
        QCOMPARE(model.comparison()->older.id, first.id);
        QCOMPARE(model.comparison()->newer.id, second.id);
        // One change for the folder, 45 less 20 giving 25 MB. The file inside it grew by the same
        // 25 MB and is not listed a second time.
        QCOMPARE(model.comparison()->changes.size(), 1u);
        QCOMPARE(model.comparison()->changes[0].path, "grows");
        QCOMPARE(model.comparison()->changes[0].delta(), std::int64_t(25 * megabyte));
        QCOMPARE(model.comparisonMap().grew.size(), 1);

        // Forgetting a snapshot the comparison does not show keeps it; forgetting one it shows closes it.
        model.forgetSnapshot(QString::fromStdString(elsewhere.id.uuidString()));
        // The comparison is about the two snapshots of "/data", so it stays open when the one of
        // "/elsewhere" goes.
        QTRY_COMPARE_WITH_TIMEOUT(model.snapshots().size(), 2u, generousMs);
        QVERIFY(model.comparison().has_value());
        model.forgetSnapshot(first);
        QTRY_COMPARE_WITH_TIMEOUT(model.snapshots().size(), 1u, generousMs);
        QCOMPARE(model.comparison(), std::nullopt);
        QCOMPARE(model.snapshots()[0], second);

        // A snapshot whose file is gone cannot be compared: the error line says so and nothing is shown.
        model.compareSnapshots(second, first);
        QTRY_COMPARE_WITH_TIMEOUT(
            model.lastErrorText(), QString("That snapshot couldn't be read."), generousMs);
        QCOMPARE(model.comparison(), std::nullopt);
    }

    // Snapshots saved while the first load runs stay listed once both are done: the list the load read is
    // never applied over the lists the saves read after it.
    void snapshotsSavedDuringTheLoadStayListed()
    {
        test::TemporaryHome home;
        ActivityModel model(home.dataDirectory());
        bool loaded = false;
        {
            // The load and the saves start together.
            test::BusyPool pool;
            model.reload([&](std::vector<CleanupTransaction>) { loaded = true; });
            model.saveSnapshot(treeOf("/data", 20 * megabyte, 1000));
            model.saveSnapshot(treeOf("/data", 45 * megabyte, 2000));
        }
        QTRY_VERIFY_WITH_TIMEOUT(loaded, generousMs);
        // The load may have read the list while it was still empty. Applied after the saves, that
        // list would leave fewer than the two snapshots expected here.
        QTRY_COMPARE_WITH_TIMEOUT(model.snapshots().size(), 2u, generousMs);
    }

    void snapshotsThatCannotBeSavedOrRemovedSaySo()
    {
        test::TemporaryHome home;
        ActivityModel model(home.dataDirectory());
        QSignalSpy listed(model.snapshotList(), &QAbstractItemModel::modelReset);
        // A file where the Trash should be: a forgotten snapshot's file cannot go there.
        test::writeFile(home.home() + "/.local/share/Trash", "not a folder");
        model.saveSnapshot(treeOf("/data", 20 * megabyte, 1000));
        // Saving works with the blocked Trash, so the error that follows comes from forgetting the
        // snapshot.
        QVERIFY(listed.wait(generousMs));
        QCOMPARE(model.lastError(), std::nullopt);
        model.forgetSnapshot(model.snapshots()[0]);
        QTRY_COMPARE_WITH_TIMEOUT(
            model.lastErrorText(), QString(ActivityModel::snapshotDiscardFailed), generousMs);
        model.dismissError();

        // A file where the snapshots folder should be: nothing can be saved.
        test::removeTree(home.dataDirectory() + "/Snapshots");
        test::writeFile(home.dataDirectory() + "/Snapshots", "not a folder");
        model.saveSnapshot(treeOf("/data", 20 * megabyte, 2000));
        QTRY_COMPARE_WITH_TIMEOUT(
            model.lastErrorText(), QString(ActivityModel::snapshotSaveFailed), generousMs);
    }

    // With both dates at 1000 the order has to come from the arguments: the second one passed
    // counts as the older.
    void onEqualDatesTheSecondSnapshotIsTheOlder()
    {
        test::TemporaryHome home;
        ActivityModel model(home.dataDirectory());
        QSignalSpy listed(model.snapshotList(), &QAbstractItemModel::modelReset);
        model.saveSnapshot(treeOf("/data", 20 * megabyte, 1000));
        QVERIFY(listed.wait(generousMs));
        model.saveSnapshot(treeOf("/data", 40 * megabyte, 1000));
        QVERIFY(listed.wait(generousMs));
        const SnapshotSummary a = model.snapshots()[0];
        const SnapshotSummary b = model.snapshots()[1];

        QSignalSpy compared(&model, &ActivityModel::comparisonChanged);
        model.compareSnapshots(a, b);
        QVERIFY(compared.wait(generousMs));
        QCOMPARE(model.comparison()->older.id, b.id);
        QCOMPARE(model.comparison()->newer.id, a.id);

        // Showing it again notifies again; closing it empties it.
        model.compareSnapshots(a, b);
        QVERIFY(compared.wait(generousMs));
        model.closeComparison();
        // Two comparisons and the closing make three. The count is read without a wait, so closing
        // has to notify before it returns.
        QCOMPARE(compared.count(), 3);
        QCOMPARE(model.comparison(), std::nullopt);
    }

    // Destroys the model while a record, a load, a put back and a save may still be running. The
    // work on disk and the load's callback must go through, while the put back's callback must not
    // be called once the model is gone.
    void theHistoryCallbackRunsAndWorkEndsSafelyWhenTheModelHasGone()
    {
        CleanupHome home;
        const CleanupTransaction cleanup = home.cleanUp({ "kept.txt" });
        auto model = std::make_unique<ActivityModel>(home.dataFolder());
        model->record(cleanup);
        std::optional<std::vector<CleanupTransaction>> loaded;
        model->reload(
            [&](std::vector<CleanupTransaction> transactions) { loaded = std::move(transactions); });
        bool putBackAnswered = false;
        model->putBack(
            cleanup, home.service(), [&](ActivityModel::PutBackOutcome) { putBackAnswered = true; });
        model->saveSnapshot(treeOf(home.home(), 3 * megabyte, 10));
        // The variables the callbacks write to belong to the test, not to the model, so they are
        // still there for the waits below.
        model.reset();

        QTRY_VERIFY_WITH_TIMEOUT(loaded.has_value(), generousMs);
        QTRY_VERIFY_WITH_TIMEOUT(exists(cleanup.items[0].originalPath), generousMs);
        QTRY_VERIFY_WITH_TIMEOUT(exists(home.dataFolder() + "/Snapshots/index.json.lzfse"), generousMs);
        // Gives an answer that is still queued its chance to arrive, so that the check after it
        // means more than that the answer was late.
        QCoreApplication::processEvents();
        QVERIFY(!putBackAnswered);
        QVERIFY(exists(home.dataFolder() + "/activity.json.lzfse"));
    }
};

// Supplies the main function with an event loop but no display, which the queued callbacks and the
// waits need. The moc file is included below because the class with Q_OBJECT is defined in a
// source file and not in a header.
QTEST_GUILESS_MAIN(ActivityModelTests)
#include "ActivityModelTests.moc"
