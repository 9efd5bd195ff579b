// The chart painters over bad input, drawn into images: nothing crashes, something is drawn, and labels
// that do not fit are cut with an ellipsis.
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest/QtTest>

#include <limits>

#include "App/Models/ModelText.hpp"
#include "App/ViewCore/NodeColoring.hpp"
#include "App/ViewCore/OverlaidTree.hpp"
#include "App/ViewCore/TreemapTile.hpp"
#include "ChartStyle.hpp"
#include "DiskBarPainter.hpp"
#include "RingPainter.hpp"
#include "ScanEngine/TreeOverlay.hpp"
#include "SunburstPainter.hpp"
#include "TreemapPainter.hpp"
#include "support/TreeFixture.hpp"

namespace spacehound {

namespace {

// Sizes below are fractions of this largest value, so their sums come close to the limit without
// passing it.
constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();

// How many pixels differ from the background the image was filled with.
int paintedPixels(const QImage& image, QColor background)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) != background ? 1 : 0;
    }
    return count;
}

// A new QImage holds undefined pixels, so it is filled before use; paintedPixels() then counts
// what differs from white.
QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// A root holding a huge file, a folder of 100,000 small ones and a file with a long name that is not
// UTF-8, with sizes near the 64-bit limit.
std::shared_ptr<const ScanTree> strangeTree()
{
    // Node indexes follow the order of adding, with the root as 0: the long name is 1, "many" is 2
    // and "zero" is 3. The small files name 2 as their parent, so inserting a node before "many"
    // would move them elsewhere.
    std::vector<test::TreeNode> nodes;
    const std::string longName = "\xff" + std::string(999, 'x');
    nodes.push_back(test::file(0, longName, most / 3));
    nodes.push_back(test::folder(0, "many", most / 3, 100'000));
    nodes.push_back(test::file(0, "zero", 0));
    // 100,000 files of a 300,000th each add up to about a third of the limit, which agrees with
    // the size given to "many".
    for (int index = 0; index < 100'000; ++index)
        nodes.push_back(test::file(2, "f" + std::to_string(index), most / 300'000));
    return test::makeTree("/r", most, 100'001, nodes);
}

} // namespace

class ChartPainterTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void longLabelsAreCutWithAnEllipsis()
    {
        // The style is made from two null arguments, so these tests need no window or theme
        // object.
        const ChartStyle style = ChartStyle::of(nullptr, nullptr);
        const QFontMetricsF metrics(style.caption());
        const QString name = ModelText::display("\xff" + std::string(999, 'n'));
        // The byte 0xFF is never valid in UTF-8, so the display form starts with the replacement
        // character.
        QVERIFY(name.startsWith(QChar(0xFFFD)));
        // The size is kept whole and the name gives way: 1,000 characters cannot fit in 200
        // pixels.
        const TileLabel fitted = fitTileLabel(name, QStringLiteral("922 KB"), 200, metrics);
        QCOMPARE(fitted.size, QStringLiteral("922 KB"));
        QVERIFY(fitted.name.endsWith(QStringLiteral("…")));
        // The two spaces stand for the gap between name and size, which has to fit in the width as
        // well.
        QVERIFY(metrics.horizontalAdvance(fitted.name + QStringLiteral("  ") + fitted.size) <= 200);

        // Too narrow for the size as well: the name alone, cut.
        const TileLabel narrow = fitTileLabel(name, QStringLiteral("922 KB"), 30, metrics);
        QVERIFY(narrow.size.isEmpty());
        QVERIFY(metrics.horizontalAdvance(narrow.name) <= 30);

        // With room for both, the name must come back unchanged, without an ellipsis.
        const TileLabel fits = fitTileLabel(QStringLiteral("a"), QStringLiteral("1 KB"), 200, metrics);
        QCOMPARE(fits.name, QStringLiteral("a"));
    }

    void strangeTreesPaintInBothCharts()
    {
        const auto tree = strangeTree();
        const TreeOverlay overlay;
        // The tree's root is "/r", so this path names the folder with 100,000 files and gives it a
        // category.
        const NodeColoring coloring
            = NodeColoring::build(*tree, { { "/r/many", ReclaimCategory::caches } }, {});
        const OverlaidTree overlaid(*tree, overlay);
        const ChartStyle style = ChartStyle::of(nullptr, nullptr);

        const SunburstLayout layout = SunburstLayout::build(0, overlaid, coloring);
        QVERIFY(!layout.segments.empty());
        // Half way, not a number, below the range and finished. Comparisons with NaN are false, so
        // a plain range check can let it through.
        for (const double progress : { 0.5, std::numeric_limits<double>::quiet_NaN(), -3.0, 1.0 }) {
            QImage image = blank(400, 300);
            QPainter painter(&image);
            SunburstFrame frame;
            // The frame holds a pointer, so the layout has to outlive the painting.
            frame.layout = &layout;
            frame.transition = { SunburstTransition::Kind::zoomIn, 0.1, 0.3, 1 };
            frame.progress = progress;
            // Node indexes start at 0, so this matches no segment.
            frame.selected = -1;
            paintSunburst(painter, image.size(), frame, style);
            painter.end();
            // The threshold is under one percent of the 120,000 pixels: it proves that something
            // was drawn, not what. The progress is printed to tell which round failed.
            QVERIFY2(paintedPixels(image, Qt::white) > 1000, qPrintable(QString::number(progress)));
        }

        const auto tiles = TreemapTile::build(0, { 0, 0, 400, 300 }, overlaid, coloring);
        QVERIFY(!tiles.empty());
        QImage image = blank(400, 300);
        QPainter painter(&image);
        TreemapFrame frame;
        frame.tiles = tiles;
        frame.selected = tiles.front().node;
        paintTreemap(painter, frame, style);
        painter.end();
        // Tiles are laid out over the whole image, so more is asked here than of the sunburst,
        // about a twelfth of the pixels.
        QVERIFY(paintedPixels(image, Qt::white) > 10000);
    }

    void ringAndBarPaintBadValues()
    {
        const ChartStyle style = ChartStyle::of(nullptr, nullptr);
        RingFrame ring;
        // One value that is not a number, one negative and one so large that the normal value 2
        // vanishes beside it in a sum of doubles.
        ring.slices = { { "a", std::numeric_limits<double>::quiet_NaN(), Qt::red }, { "b", -4, Qt::green },
            { "c", 1e300, Qt::blue }, { "d", 2, Qt::black } };
        ring.bracketed = { "c", "d" };
        // No slice has this id, so the painter must cope with a highlight it cannot find.
        ring.highlighted = "nothing";
        QImage image = blank(54, 54);
        QPainter painter(&image);
        paintRing(painter, QRectF(0, 0, 54, 54), ring, style);
        painter.end();
        QVERIFY(paintedPixels(image, Qt::white) > 100);

        DiskBarFrame bar;
        // The sum of the segments is exactly the 64-bit limit, and the second one has no width to
        // draw.
        bar.segments = { { "x", most, Qt::red }, { "y", 0, Qt::green } };
        QImage barImage = blank(300, 22);
        QPainter barPainter(&barImage);
        paintDiskBar(barPainter, barImage.size(), bar, style);
        barPainter.end();
        QVERIFY(paintedPixels(barImage, Qt::white) > 1000);
    }
};

} // namespace spacehound

// Fonts and their metrics need a GUI application object, which this macro creates before the tests
// run.
QTEST_MAIN(spacehound::ChartPainterTests)
#include "ChartPainterTests.moc"
