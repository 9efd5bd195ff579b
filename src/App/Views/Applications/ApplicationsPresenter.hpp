#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "App/Models/AppsModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Views/AppBinding.hpp"
#include "App/Views/Applications/AppDetailPresenter.hpp"
#include "App/Views/Applications/ApplicationsLists.hpp"
#include "App/Views/Applications/LeftoversPresenter.hpp"
#include "App/Views/Applications/LoginItemsPresenter.hpp"
#include "App/Views/Applications/UpdatesPresenter.hpp"
#include "App/Views/Lists/TabList.hpp"

namespace spacehound {

// What the applications page shows, worked out from the app model's applications and usage: the header,
// the tab picker, the apps tab's filtered list and selection, and the alert of a login item that could not
// be switched; the detail pane and the other three tabs have presenters of their own, made and kept here.
// The page calls appear() when it is shown and disappear() when it goes, which start and stop the usage
// readings. Kept for the run by the window's presenters; main thread only.
class ApplicationsPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(spacehound::AppModel* app READ app WRITE setApp NOTIFY appChanged REQUIRED)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    // The picker's tabs, in the order of AppsModel::Tab.
    Q_PROPERTY(spacehound::TabList* tabs READ tabs CONSTANT)
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged)
    // The apps tab's filter text, as typed.
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(spacehound::AppRowList* apps READ apps CONSTANT)
    Q_PROPERTY(QByteArray selectedPath READ selectedPath WRITE setSelectedPath NOTIFY selectionChanged)
    // The selected app's row in `apps`, -1 when none is selected or the filter hides it.
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectionChanged)
    Q_PROPERTY(QString launchItemError READ launchItemError NOTIFY launchItemErrorChanged)
    Q_PROPERTY(bool hasLaunchItemError READ hasLaunchItemError NOTIFY launchItemErrorChanged)
    Q_PROPERTY(spacehound::AppDetailPresenter* detail READ detail CONSTANT)
    Q_PROPERTY(spacehound::LeftoversPresenter* leftovers READ leftovers CONSTANT)
    Q_PROPERTY(spacehound::UpdatesPresenter* updates READ updates CONSTANT)
    Q_PROPERTY(spacehound::LoginItemsPresenter* loginItems READ loginItems CONSTANT)

public:
    explicit ApplicationsPresenter(QObject* parent = nullptr);

    [[nodiscard]] AppModel* app() const { return m_app; }
    void setApp(AppModel* app);

    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] TabList* tabs() { return &m_tabs; }
    [[nodiscard]] int tabIndex() const;
    void setTabIndex(int index);
    [[nodiscard]] QString filter() const { return m_filter; }
    void setFilter(const QString& filter);
    [[nodiscard]] AppRowList* apps() { return &m_apps; }
    [[nodiscard]] QByteArray selectedPath() const;
    void setSelectedPath(const QByteArray& path);
    [[nodiscard]] int selectedRow() const;
    [[nodiscard]] QString launchItemError() const;
    [[nodiscard]] bool hasLaunchItemError() const;
    [[nodiscard]] AppDetailPresenter* detail() { return &m_detail; }
    [[nodiscard]] LeftoversPresenter* leftovers() { return &m_leftovers; }
    [[nodiscard]] UpdatesPresenter* updates() { return &m_updates; }
    [[nodiscard]] LoginItemsPresenter* loginItems() { return &m_loginItems; }

    // The page is shown: the applications are read on the first visit of the run, and the usage readings
    // start.
    Q_INVOKABLE void appear();
    // The page goes: the usage readings stop.
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void dismissLaunchItemError();
    // Selects the app of a row of `apps` (the arrow keys); a row out of range changes nothing.
    Q_INVOKABLE void selectRow(int row);

Q_SIGNALS:
    void appChanged();
    void subtitleChanged();
    void tabIndexChanged();
    void filterChanged();
    void selectionChanged();
    void launchItemErrorChanged();

private:
    void rebuild();

    QPointer<AppModel> m_app;
    QString m_filter;
    AppRowList m_apps;
    AppDetailPresenter m_detail;
    LeftoversPresenter m_leftovers;
    UpdatesPresenter m_updates;
    LoginItemsPresenter m_loginItems;
    TabList m_tabs;
};

} // namespace spacehound
