#pragma once

#include <QObject>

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

public:
    // The build's update entries, as its information file would carry them.
    struct Information {
        std::optional<std::string> publicKey;
        std::optional<std::string> feed;
    };

    // The host of the feed address that a template leaves unfilled.
    static constexpr const char* placeholderHost = "updates.example.com";

    // A key that is not empty and does not begin with "REPLACE_", and a feed address with the scheme
    // "https" whose host is not the placeholder (an address without a host passes).
    [[nodiscard]] static bool isConfigured(const Information& information);

    // This build's entries: none.
    [[nodiscard]] static Information buildInformation() { return {}; }

    explicit Updater(const Information& information = buildInformation(), QObject* parent = nullptr);

    [[nodiscard]] bool isConfigured() const { return m_isConfigured; }

    // Called once at launch with the automatic-check setting. Without a linked update framework there is
    // nothing to start, configured or not.
    void start(bool automaticallyChecks);

    // The person asks for an update check: with no updater running, alertRequested() asks the main window
    // for "Updates aren't configured in this build".
    Q_INVOKABLE void checkForUpdates();

Q_SIGNALS:
    void alertRequested();

private:
    bool m_isConfigured = false;
};

} // namespace spacehound
