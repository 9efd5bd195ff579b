#include "App/Shell/Updater.hpp"

#include <QString>
#include <QUrl>

namespace spacehound {

bool Updater::isConfigured(const Information& information)
{
    const std::string key = information.publicKey.value_or(std::string());
    if (key.empty() || key.starts_with("REPLACE_") || !information.feed)
        return false;
    const QUrl feed(QString::fromStdString(*information.feed), QUrl::StrictMode);
    return feed.isValid() && feed.scheme() == QLatin1String("https")
        && feed.host() != QLatin1String(placeholderHost);
}

Updater::Updater(const Information& information, QObject* parent)
    : QObject(parent)
    , m_isConfigured(isConfigured(information))
{
}

void Updater::start(bool automaticallyChecks)
{
    (void)automaticallyChecks;
}

void Updater::checkForUpdates()
{
    Q_EMIT alertRequested();
}

} // namespace spacehound
