// The compress page's list models without a window: the queue's rows follow the compress model in place
// (checked by QAbstractItemModelTester through adds, replaced states, removals and clearing), with the
// last row, the tray's staging and the suggestions' queued marks refreshed as they change.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "App/Models/CleanupTray.hpp"
#include "App/Models/CompressModel.hpp"
#include "App/Views/Compress/CompressQueueModel.hpp"
#include "App/Views/Compress/MediaSuggestionsModel.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

namespace {

// An upper bound, not a delay: qWaitFor returns as soon as its condition holds, so only a failing
// run waits the full minute.
constexpr int generousMs = 60000;

// The compressor's operations over names alone: ".mp4" is a video, ".jpg" a photo, anything else neither;
// a copy is named after its source and fails for a name holding "bad".
CompressModel::Engine namesOnlyEngine()
{
    // The copies these lambdas name are never written to disk; a test may compare their paths but
    // cannot open them.
    CompressModel::Engine engine;
    engine.kind = [](const std::string& path) -> std::optional<MediaKind> {
        if (path.ends_with(".mp4"))
            return MediaKind::video;
        if (path.ends_with(".jpg"))
            return MediaKind::image;
        // An empty kind is what keeps a file out of the queue: the first test adds four paths,
        // note.txt among them, and expects three rows.
        return std::nullopt;
    };
    // Both estimates are fixed, whatever the file's size, so a test can expect exact text: the
    // photo's row must end in "about 100 bytes".
    engine.estimatedVideoSize = [](const std::string&, VideoPreset) { return std::int64_t { 500 }; };
    engine.estimatedImageSize = [](const std::string&, const ImageSettings&) { return std::int64_t { 100 }; };
    engine.compressVideo
        = [](const std::string& path, VideoPreset, const MediaCompressor::ProgressCallback& progress,
              std::stop_token) -> MediaCompressor::CompressionResult<CompressedCopy> {
        progress(0.5);
        if (path.find("bad") != std::string::npos)
            return tl::unexpected(CompressionError { CompressionError::Code::unreadable });
        return CompressedCopy { path + ".mov", std::nullopt };
    };
    engine.compressImage = [](const std::string& path,
                               const ImageSettings&) -> MediaCompressor::CompressionResult<CompressedCopy> {
        return CompressedCopy { path + ".heic", std::nullopt };
    };
    return engine;
}

} // namespace

// Each slot builds its own folder and models, so the slots share no state.
class CompressQueueModelTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsFollowTheQueueInPlaceWithTheLastRowAndStaging()
    {
        // Declared first so that it is destroyed last, after the tray and the models that hold
        // paths inside it.
        const test::TemporaryFolder folder;
        for (const char* name : { "a.mp4", "b.jpg", "bad.mp4", "note.txt" })
            test::writeFile(folder / name, std::string(2000, 'x'));
        CompressModel compress(namesOnlyEngine(), nullptr);
        CleanupTray tray(folder / "tray.json.lzfse");
        CompressQueueModel rows;
        // Attached while the model is still empty, so it also checks the signals of the first
        // insertions; QtTest mode turns a broken model rule into a test failure.
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        rows.follow(&compress, &tray);
        // An empty queue counts as settled too, since none_of is true for no items; that is why
        // the first wait also asks for `added`.
        const auto settled = [&] {
            return std::ranges::none_of(compress.items(), [](const CompressModel::Item& item) {
                using Case = CompressModel::Item::State::Case;
                return item.state.kind == Case::estimating || item.state.kind == Case::compressing;
            });
        };

        bool added = false;
        compress.add({ folder / "a.mp4", folder / "b.jpg", folder / "note.txt", folder / "bad.mp4" },
            [&] { added = true; });
        QVERIFY(QTest::qWaitFor([&] { return added && settled(); }, generousMs));
        // Rows keep the order of the add without note.txt: a.mp4 is 0, b.jpg is 1 and bad.mp4 is
        // 2.
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(rows.valueAt(0, "isLast").toBool(), false);
        QCOMPARE(rows.valueAt(2, "isLast").toBool(), true);
        QVERIFY(rows.valueAt(1, "detail").toString().endsWith(QStringLiteral("\u2192 about 100 bytes")));
        QCOMPARE(rows.valueAt(0, "rowState").toInt(), static_cast<int>(CompressQueueModel::RowState::ready));

        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        compress.compressAll();
        QVERIFY(QTest::qWaitFor(settled, generousMs));
        QCOMPARE(resets.count(), 0); // states are replaced row by row
        QCOMPARE(rows.valueAt(0, "rowState").toInt(), static_cast<int>(CompressQueueModel::RowState::done));
        QCOMPARE(rows.valueAt(0, "output").toByteArray(), QByteArray::fromStdString(folder / "a.mp4.mov"));
        QCOMPARE(rows.valueAt(2, "rowState").toInt(), static_cast<int>(CompressQueueModel::RowState::failed));
        QCOMPARE(rows.valueAt(2, "detail").toString(), QStringLiteral("This file couldn't be read."));

        // Staging the source marks its row; a folder above it does not count.
        QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);
        tray.add(
            { StagedItem { folder / "a.mp4", ReclaimCategory::userSelected, {}, "Compress", std::nullopt } });
        // No event loop runs between the add and this check, so the rows must announce the change
        // before tray.add returns.
        QVERIFY(!changes.isEmpty());
        QCOMPARE(rows.valueAt(0, "originalStaged").toBool(), true);
        QCOMPARE(rows.valueAt(1, "originalStaged").toBool(), false);

        // Clearing the done rows leaves the failure, which is now the only and last row.
        compress.clearFinished();
        // a.mp4 and b.jpg were done and go; bad.mp4 moves from row 2 to row 0 and must still be
        // the last.
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.valueAt(0, "path").toByteArray(), QByteArray::fromStdString(folder / "bad.mp4"));
        QCOMPARE(rows.valueAt(0, "isLast").toBool(), true);
    }

    void suggestionsFollowTheQueue()
    {
        const test::TemporaryFolder folder;
        test::writeFile(folder / "big.mp4", "x");
        CompressModel compress(namesOnlyEngine(), nullptr);
        MediaSuggestionsModel suggestions;
        QAbstractItemModelTester tester(&suggestions, QAbstractItemModelTester::FailureReportingMode::QtTest);
        suggestions.follow(&compress);
        // The size shown comes from the suggestion, not the disk, where the file holds one byte.
        // The second argument is the folder written as "~", and the file lies directly in it.
        suggestions.setSuggestions({ { folder / "big.mp4", 21'000'000 } }, folder.path());
        QCOMPARE(suggestions.count(), 1);
        QCOMPARE(suggestions.data(suggestions.index(0), MediaSuggestionsModel::FolderRole).toString(), "~");
        QCOMPARE(
            suggestions.data(suggestions.index(0), MediaSuggestionsModel::SizeTextRole).toString(), "21 MB");
        QCOMPARE(suggestions.isQueuedAt(0), false);

        bool added = false;
        compress.add({ folder / "big.mp4" }, [&] { added = true; });
        // Waits for the add alone, not for the estimate: the mark must appear as soon as the item
        // is in the queue.
        QVERIFY(QTest::qWaitFor([&] { return added; }, generousMs));
        QCOMPARE(suggestions.isQueuedAt(0), true);
        compress.remove(folder / "big.mp4");
        // Checked without a wait, so removal has to refresh the mark before it returns.
        QCOMPARE(suggestions.isQueuedAt(0), false);
    }
};

QTEST_GUILESS_MAIN(CompressQueueModelTests)
#include "CompressQueueModelTests.moc"
