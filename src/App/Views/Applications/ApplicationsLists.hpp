#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "App/Models/AppsModel.hpp"
#include "App/Models/RowListModel.hpp"

namespace spacehound {

struct AppRow;
struct SupportFileRow;
struct LeftoverRow;
struct AppUpdateRow;
struct LoginItemRow;

// The applications page's lists, each filled by its presenter on the main thread. A row is keyed by the
// exact bytes of its file's path, which its path role gives back.

// The apps tab's list: one row per application the filter lets through, largest first.
class AppRowList : public RowListModel<AppRowList, AppRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the applications page's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        PathRole = Qt::UserRole + 1, // exact bytes
        NameRole,
        CaptionRole,
        IsAppleRole,
        IsMeasuredRole,
        SizeTextRole,
        IconSourceRole,
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    // The row of the app at `path`, or -1.
    Q_INVOKABLE [[nodiscard]] int indexOf(const QByteArray& path) const { return indexOfKey(path); }

    [[nodiscard]] QVariant value(const AppRow& row, int role) const;
    static constexpr ListRole roles[] = { { PathRole, "path" }, { NameRole, "name" },
        { CaptionRole, "caption" }, { IsAppleRole, "isApple" }, { IsMeasuredRole, "isMeasured" },
        { SizeTextRole, "sizeText" }, { IconSourceRole, "iconSource" } };

Q_SIGNALS:
    void countChanged();
};

// The detail pane's support files of the selected application, in the application's order.
class SupportFileList : public RowListModel<SupportFileList, SupportFileRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the applications page's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { PathRole = Qt::UserRole + 1, NameRole, PlaceRole, SizeTextRole, CheckedRole };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant value(const SupportFileRow& row, int role) const;
    static constexpr ListRole roles[] = { { PathRole, "path" }, { NameRole, "name" }, { PlaceRole, "place" },
        { SizeTextRole, "sizeText" }, { CheckedRole, "checked" } };

Q_SIGNALS:
    void countChanged();
};

// The leftovers tab's support files of applications no longer installed.
class LeftoverList : public RowListModel<LeftoverList, LeftoverRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the applications page's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { PathRole = Qt::UserRole + 1, NameRole, DetailRole, SizeTextRole, StagedRole, CheckedRole };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant value(const LeftoverRow& row, int role) const;
    static constexpr ListRole roles[]
        = { { PathRole, "path" }, { NameRole, "name" }, { DetailRole, "detail" },
              { SizeTextRole, "sizeText" }, { StagedRole, "staged" }, { CheckedRole, "checked" } };

Q_SIGNALS:
    void countChanged();
};

// The updates tab's applications with their update states, those with an update first.
class AppUpdateList : public RowListModel<AppUpdateList, AppUpdateRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the applications page's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        PathRole = Qt::UserRole + 1,
        NameRole,
        VersionLineRole,
        IconSourceRole,
        UpdateStateRole, // an AppsModel.UpdateState
        StatusTextRole,
        TooltipRole,
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant value(const AppUpdateRow& row, int role) const;
    static constexpr ListRole roles[] = { { PathRole, "path" }, { NameRole, "name" },
        { VersionLineRole, "versionLine" }, { IconSourceRole, "iconSource" },
        { UpdateStateRole, "updateState" }, { StatusTextRole, "statusText" }, { TooltipRole, "tooltip" } };

Q_SIGNALS:
    void countChanged();
};

// The login items tab's autostart entries, in section order.
class LoginItemList : public RowListModel<LoginItemList, LoginItemRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the applications page's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        PlistPathRole = Qt::UserRole + 1, // exact bytes
        LabelRole,
        DetailRole,
        SymbolRole,
        SectionRole, // the scope's title
        IsOnRole,
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant value(const LoginItemRow& row, int role) const;
    static constexpr ListRole roles[]
        = { { PlistPathRole, "plistPath" }, { LabelRole, "label" }, { DetailRole, "detail" },
              { SymbolRole, "symbol" }, { SectionRole, "section" }, { IsOnRole, "isOn" } };

Q_SIGNALS:
    void countChanged();
};

struct AppRow {
    QByteArray key; // the app's path, exact bytes
    QString name;
    QString caption;
    bool isApple = false;
    bool isMeasured = false;
    QString sizeText;
    QUrl iconSource;

    bool operator==(const AppRow&) const = default;
};

struct SupportFileRow {
    QByteArray key; // the file's path, exact bytes
    QString name;
    QString place;
    QString sizeText;
    bool checked = false;

    bool operator==(const SupportFileRow&) const = default;
};

struct LeftoverRow {
    QByteArray key; // the file's path, exact bytes
    QString name;
    QString detail;
    QString sizeText;
    bool staged = false;
    bool checked = false;

    bool operator==(const LeftoverRow&) const = default;
};

struct AppUpdateRow {
    QByteArray key; // the app's path, exact bytes
    QString name;
    QString versionLine;
    QUrl iconSource;
    AppsModel::UpdateState updateState = AppsModel::UpdateState::none;
    QString statusText;
    QString tooltip;

    bool operator==(const AppUpdateRow&) const = default;
};

struct LoginItemRow {
    QByteArray key; // the entry's file, exact bytes
    QString label;
    QString detail;
    QString symbol;
    QString section;
    bool isOn = false;

    bool operator==(const LoginItemRow&) const = default;
};

} // namespace spacehound
