#pragma once

#include <QObject>
#include <QString>

#include <optional>
#include <string>

namespace spacehound {

// The program's one wrapper around updating itself. It decides once whether this build carries a usable
// update feed and public signing key. No update framework is linked into the program and the build carries
// neither entry, so it never starts anything, and asking to check tells people so in an alert. Made once in
// main(); main thread only.
class Updater : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isConfigured READ isConfigured CONSTANT)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    // The build's entries, as its information file would carry them: the update feed and key, and the
    // version with its build number.
    struct Information {
        std::optional<std::string> publicKey;
        std::optional<std::string> feed;
        std::optional<std::string> shortVersion;
        std::optional<std::string> buildNumber;
    };

    // The host of the feed address that a template leaves unfilled.
    static constexpr const char* placeholderHost = "updates.example.com";

    // A key that is not empty and does not begin with "REPLACE_", and a feed address with the scheme
    // "https" whose host is not the placeholder (an address without a host passes).
    [[nodiscard]] static bool isConfigured(const Information& information);

    // "2.3 (41)": the version and the build number, "1.0" and "1" standing in for either when it is
    // missing or empty.
    [[nodiscard]] static QString versionText(const Information& information);

    // This build's entries: no feed and no key; the project's version and the build number given when it
    // was configured (SPACEHOUND_BUILD_NUMBER), if any.
    [[nodiscard]] static Information buildInformation();

    explicit Updater(const Information& information = buildInformation(), QObject* parent = nullptr);

    [[nodiscard]] bool isConfigured() const { return m_isConfigured; }
    [[nodiscard]] QString versionText() const { return m_versionText; }

    // Called once at launch with the automatic-check setting. Without a linked update framework there is
    // nothing to start, configured or not.
    void start(bool automaticallyChecks);

    // The person asks for an update check. With no updater running nothing starts, and the answer is false:
    // the window that asked then says "Updates aren't configured in this build" over itself.
    Q_INVOKABLE bool checkForUpdates();

private:
    bool m_isConfigured = false;
    QString m_versionText;
};

} // namespace spacehound
