#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <string>
#include <vector>

#include "CleanupRules/RuleSettings.hpp"
#include "ScanEngine/ScanTarget.hpp"

namespace spacehound {

// The user's eight settings and the map page's two choices, kept in the preferences file of organisation and
// application "Spacehound"
// ($XDG_CONFIG_HOME/Spacehound/Spacehound.conf). Excluded folders are paths as bytes: one that is not
// UTF-8 is stored as its exact bytes and comes back unchanged. Each is read once, when the store is made,
// falling back to its default when it is missing or cannot be read (the fallback is not written); every
// assignment is written at once, and tells observers only when it changed the value. Owned by the app model;
// main thread only.
class AppSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(AppearanceSetting appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(AppearanceSetting appliedAppearance READ appliedAppearance NOTIFY appearanceApplied)
    // The excluded folders' exact bytes (QByteArray each), in stored order.
    Q_PROPERTY(QVariantList excludedFolders READ excludedFolderList NOTIFY excludedFoldersChanged)
    Q_PROPERTY(QVariantMap defaultTarget READ defaultTargetMap NOTIFY defaultTargetChanged)
    Q_PROPERTY(qint64 oldDownloadsDays READ oldDownloadsDays WRITE setOldDownloadsDays NOTIFY rulesChanged)
    Q_PROPERTY(qint64 projectStaleDays READ projectStaleDays WRITE setProjectStaleDays NOTIFY rulesChanged)
    Q_PROPERTY(qint64 archivesAgeDays READ archivesAgeDays WRITE setArchivesAgeDays NOTIFY rulesChanged)
    Q_PROPERTY(quint64 largeFileMinimumBytes READ largeFileMinimumBytes WRITE setLargeFileMinimumBytes NOTIFY
            rulesChanged)
    Q_PROPERTY(qint64 largeFileAgeDays READ largeFileAgeDays WRITE setLargeFileAgeDays NOTIFY rulesChanged)
    Q_PROPERTY(quint64 duplicateMinimumSize READ duplicateMinimumSize WRITE setDuplicateMinimumSize NOTIFY
            duplicateMinimumSizeChanged)
    Q_PROPERTY(
        bool showMenuBarExtra READ showMenuBarExtra WRITE setShowMenuBarExtra NOTIFY showMenuBarExtraChanged)
    Q_PROPERTY(bool automaticallyChecksForUpdates READ automaticallyChecksForUpdates WRITE
            setAutomaticallyChecksForUpdates NOTIFY automaticallyChecksForUpdatesChanged)
    Q_PROPERTY(bool hasCompletedOnboarding READ hasCompletedOnboarding WRITE setHasCompletedOnboarding NOTIFY
            hasCompletedOnboardingChanged)
    Q_PROPERTY(SpaceChartMode spaceChartMode READ spaceChartMode WRITE setSpaceChartMode NOTIFY
            spaceChartModeChanged)
    Q_PROPERTY(bool spaceShowsInspector READ spaceShowsInspector WRITE setSpaceShowsInspector NOTIFY
            spaceShowsInspectorChanged)

public:
    // The look of the program, stored by its raw value (the case name).
    enum class AppearanceSetting { system, light, dark };
    Q_ENUM(AppearanceSetting)

    // The map page's chart, stored by its raw value (the case name).
    enum class SpaceChartMode { sunburst, treemap };
    Q_ENUM(SpaceChartMode)

    static constexpr std::uint64_t defaultDuplicateMinimumSize = 1'000'000;

    // The preferences file of organisation and application "Spacehound" under $XDG_CONFIG_HOME (else
    // ~/.config), worked out from the environment on each call.
    [[nodiscard]] static QString standardFilePath();

    // Reads every setting of the preferences file at `filePath` once; writes nothing.
    explicit AppSettings(const QString& filePath = standardFilePath(), QObject* parent = nullptr);

    [[nodiscard]] static const char* rawValue(AppearanceSetting appearance);
    [[nodiscard]] static const char* rawValue(SpaceChartMode mode);

    [[nodiscard]] AppearanceSetting appearance() const { return m_appearance; }
    [[nodiscard]] const std::vector<std::string>& excludedFolders() const { return m_excludedFolders; }
    [[nodiscard]] const ScanTarget& defaultTarget() const { return m_defaultTarget; }
    [[nodiscard]] const RuleSettings& rules() const { return m_rules; }
    [[nodiscard]] std::uint64_t duplicateMinimumSize() const { return m_duplicateMinimumSize; }
    [[nodiscard]] bool showMenuBarExtra() const { return m_showMenuBarExtra; }
    [[nodiscard]] bool automaticallyChecksForUpdates() const { return m_automaticallyChecksForUpdates; }
    [[nodiscard]] bool hasCompletedOnboarding() const { return m_hasCompletedOnboarding; }
    [[nodiscard]] SpaceChartMode spaceChartMode() const { return m_spaceChartMode; }
    [[nodiscard]] bool spaceShowsInspector() const { return m_spaceShowsInspector; }
    // The look last given to the application by applyAppearance(); the views' palette follows it.
    [[nodiscard]] AppearanceSetting appliedAppearance() const { return m_appliedAppearance; }

    // Every setter writes the value to the preferences at once, also when it equals the stored one.
    void setAppearance(AppearanceSetting appearance);
    void setExcludedFolders(std::vector<std::string> folders);
    // Appends, in their order, the folders whose exact text is not an entry yet, and writes the list.
    void addExcludedFolders(const std::vector<std::string>& folders);
    // Removes every entry equal to `folder`, keeping the others' order, and writes the list.
    void removeExcludedFolder(const std::string& folder);
    void setDefaultTarget(ScanTarget target);
    void setRules(const RuleSettings& rules);
    // Values above the largest signed 64-bit integer are stored as that.
    void setDuplicateMinimumSize(std::uint64_t bytes);
    void setShowMenuBarExtra(bool show);
    void setAutomaticallyChecksForUpdates(bool checks);
    void setHasCompletedOnboarding(bool completed);
    void setSpaceChartMode(SpaceChartMode mode);
    void setSpaceShowsInspector(bool shows);

    // Gives the application the look of `appearance` (announced by appearanceApplied, also when it is the
    // look already applied); does nothing before the application object exists.
    Q_INVOKABLE void applyAppearance();

    // The settings window's scan target choices.
    Q_INVOKABLE void setDefaultTargetHome();
    Q_INVOKABLE void setDefaultTargetWholeMac();
    Q_INVOKABLE void setDefaultTargetFolder(const QByteArray& path);

    [[nodiscard]] QVariantList excludedFolderList() const;
    // The settings window's folder chooser and drop: local file URLs, others left out.
    Q_INVOKABLE void addExcludedFolderUrls(const QList<QUrl>& urls);
    Q_INVOKABLE void removeExcludedFolder(const QByteArray& folder);
    [[nodiscard]] QVariantMap defaultTargetMap() const;
    [[nodiscard]] qint64 oldDownloadsDays() const { return m_rules.oldDownloadsDays; }
    [[nodiscard]] qint64 projectStaleDays() const { return m_rules.projectStaleDays; }
    [[nodiscard]] qint64 archivesAgeDays() const { return m_rules.archivesAgeDays; }
    [[nodiscard]] quint64 largeFileMinimumBytes() const { return m_rules.largeFileMinimumBytes; }
    [[nodiscard]] qint64 largeFileAgeDays() const { return m_rules.largeFileAgeDays; }
    void setOldDownloadsDays(qint64 days);
    void setProjectStaleDays(qint64 days);
    void setArchivesAgeDays(qint64 days);
    void setLargeFileMinimumBytes(quint64 bytes);
    void setLargeFileAgeDays(qint64 days);

Q_SIGNALS:
    void appearanceChanged();
    void appearanceApplied();
    void excludedFoldersChanged();
    void defaultTargetChanged();
    void rulesChanged();
    void duplicateMinimumSizeChanged();
    void showMenuBarExtraChanged();
    void automaticallyChecksForUpdatesChanged();
    void hasCompletedOnboardingChanged();
    void spaceChartModeChanged();
    void spaceShowsInspectorChanged();

private:
    void read();
    void write(const char* key, const QVariant& value);
    // One of the rule settings changed, the others kept.
    template <class Field, class Value> void setRule(Field RuleSettings::*field, Value value);
    void setBoolean(bool& field, bool value, const char* key, void (AppSettings::*changed)());

    QSettings m_defaults;
    AppearanceSetting m_appearance = AppearanceSetting::system;
    std::vector<std::string> m_excludedFolders;
    ScanTarget m_defaultTarget = ScanTarget::home();
    RuleSettings m_rules;
    std::uint64_t m_duplicateMinimumSize = defaultDuplicateMinimumSize;
    bool m_showMenuBarExtra = true;
    bool m_automaticallyChecksForUpdates = false;
    bool m_hasCompletedOnboarding = false;
    SpaceChartMode m_spaceChartMode = SpaceChartMode::sunburst;
    bool m_spaceShowsInspector = true;
    AppearanceSetting m_appliedAppearance = AppearanceSetting::system;
};

} // namespace spacehound
