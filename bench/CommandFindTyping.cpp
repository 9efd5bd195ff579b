// spacehound-bench find-typing ROOT [--query TEXT] [--rounds N] [--size WxH]: scans ROOT through the app
// model, builds its search index, opens the find page in a window of the given size (default 1320x860)
// drawn by Qt Quick's software renderer, then N times (default 5) types the query (default "repor") into
// the search field one letter at a time, as key presses, waiting for each letter's answer to be drawn, and
// empties the field again. It measures each key press until the first frame after the find model
// published that letter's answer, and prints {"nodes","index_seconds","query","keys",
// "key_to_table_ms","key_to_table_p95_ms","key_to_table_max_ms","search_ms","search_max_ms"} (medians, 95th
// percentiles and maxima; "search_ms" is the search alone, as the find model timed it).
#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "App/Models/FindModel.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/WindowState.hpp"
#include "App/Views/ViewKit.hpp"
#include "Bench.hpp"
#include "ScanEngine/ScanTree.hpp"
#include "ViewBench.hpp"
#include "ViewCommands.hpp"

namespace spacehound::bench {
namespace {

constexpr const char* findPage = R"(
    FindPage {
        id: page
        anchors.fill: parent
        presenter: FindPresenter {
            app: AppModel
        }
    }
)";

struct Options {
    std::string root;
    std::string query = "repor";
    int rounds = 5;
    int width = 1320;
    int height = 860;
};

std::optional<Options> parse(const Arguments& arguments)
{
    const Arguments roots = positional(arguments, { "--query", "--rounds", "--size" });
    Options options;
    if (roots.size() != 1)
        return std::nullopt;
    options.root = roots[0];
    if (const auto query = option(arguments, "--query"))
        options.query = *query;
    if (const auto rounds = option(arguments, "--rounds"))
        options.rounds = positiveCount(*rounds).value_or(0);
    if (const auto size = option(arguments, "--size");
        size && !parseSize(*size, options.width, options.height))
        return std::nullopt;
    if (options.query.empty() || options.rounds < 1)
        return std::nullopt;
    return options;
}

int fail(const char* why)
{
    std::fprintf(stderr, "spacehound-bench find-typing: %s\n", why);
    return 1;
}

// A key press and release with its text, as the keyboard sends them to the window's focused item.
void type(QQuickWindow& window, char letter)
{
    const QString text(QChar::fromLatin1(letter));
    const int key = QChar::fromLatin1(letter).toUpper().unicode();
    for (const auto type : { QEvent::KeyPress, QEvent::KeyRelease }) {
        QKeyEvent event(type, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&window, &event);
    }
}

struct Times {
    std::vector<double> keyToTableMs;
    std::vector<double> searchMs;
};

// Types one letter; records the time to the first frame after its answer. False when no answer came.
bool typeOnce(QQuickWindow& window, FindModel& find, char letter, const FrameClock& clock, Times& times)
{
    int answers = 0;
    std::optional<std::size_t> answeredAt;
    const QMetaObject::Connection connection = QObject::connect(&find, &FindModel::answered, &find, [&] {
        ++answers;
        answeredAt = clock.count();
    });
    const QString expected = find.text() + QChar::fromLatin1(letter);
    const double pressed = monotonicSeconds();
    type(window, letter);
    // The answer of this very text, then the frame that shows it (or, when nothing on screen changed, the
    // answer itself after a second without a frame).
    const bool answered = runUntil([&] { return answeredAt && find.text() == expected; });
    const bool drawn = answered && runUntil([&] { return clock.count() > *answeredAt; }, 1.0);
    QObject::disconnect(connection);
    if (!answered || find.text() != expected)
        return false;
    const double end = drawn ? clock.frames()[*answeredAt].end : monotonicSeconds();
    times.keyToTableMs.push_back((end - pressed) * 1000);
    times.searchMs.push_back(find.elapsed() * 1000);
    return true;
}

int measure(const Options& options, ViewBenchProgram& program)
{
    AppModel& model = program.model();
    if (!scanThroughModel(model, options.root))
        return fail("the scan did not finish");
    const std::shared_ptr<const ScanTree> tree = model.scan()->tree();
    const double indexing = monotonicSeconds();
    (void)tree->searchIndex();
    const double indexSeconds = monotonicSeconds() - indexing;
    model.window()->setSection(WindowState::AppSection::find);

    QQmlEngine engine;
    program.kit().install(engine);
    const auto find = openPage(engine, QString::fromUtf8(findPage), options.width, options.height);
    if (!find)
        return fail("the find page did not load");
    const FrameClock clock(*find->window);
    auto* field = find->page->property("searchField").value<QQuickItem*>();
    if (!field || !runUntil([&] { return clock.count() > 0 && field->hasActiveFocus(); }))
        return fail("the find page was not drawn with its field focused");

    Times times;
    for (int round = 0; round < options.rounds; ++round) {
        for (const char letter : options.query) {
            if (!typeOnce(*find->window, *model.find(), letter, clock, times))
                return fail("a letter got no answer");
        }
        model.find()->setText({});
        if (!runUntil([&] { return model.find()->resultCount() == 0; }))
            return fail("the field did not empty");
    }
    const Figures key = figuresOf(times.keyToTableMs);
    const Figures search = figuresOf(times.searchMs);
    emit({ { "nodes", tree->nodeCount() }, { "index_seconds", indexSeconds }, { "query", options.query },
        { "keys", times.keyToTableMs.size() }, { "key_to_table_ms", key.median },
        { "key_to_table_p95_ms", key.p95 }, { "key_to_table_max_ms", key.max },
        { "search_ms", search.median }, { "search_max_ms", search.max } });
    return 0;
}

int findTyping(const Arguments& arguments)
{
    const auto options = parse(arguments);
    if (!options) {
        std::fprintf(stderr, "usage: spacehound-bench find-typing %s\n", findTypingUsage);
        return 2;
    }
    ViewBenchProgram program;
    if (!program.isValid())
        return fail("cannot make a temporary home");
    return measure(*options, program);
}

const Registration registration({ "find-typing", findTypingUsage, findTyping });

} // namespace
} // namespace spacehound::bench
