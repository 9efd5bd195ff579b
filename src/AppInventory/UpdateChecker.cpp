/*
 * Decides the update status of one installed application, asking its feed over the network only
 * when nothing else manages it. The check rules out managed applications, builds a request from
 * the feed address, fetches it, and compares the newest item with what is installed. Failures
 * become a status with a message.
 */
#include "AppInventory/UpdateChecker.hpp"

#include "AppInventory/AppcastParser.hpp"

namespace spacehound::UpdateChecker {
namespace {

bool isSchemeCharacter(char c, bool first)
{
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first)
        return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The scheme as written ("HTTPS" stays upper case), or nothing when the text does not begin with one.
std::optional<std::string_view> scheme(std::string_view url)
{
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    // The text before the colon must be a letter followed by letters, digits, "+", "-" or ".", so
    // "/a:b" has no scheme.
    for (std::size_t index = 0; index < colon; ++index) {
        if (!isSchemeCharacter(url[index], index == 0))
            return std::nullopt;
    }
    return url.substr(0, colon);
}

} // namespace

std::optional<URLRequest> feedRequest(const InstalledApp& app)
{
    if (!app.feedURL)
        return std::nullopt;
    const auto feedScheme = scheme(*app.feedURL);
    // The comparison is exact, so "HTTPS" is refused. A missing scheme equals neither text and is
    // refused as well.
    if (feedScheme != "https" && feedScheme != "http")
        return std::nullopt;
    return URLRequest { .url = *app.feedURL, .timeoutSeconds = timeoutSeconds, .userAgent = userAgent };
}

UpdateStatus check(const InstalledApp& app, const URLSession& session)
{
    // These tests come before the feed, so an application with a manager is never looked up, even
    // when it has a feed address.
    if (app.kind == AppKind::flatpak)
        return UpdateStatus::updatedByManager("Flatpak");
    if (app.kind == AppKind::snap)
        return UpdateStatus::updatedByManager("Snap");
    if (app.isAppStore)
        return UpdateStatus::managedByAppStore();
    const auto request = feedRequest(app);
    if (!request)
        return UpdateStatus::noFeed();
    const auto response = session.data(*request);
    if (!response)
        return UpdateStatus::failed(response.error().description);
    if (response->statusCode < 200 || response->statusCode > 299)
        return UpdateStatus::failed("The update feed returned " + std::to_string(response->statusCode) + ".");
    const auto newest = AppcastParser::newestItem(response->body);
    if (!newest)
        return UpdateStatus::failed("The update feed couldn't be read.");
    std::string latest = newest->shortVersion.value_or(newest->version);
    if (AppcastParser::isNewer(*newest, app))
        return UpdateStatus::available(std::move(latest));
    // A feed item may carry an empty version. The installed version is shown then, or else the
    // build, or else "0".
    if (latest.empty())
        latest = app.version.value_or(app.build.value_or("0"));
    return UpdateStatus::upToDate(std::move(latest));
}

} // namespace spacehound::UpdateChecker
