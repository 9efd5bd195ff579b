/*
 * Turns the breakdown model's storage report into the page's texts, bar segments and lists, and
 * passes the page's requests on to the app. refresh() rebuilds all of it whenever the report or
 * the palette's appearance changes. Whether the paths exist is found out separately:
 * refreshGroups() fills the rows with what is known so far, checkPaths() tests the paths, and
 * applyPresence() writes the answer into the rows. A generation number, raised by each refresh,
 * keeps a late answer for an older report from being applied.
 */
#include "BreakdownPresenter.hpp"

#include <QDateTime>
#include <QLocale>
#include <QQmlEngine>

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "App/Models/BreakdownModel.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/WindowState.hpp"
#include "App/ViewCore/BreakdownTexts.hpp"
#include "App/ViewCore/RelativeDate.hpp"
#include "App/Views/AppBinding.hpp"
#include "App/Views/QmlSingleton.hpp"
#include "App/Views/ViewPalette.hpp"

namespace spacehound {

namespace {

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// True when something is at the path, a dangling link included.
bool exists(const std::string& path)
{
    struct stat status { };
    return ::lstat(path.c_str(), &status) == 0;
}

// Keeps the path as bytes, which also serve as the key for looking up its presence in m_present.
std::optional<QByteArray> pathBytes(const std::optional<std::string>& path)
{
    return path ? std::optional(ModelText::exactBytes(*path)) : std::nullopt;
}

// The badges keep the order of the item's notes, one for each note.
std::vector<BreakdownBadge> badgesOf(const StorageItem& item)
{
    std::vector<BreakdownBadge> badges;
    for (const StorageItem::Note note : item.notes) {
        const BreakdownTexts::Badge badge = BreakdownTexts::badge(note);
        badges.push_back({ .text = text(badge.text),
            .symbol = text(badge.symbol),
            .tone = badge.tone,
            .action = badge.action,
            .help = text(badge.help) });
    }
    return badges;
}

// Every path of the report's items and their parts, with its exact bytes.
std::vector<std::pair<std::string, QByteArray>> pathsOf(const StorageReport& report)
{
    std::vector<std::pair<std::string, QByteArray>> paths;
    // Items without a path are left out, so isKnownPresent() has no entry for them and answers
    // false. Parts are followed one level deep, the same depth that itemRow() shows.
    const auto add = [&paths](const StorageItem& item) {
        if (item.path)
            paths.emplace_back(*item.path, ModelText::exactBytes(*item.path));
    };
    for (const StorageGroup& group : report.groups) {
        for (const StorageItem& item : group.items) {
            add(item);
            for (const StorageItem& part : item.parts)
                add(part);
        }
    }
    return paths;
}

QColor fillOf(const BreakdownTexts::Segment& segment, const ViewPalette* palette)
{
    // Without a palette the colours are those of the light appearance, so the bar and legend still
    // get filled.
    const auto colour = [palette](const ColourSpec& spec) {
        return palette ? palette->colour(spec) : ViewPalette::colour(Appearance::light, spec);
    };
    switch (segment.fill) {
    case BreakdownTexts::Fill::group:
        // The shade is used as an index into groupFills without a range test, so it has to stay
        // within that table.
        return colour(Palette::groupFills[segment.shade]);
    case BreakdownTexts::Fill::kept:
        return colour(Palette::kept);
    case BreakdownTexts::Fill::free:
        break;
    }
    return colour(Palette::free);
}

std::string shortDate(Date date)
{
    // Dates are held in seconds and Qt wants milliseconds: 1.5 becomes 1500. The result is in
    // local time and in the default locale's short format.
    const auto when = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(date.secondsSince1970 * 1000));
    return QLocale().toString(when, QLocale::ShortFormat).toStdString();
}

} // namespace

BreakdownPresenter::BreakdownPresenter(QObject* parent)
    : QObject(parent)
{
}

BreakdownPresenter::~BreakdownPresenter() = default;

void BreakdownPresenter::setApp(AppModel* app)
{
    // Past this point m_app is dereferenced without a test, so the rest may run only when
    // takeApp() has accepted an app.
    if (!takeApp(m_app, app, *this))
        return;
    BreakdownModel* breakdown = m_app->breakdown();
    connect(breakdown, &BreakdownModel::reportChanged, this, &BreakdownPresenter::refresh);
    connect(breakdown, &BreakdownModel::isMeasuringChanged, this, &BreakdownPresenter::stateChanged);
    connect(breakdown, &BreakdownModel::stepChanged, this, &BreakdownPresenter::stateChanged);
    connect(m_app->scan(), &ScanModel::phaseChanged, this, &BreakdownPresenter::stateChanged);
    // Segment and legend colours are stored in the rows as finished colours, so a change of
    // appearance needs a full refresh(). The test on m_palette keeps that connection from being
    // made a second time if another app is set.
    if (!m_palette) {
        m_palette = QmlSingleton<ViewPalette>::instance();
        if (m_palette)
            connect(m_palette, &ViewPalette::appearanceChanged, this, &BreakdownPresenter::refresh);
    }
    // The model may already hold a report whose reportChanged() went out before the connection was
    // made, so it is read once here.
    refresh();
    Q_EMIT appChanged();
    Q_EMIT stateChanged();
}

bool BreakdownPresenter::hasReport() const
{
    return m_app && m_app->breakdown()->hasReport();
}

bool BreakdownPresenter::isMeasuring() const
{
    return m_app && m_app->breakdown()->isMeasuring();
}

bool BreakdownPresenter::isScanning() const
{
    return m_app && m_app->scan()->phaseKind() == ScanModel::PhaseKind::scanning;
}

QString BreakdownPresenter::stepText() const
{
    return m_app ? m_app->breakdown()->stepText() + QStringLiteral("\u2026") : QString();
}

void BreakdownPresenter::refresh()
{
    // There are two ways to have nothing to show: no app, which leaves the pointer null, and an
    // app whose report is still empty. Both clear the page, but the item lists stay in m_itemLists
    // for the next report to use again.
    const std::optional<StorageReport>* shown = m_app ? &m_app->breakdown()->report() : nullptr;
    if (!shown || !*shown) {
        m_headline.clear();
        m_footnote.clear();
        m_barSegments.clear();
        m_capacity = m_used = 0;
        m_legend.setRows({});
        m_groups.setRows({});
        m_unseenRows.setRows({});
        m_showsHomeScanCard = m_showsUnseenCard = false;
        m_unaccountedText.clear();
        ++m_pathsGeneration; // an answer still on its way has no rows left to mark
        Q_EMIT reportChanged();
        return;
    }
    const StorageReport& report = **shown;
    const std::string separator = ModelText::decimalSeparator();
    const std::string when = relativeDateText(report.date, Date::now());
    m_headline = text(BreakdownTexts::headline(report, separator));
    m_footnote = text(BreakdownTexts::footnote(report, when, separator));
    // QML numbers are doubles, which hold whole byte counts exactly up to 2 to the power of 53.
    m_capacity = static_cast<double>(report.capacity);
    m_used = static_cast<double>(report.used);
    m_barSegments.clear();
    // Segments and legend entries both get their colour from fillOf(), so an entry matches its
    // piece of the bar.
    for (const auto& segment : BreakdownTexts::segments(report)) {
        m_barSegments.append(QVariantMap { { "id", text(segment.id) }, { "title", text(segment.title) },
            { "bytes", static_cast<double>(segment.bytes) }, { "color", fillOf(segment, m_palette) } });
    }
    std::vector<BreakdownLegendRow> legendRows;
    for (const auto& entry : BreakdownTexts::legend(report)) {
        legendRows.push_back({ .key = QByteArray::fromStdString(entry.id),
            .label = text(entry.title),
            .amount = ModelText::bytes(entry.bytes),
            .fill = fillOf(entry, m_palette),
            .light = entry.id == "free" });
    }
    m_legend.setRows(std::move(legendRows));
    refreshGroups(report);
    // With a report exactly one of the two cards shows, depending on whether the home folder was
    // measured; without one, neither does.
    m_showsHomeScanCard = !report.homeMeasured;
    m_showsUnseenCard = report.homeMeasured;
    m_unaccountedText = text(BreakdownTexts::unaccountedText(report, separator));
    std::vector<BreakdownUnseenRow> unseen;
    // shortDate is passed as a function, so the text code can format dates without knowing about
    // Qt's locale.
    for (const auto& row : BreakdownTexts::unseenRows(report, shortDate, separator)) {
        unseen.push_back({ .key = QByteArray::fromStdString(row.id),
            .symbol = text(row.symbol),
            .text = text(row.text),
            .warns = row.warns,
            .freesOnItsOwn = row.freesOnItsOwn });
    }
    m_unseenRows.setRows(std::move(unseen));
    // Comes last, so that whoever reacts to the signal finds texts, lists and card flags all from
    // the same report.
    Q_EMIT reportChanged();
}

// A path that has not been tested yet counts as absent until checkPaths() has its answer.
bool BreakdownPresenter::isKnownPresent(const std::optional<QByteArray>& path) const
{
    return path && m_present.value(*path, false);
}

StorageItemRow BreakdownPresenter::itemRow(const StorageItem& item, std::uint64_t total) const
{
    const std::string separator = ModelText::decimalSeparator();
    std::vector<BreakdownPart> parts;
    for (const StorageItem& part : item.parts) {
        std::optional<QByteArray> path = pathBytes(part.path);
        // Looked up before the row is made, because the path is moved into the row ahead of the
        // `exists` field and would be empty by then.
        const bool present = isKnownPresent(path);
        parts.push_back({ .key = QByteArray::fromStdString(part.id),
            .title = text(part.title),
            .explanation = text(part.explanation),
            .sizeText = text(BreakdownTexts::sizeText(part.bytes, separator)),
            .path = std::move(path),
            .exists = present });
    }
    std::optional<QByteArray> path = pathBytes(item.path);
    const bool present = isKnownPresent(path);
    // The fraction is the item's share of its group: 30 bytes of 120 give 0.25. An item of unknown
    // size counts as 0, and the divisor is at least 1, so a group with a total of 0 gives 0
    // instead of a division by zero.
    return { .key = QByteArray::fromStdString(item.id),
        .title = text(item.title),
        .explanation = text(item.explanation),
        .sizeText = text(BreakdownTexts::sizeText(item.bytes, separator)),
        .sizeTooltip = text(BreakdownTexts::sizeTooltip(item.bytes)),
        .fraction = static_cast<double>(item.bytes.value_or(0))
            / static_cast<double>(std::max<std::uint64_t>(total, 1)),
        .path = std::move(path),
        .exists = present,
        .cloneNote = text(BreakdownTexts::cloneNote(item.sharedWithClones, separator)),
        .notes = badgesOf(item),
        .parts = std::move(parts) };
}

// Reuses the item list of each group that was shown before, found by the group's id, so that the
// view keeps its model and the rows in it are updated. Lists are created with the presenter as
// parent, so those still in use go with it.
void BreakdownPresenter::refreshGroups(const StorageReport& report)
{
    std::vector<BreakdownGroupRow> rows;
    QHash<QByteArray, BreakdownItemList*> kept;
    for (const StorageGroup& group : report.groups) {
        const QByteArray key = QByteArray::fromStdString(group.id);
        // take() also removes the list from m_itemLists, so what is left there after the loop
        // belongs to groups that are gone.
        BreakdownItemList* items = m_itemLists.take(key);
        if (!items)
            items = new BreakdownItemList(this);
        // Worked out once per group, since each item's fraction and the group's own text use the
        // same total.
        const std::uint64_t total = group.total();
        std::vector<StorageItemRow> itemRows;
        for (const StorageItem& item : group.items)
            itemRows.push_back(itemRow(item, total));
        items->setRows(std::move(itemRows));
        kept.insert(key, items);
        rows.push_back({ .key = key,
            .title = text(group.title),
            .explanation = text(group.explanation),
            .totalText = ModelText::bytes(total),
            .items = items });
    }
    // Must come before the deletion below: the old rows hold plain pointers to the lists that are
    // about to go.
    m_groups.setRows(std::move(rows));
    // Lists of groups no longer shown go once the view has let go of them.
    for (BreakdownItemList* gone : std::as_const(m_itemLists))
        gone->deleteLater();
    // From here on m_itemLists holds just the lists on show, which applyPresence() relies on when
    // it updates them.
    m_itemLists = kept;
    checkPaths(report);
}

// Testing a path can block, for example on a slow network mount, so it is kept apart from filling
// the rows. The first function works on its own copy of the paths and touches no member; the
// second one applies the result.
void BreakdownPresenter::checkPaths(const StorageReport& report)
{
    // Each call makes the earlier ones out of date: if answer 4 arrives when the counter is
    // already at 5, it is dropped, and the rows wait for answer 5.
    const std::uint64_t generation = ++m_pathsGeneration;
    runThenApply(
        m_poster.handle(),
        [paths = pathsOf(report)] {
            QHash<QByteArray, bool> present;
            for (const auto& [path, bytes] : paths)
                present.insert(bytes, exists(path));
            return present;
        },
        [this, generation](QHash<QByteArray, bool> present) {
            // The poster dies with the presenter, so this runs only while it lives.
            if (generation == m_pathsGeneration)
                applyPresence(std::move(present));
        });
}

void BreakdownPresenter::applyPresence(QHash<QByteArray, bool> present)
{
    // Kept after this call as well, so the next refresh() can fill in known paths at once instead
    // of showing them as missing until the new answer comes. Replacing the whole map drops paths
    // of older reports.
    m_present = std::move(present);
    for (BreakdownItemList* items : std::as_const(m_itemLists)) {
        // Works on a copy and hands it back through setRows(), so the change passes through the
        // list model and the view gets to know of it.
        std::vector<StorageItemRow> rows = items->rows();
        for (StorageItemRow& row : rows) {
            row.exists = isKnownPresent(row.path);
            for (BreakdownPart& part : row.parts)
                part.exists = isKnownPresent(part.path);
        }
        items->setRows(std::move(rows));
    }
}

void BreakdownPresenter::pageShown()
{
    // A highlight left from the last visit is cleared, and the signal goes out only if there was
    // one.
    if (!m_highlighted.isEmpty()) {
        m_highlighted.clear();
        Q_EMIT highlightedChanged();
    }
    // Showing the page measures only when there is nothing to show and nothing under way; an
    // existing report stays until measure() is called.
    if (m_app && !hasReport() && !isMeasuring())
        measure();
}

void BreakdownPresenter::measure()
{
    if (m_app)
        m_app->measureBreakdown();
}

void BreakdownPresenter::scanHome()
{
    if (m_app)
        m_app->scanHome();
}

void BreakdownPresenter::showSuggestions()
{
    if (m_app)
        m_app->window()->setSection(WindowState::AppSection::suggestions);
}

void BreakdownPresenter::openAccessSettings()
{
    // Opens the help topic about full disk access in the app's own window.
    if (m_app)
        m_app->window()->setHelpTopic(WindowState::HelpTopic::fullDiskAccess);
}

void BreakdownPresenter::enterLegendEntry(const QString& id)
{
    if (id == m_highlighted)
        return;
    m_highlighted = id;
    Q_EMIT highlightedChanged();
}

// When the pointer moves from one entry straight to the next, entering B may be reported before
// leaving A. The late leave of A then no longer matches the highlighted id and is ignored, so B
// stays highlighted.
void BreakdownPresenter::leaveLegendEntry(const QString& id)
{
    if (id != m_highlighted)
        return;
    m_highlighted.clear();
    Q_EMIT highlightedChanged();
}

} // namespace spacehound
