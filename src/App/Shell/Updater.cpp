/*
 * Works out once, at construction, whether the build's entries allow updates and how its version
 * reads; buildInformation supplies neither key nor feed, so the default is not configured, and
 * start and checkForUpdates do nothing.
 */
#include "App/Shell/Updater.hpp"

#include <QString>
#include <QUrl>

namespace spacehound {

bool Updater::isConfigured(const Information& information)
{
    const std::string key = information.publicKey.value_or(std::string());
    // A missing key was turned into an empty one, so one test covers both. The feed must be
    // present before it is dereferenced below.
    if (key.empty() || key.starts_with("REPLACE_") || !information.feed)
        return false;
    // Strict mode rejects a malformed address instead of repairing it.
    const QUrl feed(QString::fromStdString(*information.feed), QUrl::StrictMode);
    return feed.isValid() && feed.scheme() == QLatin1String("https")
        && feed.host() != QLatin1String(placeholderHost);
}

QString Updater::versionText(const Information& information)
{
    // Version "2.3" with an empty build number gives "2.3 (1)".
    const auto entry = [](const std::optional<std::string>& value, const char* fallback) {
        return QString::fromStdString(value && !value->empty() ? *value : std::string(fallback));
    };
    return entry(information.shortVersion, "1.0") + " (" + entry(information.buildNumber, "1") + ")";
}

Updater::Information Updater::buildInformation()
{
    return { std::nullopt, std::nullopt, std::string(SPACEHOUND_VERSION),
        std::string(SPACEHOUND_BUILD_NUMBER) };
}

Updater::Updater(const Information& information, QObject* parent)
    : QObject(parent)
    , m_isConfigured(isConfigured(information))
    , m_versionText(versionText(information))
{
}

void Updater::start(bool automaticallyChecks)
{
    (void)automaticallyChecks;
}

bool Updater::checkForUpdates()
{
    return false;
}

} // namespace spacehound
