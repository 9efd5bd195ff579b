#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "App/Models/BackgroundTask.hpp"
#include "App/Models/RowListModel.hpp"
#include "StorageBreakdown/StorageBreakdown.hpp"

namespace spacehound {

// A local snapshot of the disk as the breakdown lists it: its name and, when known, its date.
struct BreakdownSnapshot {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool hasDate MEMBER hasDate CONSTANT)
    Q_PROPERTY(double date MEMBER date CONSTANT)

public:
    QString name;
    bool hasDate = false;
    double date = 0; // seconds since 1970; 0 without a date

    friend bool operator==(const BreakdownSnapshot&, const BreakdownSnapshot&) = default;
};

// The figures of a breakdown report as QML reads them, in bytes; unaccounted and inUse are 0 when they
// could not be told, which hasUnaccounted and hasInUse say. All empty while there is no report.
struct BreakdownReport {
    Q_GADGET
    Q_PROPERTY(double date MEMBER date CONSTANT)
    Q_PROPERTY(QString volumeName MEMBER volumeName CONSTANT)
    Q_PROPERTY(quint64 capacity MEMBER capacity CONSTANT)
    Q_PROPERTY(quint64 used MEMBER used CONSTANT)
    Q_PROPERTY(quint64 free MEMBER free CONSTANT)
    Q_PROPERTY(quint64 purgeable MEMBER purgeable CONSTANT)
    Q_PROPERTY(quint64 accounted MEMBER accounted CONSTANT)
    Q_PROPERTY(bool hasUnaccounted MEMBER hasUnaccounted CONSTANT)
    Q_PROPERTY(quint64 unaccounted MEMBER unaccounted CONSTANT)
    Q_PROPERTY(bool hasInUse MEMBER hasInUse CONSTANT)
    Q_PROPERTY(quint64 inUse MEMBER inUse CONSTANT)
    Q_PROPERTY(quint64 overlap MEMBER overlap CONSTANT)
    Q_PROPERTY(QList<spacehound::BreakdownSnapshot> snapshots MEMBER snapshots CONSTANT)
    Q_PROPERTY(bool homeMeasured MEMBER homeMeasured CONSTANT)
    Q_PROPERTY(bool hasFullDiskAccess MEMBER hasFullDiskAccess CONSTANT)

public:
    double date = 0; // seconds since 1970
    QString volumeName;
    quint64 capacity = 0;
    quint64 used = 0;
    quint64 free = 0;
    quint64 purgeable = 0;
    quint64 accounted = 0;
    bool hasUnaccounted = false;
    quint64 unaccounted = 0;
    bool hasInUse = false;
    quint64 inUse = 0;
    quint64 overlap = 0;
    QList<BreakdownSnapshot> snapshots;
    bool homeMeasured = false;
    bool hasFullDiskAccess = false;

    friend bool operator==(const BreakdownReport&, const BreakdownReport&) = default;
};

// The model behind the breakdown page: the last finished report of what fills the startup disk, whether a
// measurement runs and which step it is on. A measurement runs on Qt's pool; a newer one cancels it, and
// only the newest publishes its report. Once a breakdown was asked for, every later scan measures again.
// Owned by the app model, on the main thread.
class BreakdownModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY reportChanged)
    // The report's figures and snapshots; its groups are `groups`.
    Q_PROPERTY(spacehound::BreakdownReport report READ reportMap NOTIFY reportChanged)
    Q_PROPERTY(QAbstractItemModel* groups READ groupList CONSTANT)
    Q_PROPERTY(bool isMeasuring READ isMeasuring NOTIFY isMeasuringChanged)
    Q_PROPERTY(QString step READ stepText NOTIFY stepChanged)
    Q_PROPERTY(bool isWanted READ isWanted NOTIFY isWantedChanged)

public:
    // The roles of its list, named by its table of fields.
    enum GroupRole {
        GroupIdRole = Qt::UserRole + 1,
        GroupTitleRole,
        GroupExplanationRole,
        GroupTotalRole,
        GroupItemsRole,
    };

    static constexpr const char* firstStep = "Reading how the disk is divided";

    struct Options {
        // Where the report reads its facts; this machine's when left empty.
        std::optional<StorageBreakdown::Sources> sources;
        // The program's field guide, read by each measurement unless `sources` names one.
        std::shared_ptr<const FieldGuide> fieldGuide = nullptr;
    };

    explicit BreakdownModel(QObject* parent = nullptr);
    BreakdownModel(Options options, QObject* parent);

    // Starts a measurement of the startup disk with the home folder of this run, reusing `tree` (the
    // current scan, or none) where it covers a place, and returns at once; the running one is cancelled.
    // From now on the breakdown is wanted.
    void measure(std::shared_ptr<const ScanTree> tree, bool hasFullDiskAccess);
    // After each successful scan: measures again with the new tree when a breakdown was asked for.
    void scanFinished(std::shared_ptr<const ScanTree> tree, bool hasFullDiskAccess);

    [[nodiscard]] const std::optional<StorageReport>& report() const { return m_report; }
    [[nodiscard]] bool isMeasuring() const { return m_isMeasuring; }
    [[nodiscard]] const std::string& step() const { return m_step; }
    [[nodiscard]] bool isWanted() const { return m_isWanted; }

    [[nodiscard]] bool hasReport() const { return m_report.has_value(); }
    [[nodiscard]] BreakdownReport reportMap() const;
    [[nodiscard]] QAbstractItemModel* groupList() { return &m_groups; }
    [[nodiscard]] QString stepText() const { return QString::fromStdString(m_step); }

Q_SIGNALS:
    void reportChanged();
    void isMeasuringChanged();
    void stepChanged();
    void isWantedChanged();

private:
    void publish(StorageReport report);
    void setIsMeasuring(bool isMeasuring);
    void setStep(std::string step);
    void setIsWanted(bool isWanted);

    Options m_options;
    std::optional<StorageReport> m_report;
    RowFieldListModel<BreakdownModel, StorageGroup> m_groups;
    bool m_isMeasuring = false;
    std::string m_step;
    bool m_isWanted = false;
    // Step texts of a measurement that was replaced are not shown.
    std::uint64_t m_measurementNumber = 0;
    MainThreadPoster m_poster;
    BackgroundTask m_task;
};

} // namespace spacehound
