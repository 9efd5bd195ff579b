#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "App/Models/ScanValues.hpp"
#include "App/ViewCore/DiskBreakdown.hpp"

namespace spacehound {

class ViewPalette;

// A volume split for the ring chart (the overview's hero ring and the menu-bar panel's small one): binds
// a volume, as `ScanModel.volume` gives it (not valid for none), and the reclaimable bytes per
// category, and offers the slices with their colours resolved for the current appearance. GUI thread.
class DiskBreakdownModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(spacehound::VolumeDetails volume READ volume WRITE setVolume NOTIFY inputsChanged)
    // Bytes by a category's raw value ("caches", "developer", …).
    Q_PROPERTY(QVariantMap categoryBytes READ categoryBytes WRITE setCategoryBytes NOTIFY inputsChanged)
    // For RingChart.slices: { id, label, value, color, detail } in ring order, then kept, purgeable, free.
    Q_PROPERTY(QVariantList slices READ slices NOTIFY breakdownChanged)
    // The ids of the category slices, for RingChart.bracketed.
    Q_PROPERTY(QStringList categoryIds READ categoryIds NOTIFY breakdownChanged)
    Q_PROPERTY(double reclaimable READ reclaimable NOTIFY breakdownChanged)
    Q_PROPERTY(double kept READ kept NOTIFY breakdownChanged)
    Q_PROPERTY(double purgeable READ purgeable NOTIFY breakdownChanged)
    Q_PROPERTY(double free READ free NOTIFY breakdownChanged)

public:
    explicit DiskBreakdownModel(QObject* parent = nullptr);

    [[nodiscard]] VolumeDetails volume() const { return m_volume; }
    void setVolume(const VolumeDetails& volume);
    [[nodiscard]] QVariantMap categoryBytes() const { return m_categoryBytes; }
    void setCategoryBytes(const QVariantMap& bytes);

    [[nodiscard]] QVariantList slices() const;
    [[nodiscard]] QStringList categoryIds() const;
    [[nodiscard]] double reclaimable() const { return static_cast<double>(m_breakdown.reclaimable); }
    [[nodiscard]] double kept() const { return static_cast<double>(m_breakdown.kept); }
    [[nodiscard]] double purgeable() const { return static_cast<double>(m_breakdown.purgeable); }
    [[nodiscard]] double free() const { return static_cast<double>(m_breakdown.free); }

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void inputsChanged();
    void breakdownChanged();

private:
    void rebuild();

    VolumeDetails m_volume;
    QVariantMap m_categoryBytes;
    DiskBreakdown m_breakdown;
    QPointer<ViewPalette> m_palette;
};

} // namespace spacehound
