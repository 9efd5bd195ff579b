/*
 * Measures where a volume's storage goes, off the main thread, and hands the result to the views
 * as list rows and one report value. A measurement runs in the model's single task slot, sends its
 * progress steps back through the poster, and ends in publishing, which replaces the stored report
 * before the rows and the change signal. The report value is built from that stored report on
 * request. Members change on the main thread; the worker gets copies of what it needs.
 */
#include "App/Models/BreakdownModel.hpp"

#include <QVariantList>
#include <QVariantMap>

#include <utility>

#include "App/Models/ChangedValue.hpp"
#include "App/Models/ModelText.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

// Converts an item and, by recursion, its nested parts; an item without parts ends the descent
// with an empty list.
QVariantMap itemMap(const StorageItem& item)
{
    QVariantList notes;
    for (const StorageItem::Note note : item.notes)
        notes.append(QString::fromUtf8(rawValue(note)));
    QVariantList parts;
    for (const StorageItem& part : item.parts)
        parts.append(itemMap(part));
    return {
        { "id", QString::fromStdString(item.id) },
        { "title", QString::fromStdString(item.title) },
        { "explanation", QString::fromStdString(item.explanation) },
        // Null when the place could not be read, which is never shown as zero.
        { "bytes", item.bytes ? QVariant::fromValue(*item.bytes) : QVariant() },
        { "path", item.path ? QVariant(ModelText::exactBytes(*item.path)) : QVariant() },
        { "displayPath", item.path ? QVariant(ModelText::display(*item.path)) : QVariant() },
        { "notes", notes },
        { "parts", parts },
        { "sharedWithClones", QVariant::fromValue(item.sharedWithClones) },
        { "bytesOnOtherVolumes", QVariant::fromValue(item.bytesOnOtherVolumes) },
    };
}

using GroupField = RowField<BreakdownModel, StorageGroup>;
// Each row value is computed when it is read, so reading `items` converts the group's whole tree
// of items anew.
constexpr GroupField groupFields[] = {
    { BreakdownModel::GroupIdRole, "id",
        [](const BreakdownModel&, const StorageGroup& group) {
            return QVariant(QString::fromStdString(group.id));
        } },
    { BreakdownModel::GroupTitleRole, "title",
        [](const BreakdownModel&, const StorageGroup& group) {
            return QVariant(QString::fromStdString(group.title));
        } },
    { BreakdownModel::GroupExplanationRole, "explanation",
        [](const BreakdownModel&, const StorageGroup& group) {
            return QVariant(QString::fromStdString(group.explanation));
        } },
    { BreakdownModel::GroupTotalRole, "total",
        [](const BreakdownModel&, const StorageGroup& group) { return QVariant::fromValue(group.total()); } },
    { BreakdownModel::GroupItemsRole, "items",
        [](const BreakdownModel&, const StorageGroup& group) {
            QVariantList items;
            for (const StorageItem& item : group.items)
                items.append(itemMap(item));
            return QVariant(items);
        } },
};

} // namespace

BreakdownModel::BreakdownModel(QObject* parent)
    : BreakdownModel(Options {}, parent)
{
}

BreakdownModel::BreakdownModel(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_groups(*this, groupFields)
{
}

void BreakdownModel::measure(std::shared_ptr<const ScanTree> tree, bool hasFullDiskAccess)
{
    setIsWanted(true);
    // The task slot drops a replaced task's result, but steps travel through the model's own
    // poster, so they need this number. If measurement 1 has a step queued when measurement 2
    // starts, the step arrives carrying 1, no longer matches 2, and is ignored.
    const std::uint64_t number = ++m_measurementNumber;
    setIsMeasuring(true);
    setStep(firstStep);
    auto showStep = [this, number](std::string step) {
        if (number == m_measurementNumber)
            setStep(std::move(step));
    };
    // The worker calls showStep only by posting it, since it touches the model; the poster drops
    // such calls once the model is gone.
    m_task.start(
        [sources = m_options.sources, guide = m_options.fieldGuide, hasFullDiskAccess, tree = std::move(tree),
            poster = m_poster.handle(), showStep](std::stop_token stop) {
            // Resolving the home folder touches the file system, so it happens here too.
            const std::string home = Paths::home();
            StorageBreakdown::Sources chosen
                = sources ? *sources : StorageBreakdown::sourcesOfThisMachine(home);
            // Sources that bring their own field guide keep it; the one from the options only
            // fills the gap.
            if (!chosen.fieldGuide)
                chosen.fieldGuide = guide;
            const StorageBreakdown breakdown(home, hasFullDiskAccess, std::move(chosen));
            const StorageBreakdown::Progress progress = [&poster, &showStep](const std::string& step) {
                poster.post([showStep, step] { showStep(step); });
            };
            return breakdown.report(tree, progress, std::move(stop));
        },
        [this](StorageReport report) {
            // The report is in place before isMeasuring drops, so whoever reacts to that change
            // already finds it. A replaced measurement never gets here, so it cannot clear the
            // flag while its successor runs.
            publish(std::move(report));
            setIsMeasuring(false);
        });
}

// Measures again after a scan only once a breakdown is wanted, which measuring itself turns on.
void BreakdownModel::scanFinished(std::shared_ptr<const ScanTree> tree, bool hasFullDiskAccess)
{
    if (m_isWanted)
        measure(std::move(tree), hasFullDiskAccess);
}

void BreakdownModel::publish(StorageReport report)
{
    // A new report always tells the page, even when it reads as the last one did.
    m_report = std::move(report);
    m_groups.reset(m_report->groups);
    Q_EMIT reportChanged();
}

BreakdownReport BreakdownModel::reportMap() const
{
    // Before the first report is published, the views get a default value.
    if (!m_report)
        return {};
    const StorageReport& report = *m_report;
    QList<BreakdownSnapshot> snapshots;
    for (const LocalSnapshots::Snapshot& snapshot : report.snapshots) {
        snapshots.append({ QString::fromStdString(snapshot.name), snapshot.date.has_value(),
            snapshot.date ? snapshot.date->secondsSince1970 : 0 });
    }
    // Optional figures go out as a flag followed by a number: an unknown `unaccounted` gives false
    // and 0, a measured zero gives true and 0. The values are matched by position, so their order
    // must follow BreakdownReport.
    return { report.date.secondsSince1970, QString::fromStdString(report.volumeName), report.capacity,
        report.used, report.free(), report.purgeable, report.accounted(), report.unaccounted.has_value(),
        report.unaccounted.value_or(0), report.inUse.has_value(), report.inUse.value_or(0), report.overlap,
        snapshots, report.homeMeasured, report.hasFullDiskAccess };
}

void BreakdownModel::setIsMeasuring(bool isMeasuring)
{
    if (assignChanged(m_isMeasuring, isMeasuring))
        Q_EMIT isMeasuringChanged();
}

void BreakdownModel::setStep(std::string step)
{
    if (assignChanged(m_step, std::move(step)))
        Q_EMIT stepChanged();
}

void BreakdownModel::setIsWanted(bool isWanted)
{
    if (assignChanged(m_isWanted, isWanted))
        Q_EMIT isWantedChanged();
}

} // namespace spacehound
