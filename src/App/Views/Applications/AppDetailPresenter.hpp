#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <set>
#include <string>

#include "App/Shell/AppModel.hpp"
#include "App/Views/AppBinding.hpp"
#include "App/Views/Applications/ApplicationsLists.hpp"

namespace spacehound {

// The applications page's detail pane for the selected application: its identity, its three size figures,
// its support files with their check boxes, why it cannot be uninstalled, and while it runs its usage card.
// Uninstalling stages the application (where it may go to the Trash) and the checked support files with
// the source "Applications", then opens the review. Support files that start unchecked are the launch
// agents and daemons; the check boxes reset whenever the pane is shown again, and files measured after
// that start as their kind says while earlier choices stay. Made and kept by the applications presenter;
// main thread only.
class AppDetailPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the applications presenter.")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QByteArray path READ path NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString pathLine READ pathLine NOTIFY changed)
    Q_PROPERTY(QUrl iconSource READ iconSource NOTIFY changed)
    Q_PROPERTY(QString appSizeText READ appSizeText NOTIFY changed)
    Q_PROPERTY(QString supportSizeText READ supportSizeText NOTIFY changed)
    Q_PROPERTY(QString supportCountText READ supportCountText NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(bool hasSupportFiles READ hasSupportFiles NOTIFY changed)
    Q_PROPERTY(QString supportHeading READ supportHeading NOTIFY changed)
    // The note that launch agents start unchecked, shown when one of the support files is one.
    Q_PROPERTY(bool showsAgentNote READ showsAgentNote NOTIFY changed)
    Q_PROPERTY(spacehound::SupportFileList* supportFiles READ supportFiles CONSTANT)
    Q_PROPERTY(QString blockReason READ blockReason NOTIFY changed)
    Q_PROPERTY(bool isBlocked READ isBlocked NOTIFY changed)
    Q_PROPERTY(bool canUninstall READ canUninstall NOTIFY changed)
    // How a Flatpak or Snap application itself is removed (only its data can go to the Trash); else "".
    Q_PROPERTY(QString removalNote READ removalNote NOTIFY changed)
    Q_PROPERTY(bool usageVisible READ usageVisible NOTIFY usageChanged)
    Q_PROPERTY(QString usageHeading READ usageHeading NOTIFY changed)
    // "13% CPU · 45 MB memory" from the latest reading; "" before the first.
    Q_PROPERTY(QString latestReading READ latestReading NOTIFY usageChanged)
    // Two readings or more: the charts; else "Measuring…".
    Q_PROPERTY(bool hasCharts READ hasCharts NOTIFY usageChanged)

public:
    explicit AppDetailPresenter(QObject* parent = nullptr);

    void setApp(AppModel* app);
    // Shows the application at `path` (none for nothing) and runs the appear step.
    void show(std::optional<std::string> path);

    [[nodiscard]] bool shown() const { return m_shown.has_value(); }
    [[nodiscard]] QByteArray path() const;
    [[nodiscard]] QString name() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QString pathLine() const;
    [[nodiscard]] QUrl iconSource() const;
    [[nodiscard]] QString appSizeText() const;
    [[nodiscard]] QString supportSizeText() const;
    [[nodiscard]] QString supportCountText() const;
    [[nodiscard]] QString totalText() const;
    [[nodiscard]] bool hasSupportFiles() const;
    [[nodiscard]] QString supportHeading() const;
    [[nodiscard]] bool showsAgentNote() const;
    [[nodiscard]] SupportFileList* supportFiles() { return &m_supportFiles; }
    [[nodiscard]] QString blockReason() const { return m_blockReason; }
    [[nodiscard]] bool isBlocked() const { return !m_blockReason.isEmpty(); }
    [[nodiscard]] bool canUninstall() const;
    [[nodiscard]] QString removalNote() const;
    [[nodiscard]] bool usageVisible() const;
    [[nodiscard]] QString usageHeading() const;
    [[nodiscard]] QString latestReading() const;
    [[nodiscard]] bool hasCharts() const;

    // The pane is shown again: every support file starts as its kind says, and the usage history followed is
    // this application's.
    Q_INVOKABLE void appear();
    // A support file's check box.
    Q_INVOKABLE void toggle(const QByteArray& path);
    // Stages the application and the checked support files, then asks for the review.
    Q_INVOKABLE void uninstall();

    // The checked support files, in list order.
    [[nodiscard]] std::vector<std::string> checkedPaths() const;

Q_SIGNALS:
    void changed();
    void usageChanged();

private:
    [[nodiscard]] const InstalledApp* current() const;
    // The model's application changed (measured, or a new load): new support files start as their kind
    // says.
    void refresh();
    void refreshRows();
    void refreshBlockReason();

    QPointer<AppModel> m_app;
    std::optional<std::string> m_shown;
    std::set<std::string> m_unchecked;
    std::set<std::string> m_seen; // support files the check boxes were set for
    QString m_blockReason;
    SupportFileList m_supportFiles;
};

} // namespace spacehound
