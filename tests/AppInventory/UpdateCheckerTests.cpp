/*
 * Drives the update checker over real HTTP against a loopback server whose reply depends on the
 * request path. The fixture owns the server and the session; its helpers build an app record,
 * point its feed at a path of the server and return the resulting status. Because the server
 * records each request before answering it, tests can check both what was sent and that nothing
 * was sent. The time-out test goes through the session directly, with a shortened copy of the
 * checker's own request.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "AppInventory/Fixture.hpp"
#include "AppInventory/LocalHTTPServer.hpp"
#include "AppInventory/UpdateChecker.hpp"

namespace spacehound {
namespace {

using test::LocalHTTPServer;

// The feed's build is 101, one above the fixture app's 100, while 3.1 is the text the resulting
// status shows.
const std::string appcast = R"(<?xml version="1.0"?>
<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
<item><enclosure url="https://example.com/Editor-3.1.zip" sparkle:version="101" sparkle:shortVersionString="3.1"/></item>
</channel></rss>)";

// Runs on the server's thread, which takes the next connection after this returns, so each branch
// must end once its client is done.
void answer(const std::string& path, int connection)
{
    if (path == "/feed") {
        LocalHTTPServer::reply(connection, 200, appcast);
    } else if (path == "/not-xml") {
        LocalHTTPServer::reply(connection, 200, "<html><body>Moved</body>");
    } else if (path == "/moved") {
        // The relative location brings the client back to this server as a second connection.
        LocalHTTPServer::reply(connection, 301, "", "Location: /feed\r\n");
    } else if (path == "/to-file") {
        LocalHTTPServer::reply(connection, 302, "", "Location: file:///etc/passwd\r\n");
    } else if (path == "/huge") {
        // One byte over the limit, with its length announced in the reply's headers.
        LocalHTTPServer::reply(connection, 200, std::string(URLSession::defaultBodyLimit + 1, 'x'));
    } else if (path == "/endless") {
        // No Content-Length is sent here, so the client learns of the excess by counting what
        // arrives. The loop ends when the client hangs up and the send fails.
        LocalHTTPServer::send(connection, "HTTP/1.0 200 OK\r\n\r\n");
        const std::string chunk(65536, 'x');
        while (LocalHTTPServer::send(connection, chunk)) { }
    } else if (path == "/slow") {
        LocalHTTPServer::waitForClientToLeave(connection);
    } else if (path.starts_with("/status/")) {
        // "/status/" is 8 characters long, so "/status/500" leaves "500".
        LocalHTTPServer::reply(connection, std::stoi(path.substr(8)), "");
    } else {
        LocalHTTPServer::reply(connection, 404, "not here");
    }
}

class UpdateCheckerTest : public testing::Test {
protected:
    // Requests to the test server must not be sent to a proxy the environment names.
    UpdateCheckerTest() { ::setenv("no_proxy", "127.0.0.1", 1); }

    InstalledApp app(std::optional<std::string> feedURL) const
    {
        InstalledApp editor = test::appRecord("Editor", "com.example.Editor");
        editor.version = "3.0";
        editor.build = "100";
        editor.feedURL = std::move(feedURL);
        return editor;
    }

    UpdateStatus check(const std::string& path) const
    {
        return UpdateChecker::check(app(server.url(path)), session);
    }

    // Members are destroyed in reverse order, so the session goes before the server, whose
    // destructor joins its thread.
    LocalHTTPServer server { answer };
    URLSession session;
};

TEST_F(UpdateCheckerTest, FetchesTheFeedAsTheUpdateChecker)
{
    EXPECT_EQ(check("/feed"), UpdateStatus::available("3.1"));
    // Asserted rather than expected, because the next line indexes the list.
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string request = server.requests()[0];
    EXPECT_TRUE(request.starts_with("GET /feed HTTP/1.1\r\n")) << request;
    EXPECT_NE(request.find("\r\nUser-Agent: Spacehound (update check)\r\n"), std::string::npos) << request;

    // The version stays at 3.0 while the build now equals the feed's 101, so the answer "up to
    // date" shows that the build decides.
    InstalledApp current = app(server.url("/feed"));
    current.build = "101";
    EXPECT_EQ(UpdateChecker::check(current, session), UpdateStatus::upToDate("3.1"));
    EXPECT_EQ(check("/moved"), UpdateStatus::available("3.1"));
}

TEST_F(UpdateCheckerTest, SendsNothingWithoutAnHTTPFeed)
{
    // The feed URL works, so the store flag alone must hold the request back.
    InstalledApp fromStore = app(server.url("/feed"));
    fromStore.isAppStore = true;
    EXPECT_EQ(UpdateChecker::check(fromStore, session), UpdateStatus::managedByAppStore());
    for (const char* feed :
        { "file:///etc/passwd", "ftp://127.0.0.1/feed", "HTTP://127.0.0.1/feed", "127.0.0.1/feed" })
        EXPECT_EQ(UpdateChecker::check(app(feed), session), UpdateStatus::noFeed()) << feed;
    EXPECT_EQ(UpdateChecker::check(app(std::nullopt), session), UpdateStatus::noFeed());
    // Flatpak and Snap update their applications themselves, whatever feed the metadata might name.
    for (const auto& [kind, manager] :
        { std::pair(AppKind::flatpak, "Flatpak"), std::pair(AppKind::snap, "Snap") }) {
        InstalledApp packaged = app(server.url("/feed"));
        packaged.kind = kind;
        EXPECT_EQ(UpdateChecker::check(packaged, session), UpdateStatus::updatedByManager(manager));
    }
    // Covers the whole test, including the store and packaged apps whose feed URL would have
    // reached the server.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UpdateCheckerTest, TurnsEveryFailureIntoAMessage)
{
    EXPECT_EQ(check("/missing"), UpdateStatus::failed("The update feed returned 404."));
    EXPECT_EQ(check("/status/500"), UpdateStatus::failed("The update feed returned 500."));
    // A status that isn't an error in HTTP still counts as a failure here.
    EXPECT_EQ(check("/status/304"), UpdateStatus::failed("The update feed returned 304."));
    EXPECT_EQ(check("/not-xml"), UpdateStatus::failed("The update feed couldn't be read."));

    const UpdateStatus toFile = check("/to-file");
    EXPECT_EQ(toFile.kind, UpdateStatus::Kind::failed);
    // The message must name the refused scheme in quotes; its other words are left open.
    EXPECT_NE(toFile.text.find("\"file\""), std::string::npos) << toFile.text;

    const std::string tooLarge
        = "The response was larger than " + std::to_string(URLSession::defaultBodyLimit) + " bytes.";
    EXPECT_EQ(check("/huge"), UpdateStatus::failed(tooLarge));
    EXPECT_EQ(check("/endless"), UpdateStatus::failed(tooLarge));

    // Nothing normally listens on port 1, so the connection is refused; the wording of that
    // message is not fixed here.
    const std::string closedPort = "http://127.0.0.1:1/feed";
    const UpdateStatus refused = UpdateChecker::check(app(closedPort), session);
    EXPECT_EQ(refused.kind, UpdateStatus::Kind::failed);
    EXPECT_FALSE(refused.text.empty());
}

TEST_F(UpdateCheckerTest, GivesUpOnASlowServerAtTheTimeOut)
{
    const auto request = UpdateChecker::feedRequest(app(server.url("/slow")));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->timeoutSeconds, 15);
    EXPECT_EQ(request->userAgent, "Spacehound (update check)");

    // A copy with a shorter limit spares the test the full 15 seconds.
    URLRequest quick = *request;
    quick.timeoutSeconds = 0.3;
    const auto start = std::chrono::steady_clock::now();
    const auto response = session.data(quick);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(response);
    // Leaving out the first letter accepts both "Timed out" and "timed out".
    EXPECT_NE(response.error().description.find("imed out"), std::string::npos)
        << response.error().description;
    // Far above 0.3 seconds to allow for a busy machine, yet below 15, so falling back to the
    // default limit would fail.
    EXPECT_LT(elapsed, std::chrono::seconds(10));
}

} // namespace
} // namespace spacehound
