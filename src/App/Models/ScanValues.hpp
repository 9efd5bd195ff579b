#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "ScanEngine/ScanTarget.hpp"
#include "ScanEngine/VolumeInfo.hpp"

namespace spacehound {

// A volume as QML reads it: its name and mount folder for display, its capacities as numbers (QML has no
// 64-bit integers; C++ reads the exact bytes from `info`) and its kind. Not `valid` while no volume is
// known.
struct VolumeDetails {
    Q_GADGET
    Q_PROPERTY(bool valid READ isValid CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString mountPath READ mountPath CONSTANT)
    Q_PROPERTY(double totalCapacity READ totalCapacity CONSTANT)
    Q_PROPERTY(double availableCapacity READ availableCapacity CONSTANT)
    Q_PROPERTY(double availableForImportantUsage READ availableForImportantUsage CONSTANT)
    Q_PROPERTY(bool isInternal READ isInternal CONSTANT)
    Q_PROPERTY(bool isRemovable READ isRemovable CONSTANT)
    Q_PROPERTY(bool isNetwork READ isNetwork CONSTANT)

public:
    std::optional<VolumeInfo> info;
    QString name;

    VolumeDetails() = default;
    explicit VolumeDetails(const std::optional<VolumeInfo>& volume);

    [[nodiscard]] bool isValid() const { return info.has_value(); }
    [[nodiscard]] QString mountPath() const;
    [[nodiscard]] double totalCapacity() const { return info ? static_cast<double>(info->totalCapacity) : 0; }
    [[nodiscard]] double availableCapacity() const
    {
        return info ? static_cast<double>(info->availableCapacity) : 0;
    }
    [[nodiscard]] double availableForImportantUsage() const
    {
        return info ? static_cast<double>(info->availableForImportantUsage) : 0;
    }
    [[nodiscard]] bool isInternal() const { return info && info->isInternal; }
    [[nodiscard]] bool isRemovable() const { return info && info->isRemovable; }
    [[nodiscard]] bool isNetwork() const { return info && info->isNetwork; }

    friend bool operator==(const VolumeDetails&, const VolumeDetails&) = default;
};

// What a scan measures, as QML reads it: the kind's raw value ("home", "wholeMac", "folder"; empty for
// none) and, for a folder, its path for display.
struct ScanTargetDetails {
    Q_GADGET
    Q_PROPERTY(QString kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)

public:
    QString kind;
    QString path;

    ScanTargetDetails() = default;
    explicit ScanTargetDetails(const std::optional<ScanTarget>& target);

    friend bool operator==(const ScanTargetDetails&, const ScanTargetDetails&) = default;
};

// One of the biggest items at the scan's top level while it runs: its name for display, its size so far
// and whether it is a folder.
struct ScanTopLevelItem {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(double bytes MEMBER bytes CONSTANT)
    Q_PROPERTY(bool isDirectory MEMBER isDirectory CONSTANT)

public:
    QString name;
    double bytes = 0;
    bool isDirectory = false;

    friend bool operator==(const ScanTopLevelItem&, const ScanTopLevelItem&) = default;
};

} // namespace spacehound
