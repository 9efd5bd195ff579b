#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/WindowState.hpp"
#include "App/ViewCore/SettingsChoices.hpp"
#include "App/Views/AppBinding.hpp"
#include "App/Views/Lists/TabList.hpp"
#include "App/Views/Settings/SettingsLists.hpp"

namespace spacehound {

// One of the Cleanup tab's day steppers: its label with the value, whether a press up or down would change
// it, and the two presses, each written to the settings at once. Made by the settings presenter.
class SettingsStepper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings presenter.")
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool canIncrease READ canIncrease NOTIFY changed)
    Q_PROPERTY(bool canDecrease READ canDecrease NOTIFY changed)

public:
    using Field = std::int64_t RuleSettings::*;

    SettingsStepper(
        Field field, SettingsChoices::Stepper range, QString before, QString after, QObject* parent);

    void setSettings(AppSettings* settings);

    [[nodiscard]] QString text() const;
    [[nodiscard]] bool canIncrease() const;
    [[nodiscard]] bool canDecrease() const;

    Q_INVOKABLE void increase() { press(true); }
    Q_INVOKABLE void decrease() { press(false); }

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] std::int64_t value() const;
    void press(bool up);

    QPointer<AppSettings> m_settings;
    Field m_field;
    SettingsChoices::Stepper m_range;
    QString m_before;
    QString m_after;
};

// What the settings window shows and does, over the app model's settings: its four tabs (the selected one
// kept by the app model for the run), the General tab's appearance, default target, tray icon, access state
// and welcome; the Cleanup tab's steppers and size pickers and its "Apply and Look Again"; the Excluded tab's
// rows and selection; the Updates tab's automatic checks. Every change is written to the settings at once.
// Made by the window's content with the app model; main thread only.
class SettingsPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(spacehound::AppModel* app READ app WRITE setApp NOTIFY appChanged REQUIRED)
    // The picker's tabs, in the order of WindowState::SettingsTab.
    Q_PROPERTY(spacehound::TabList* tabs READ tabs CONSTANT)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)

    Q_PROPERTY(QStringList appearanceOptions READ appearanceOptions CONSTANT)
    Q_PROPERTY(int appearanceIndex READ appearanceIndex NOTIFY settingsChanged)
    Q_PROPERTY(QStringList targetOptions READ targetOptions NOTIFY settingsChanged)
    Q_PROPERTY(int targetIndex READ targetIndex NOTIFY settingsChanged)
    Q_PROPERTY(bool showsInTray READ showsInTray NOTIFY settingsChanged)
    Q_PROPERTY(bool hasFullDiskAccess READ hasFullDiskAccess NOTIFY accessChanged)

    Q_PROPERTY(spacehound::SettingsStepper* downloads READ downloads CONSTANT)
    Q_PROPERTY(spacehound::SettingsStepper* projects READ projects CONSTANT)
    Q_PROPERTY(spacehound::SettingsStepper* archives READ archives CONSTANT)
    Q_PROPERTY(spacehound::SettingsStepper* largeFileAge READ largeFileAge CONSTANT)
    Q_PROPERTY(QStringList largeFileOptions READ largeFileOptions CONSTANT)
    // -1 while the stored size is none of the options.
    Q_PROPERTY(int largeFileIndex READ largeFileIndex NOTIFY settingsChanged)
    Q_PROPERTY(QStringList duplicateOptions READ duplicateOptions CONSTANT)
    Q_PROPERTY(int duplicateIndex READ duplicateIndex NOTIFY settingsChanged)

    Q_PROPERTY(spacehound::ExcludedFolderList* excluded READ excluded CONSTANT)
    // The selected row, -1 when none is; the selection is kept by path, so it stays on its folder when rows
    // come or go.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)

    Q_PROPERTY(bool checksAutomatically READ checksAutomatically NOTIFY settingsChanged)

public:
    explicit SettingsPresenter(QObject* parent = nullptr);

    [[nodiscard]] AppModel* app() const { return m_app; }
    void setApp(AppModel* app);

    [[nodiscard]] TabList* tabs() { return &m_tabs; }
    [[nodiscard]] int tab() const;
    void setTab(int tab);

    [[nodiscard]] static QStringList appearanceOptions();
    [[nodiscard]] int appearanceIndex() const;
    [[nodiscard]] QStringList targetOptions() const;
    [[nodiscard]] int targetIndex() const;
    [[nodiscard]] bool showsInTray() const;
    [[nodiscard]] bool hasFullDiskAccess() const;

    [[nodiscard]] SettingsStepper* downloads() { return &m_downloads; }
    [[nodiscard]] SettingsStepper* projects() { return &m_projects; }
    [[nodiscard]] SettingsStepper* archives() { return &m_archives; }
    [[nodiscard]] SettingsStepper* largeFileAge() { return &m_largeFileAge; }
    [[nodiscard]] static QStringList largeFileOptions();
    [[nodiscard]] int largeFileIndex() const;
    [[nodiscard]] static QStringList duplicateOptions();
    [[nodiscard]] int duplicateIndex() const;

    [[nodiscard]] ExcludedFolderList* excluded() { return &m_excluded; }
    [[nodiscard]] int selectedIndex() const;
    // Selects the row at `index`; any other number clears the selection.
    Q_INVOKABLE void select(int index);

    [[nodiscard]] bool checksAutomatically() const;

    // "Match System", "Light" or "Dark": stored and applied at once.
    Q_INVOKABLE void chooseAppearance(int index);
    // "Home folder", "Whole Computer", or the stored folder (which changes nothing).
    Q_INVOKABLE void chooseTarget(int index);
    Q_INVOKABLE void setShowsInTray(bool shows);
    Q_INVOKABLE void showWelcomeAgain();
    Q_INVOKABLE void chooseLargeFileSize(int index);
    Q_INVOKABLE void chooseDuplicateSize(int index);
    // The suggestions' analysis again over the current tree with the settings as they are now.
    Q_INVOKABLE void applyAndLookAgain();
    // Folders from the folder chooser or a drop, appended unless their path is an entry already.
    Q_INVOKABLE void addFolders(const QList<QUrl>& urls);
    Q_INVOKABLE void removeSelected();
    Q_INVOKABLE void setChecksAutomatically(bool checks);
    // The Updates tab's footer for a build that is (or is not) configured for updates.
    Q_INVOKABLE [[nodiscard]] static QString updatesFooter(bool configured);

Q_SIGNALS:
    void appChanged();
    void tabChanged();
    void settingsChanged();
    void accessChanged();
    void selectionChanged();

private:
    [[nodiscard]] AppSettings* settings() const { return m_app ? m_app->settings() : nullptr; }
    void refreshExcluded();
    void setSelection(const QByteArray& path);

    QPointer<AppModel> m_app;
    QPointer<AppSettings> m_settings;
    SettingsStepper m_downloads;
    SettingsStepper m_projects;
    SettingsStepper m_archives;
    SettingsStepper m_largeFileAge;
    ExcludedFolderList m_excluded;
    QByteArray m_selection;
    TabList m_tabs;
};

} // namespace spacehound
