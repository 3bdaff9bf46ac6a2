/*
 * Tests `httpGet` against a local `ResultsServer`: the request line and headers it sends, bodies
 * of error statuses, the redirect limit, the body size limit, and cancellation. In each failure
 * case shown, the result is an empty string.
 */
#include "core/draws/http_get.h"

#include <gtest/gtest.h>

#include "tests/draws/results_server.h"

namespace strikeout {
namespace {

using testing::ResultsServer;

TEST(HttpGet, SendsAPlainOldGetAndGivesTheBody) {
    ResultsServer server;
    server.serveAt("/a.html", "页面\r\n");
    EXPECT_EQ(httpGet(server.site() + "/a.html"), "页面\r\n");
    // The server records each request it receives, so the test can check the HTTP version, Accept
    // and User-Agent that were sent.
    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].version, "HTTP/1.0");
    EXPECT_EQ(seen[0].accept, "*/*");
    EXPECT_EQ(seen[0].agent, "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
}

TEST(HttpGet, AnErrorStatusGivesItsBodyAndNoServerGivesNothing) {
    ResultsServer server;
    server.serveAt("/gone.html", "<p>gone</p>", 410);
    EXPECT_EQ(httpGet(server.site() + "/gone.html"), "<p>gone</p>");
    // A path that was never served gets the server's own 404 answer, whose body mentions the
    // status.
    EXPECT_NE(httpGet(server.site() + "/missing.html").find("404"), std::string::npos);
    const std::string site = server.site();
    server.stop();
    EXPECT_EQ(httpGet(site + "/gone.html"), "");
    // After the server stops, the fetch gives an empty string, and so does a non-web scheme.
    EXPECT_EQ(httpGet("file:///etc/hostname"), "") << "only web addresses are fetched";
}

TEST(HttpGet, FollowsAtMostFiveRedirects) {
    ResultsServer server;
    server.serveAt("/end.html", "end");
    // Builds a chain r6→r5→…→r1→end.html. Reaching the end from r5 takes five redirects; from r6
    // it takes six, one too many.
    for (int i = 1; i <= 6; ++i) {
        server.redirect("/r" + std::to_string(i),
                        i == 1 ? "/end.html" : "/r" + std::to_string(i - 1));
    }
    EXPECT_EQ(httpGet(server.site() + "/r5"), "end");
    EXPECT_EQ(httpGet(server.site() + "/r6"), "");
}

TEST(HttpGet, RefusesBodiesAboveTheLimit) {
    ResultsServer server;
    // `8 << 20` is 8,388,608 bytes. A body of exactly that size is returned whole; one byte more
    // gives an empty result.
    const std::size_t limit = std::size_t{8} << 20;
    server.serveAt("/full.html", std::string(limit, 'x'));
    server.serveAt("/over.html", std::string(limit + 1, 'x'));
    EXPECT_EQ(httpGet(server.site() + "/full.html").size(), limit);
    EXPECT_EQ(httpGet(server.site() + "/over.html"), "");
}

TEST(HttpGet, AStopRequestEndsTheFetch) {
    ResultsServer server;
    server.serveAt("/a.html", "a");
    CancelFlag cancel;
    // The stop is requested before the call, so the fetch gives an empty result.
    cancel.request();
    EXPECT_EQ(httpGet(server.site() + "/a.html", {}, &cancel), "");
}

}  // namespace
}  // namespace strikeout
