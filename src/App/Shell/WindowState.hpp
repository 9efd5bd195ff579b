#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <string>

#include "SpacehoundCore/UUID.hpp"

namespace spacehound {

struct SectionDetails;

// What the main window shows above its pages: the page, the sheets (onboarding, help, the review of the
// cleanup), the settings window's tab and the one alert. The app model makes it and its flows write it; it
// holds no flow of its own, so a page or sheet that only reads or sets the window's state needs nothing
// else.
class WindowState : public QObject {
    Q_OBJECT
    // The enumerations share case names (overview, suggestions): QML reaches them by their type alone,
    // as WindowState.AppSection.overview.
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(AppSection section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(QList<spacehound::SectionDetails> sections READ sectionList CONSTANT)
    Q_PROPERTY(bool isConfirmingCleanup READ isConfirmingCleanup WRITE setIsConfirmingCleanup NOTIFY
            isConfirmingCleanupChanged)
    Q_PROPERTY(bool showOnboarding READ showOnboarding WRITE setShowOnboarding NOTIFY showOnboardingChanged)
    // The help sheet is shown, at `helpTopic`.
    Q_PROPERTY(bool helpShown READ helpShown NOTIFY helpTopicChanged)
    Q_PROPERTY(HelpTopic helpTopic READ shownHelpTopic NOTIFY helpTopicChanged)
    Q_PROPERTY(SettingsTab settingsTab READ settingsTab WRITE setSettingsTab NOTIFY settingsTabChanged)
    Q_PROPERTY(bool hasAlert READ hasAlert NOTIFY alertChanged)
    Q_PROPERTY(QString alertID READ alertID NOTIFY alertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertChanged)

public:
    // The pages, in sidebar and Go menu order.
    enum class AppSection {
        overview,
        breakdown,
        map,
        find,
        suggestions,
        duplicates,
        applications,
        compress,
        history
    };
    Q_ENUM(AppSection)

    // Where the help sheet opens.
    enum class HelpTopic { overview, suggestions, fullDiskAccess };
    Q_ENUM(HelpTopic)

    // The tabs of the settings window.
    enum class SettingsTab { general, cleanup, excluded, updates };
    Q_ENUM(SettingsTab)

    // The one alert over the main window; each new one has a new id.
    struct AlertMessage {
        UUID id;
        std::string title;
        std::string message;

        friend bool operator==(const AlertMessage&, const AlertMessage&) = default;
    };

    explicit WindowState(QObject* parent = nullptr);

    [[nodiscard]] static QString title(AppSection section);
    [[nodiscard]] static QString symbol(AppSection section);
    [[nodiscard]] static QString rawValue(AppSection section);
    [[nodiscard]] static QString shortcutDigit(AppSection section);
    // Only the exact case name gives a section.
    [[nodiscard]] static std::optional<AppSection> sectionFromRawValue(const QString& raw);

    [[nodiscard]] AppSection section() const { return m_section; }
    void setSection(AppSection section);
    [[nodiscard]] bool isConfirmingCleanup() const { return m_isConfirmingCleanup; }
    void setIsConfirmingCleanup(bool confirming);
    [[nodiscard]] bool showOnboarding() const { return m_showOnboarding; }
    void setShowOnboarding(bool show);
    [[nodiscard]] const std::optional<HelpTopic>& helpTopic() const { return m_helpTopic; }
    void setHelpTopic(std::optional<HelpTopic> topic);
    // The help sheet, opened at `topic` or closed.
    Q_INVOKABLE void showHelp(spacehound::WindowState::HelpTopic topic) { setHelpTopic(topic); }
    Q_INVOKABLE void closeHelp() { setHelpTopic(std::nullopt); }
    [[nodiscard]] SettingsTab settingsTab() const { return m_settingsTab; }
    void setSettingsTab(SettingsTab tab);
    [[nodiscard]] const std::optional<AlertMessage>& alert() const { return m_alert; }
    // Replaces the alert shown.
    void setAlert(std::optional<AlertMessage> alert);
    void raiseAlert(std::string title, std::string message);
    // The alert's one button.
    Q_INVOKABLE void dismissAlert() { setAlert(std::nullopt); }

    [[nodiscard]] QList<SectionDetails> sectionList() const;
    [[nodiscard]] bool helpShown() const { return m_helpTopic.has_value(); }
    [[nodiscard]] HelpTopic shownHelpTopic() const { return m_helpTopic.value_or(HelpTopic::overview); }
    [[nodiscard]] bool hasAlert() const { return m_alert.has_value(); }
    [[nodiscard]] QString alertID() const;
    [[nodiscard]] QString alertTitle() const;
    [[nodiscard]] QString alertMessage() const;

Q_SIGNALS:
    void sectionChanged();
    void isConfirmingCleanupChanged();
    void showOnboardingChanged();
    void helpTopicChanged();
    void settingsTabChanged();
    void alertChanged();

private:
    AppSection m_section = AppSection::overview;
    bool m_isConfirmingCleanup = false;
    bool m_showOnboarding = false;
    std::optional<HelpTopic> m_helpTopic;
    SettingsTab m_settingsTab = SettingsTab::general;
    std::optional<AlertMessage> m_alert;
};

// A page as the sidebar and the Go menu name it: its section, raw value, title, symbol and the digit of
// its shortcut.
struct SectionDetails {
    Q_GADGET
    Q_PROPERTY(spacehound::WindowState::AppSection section MEMBER section CONSTANT)
    Q_PROPERTY(QString rawValue MEMBER rawValue CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QString shortcutDigit MEMBER shortcutDigit CONSTANT)

public:
    WindowState::AppSection section = WindowState::AppSection::overview;
    QString rawValue;
    QString title;
    QString symbol;
    QString shortcutDigit;

    friend bool operator==(const SectionDetails&, const SectionDetails&) = default;
};

} // namespace spacehound
