#pragma once
// ResultsServer: a real HTTP server on 127.0.0.1 (an ephemeral port) that serves the answers a
// test gives it (by path and query, or by path alone), and remembers the requests it saw. Every
// other path answers 404.

#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace strikeout::testing {

struct SeenRequest {
    std::string path;
    std::string version;
    std::string accept;
    std::string agent;
    std::string referer;
    std::string cookie;
    std::string target;  // path and query
};

class ResultsServer {
public:
    ResultsServer() {
        server_.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            seen_.push_back(SeenRequest{
                request.path, request.version, request.get_header_value("Accept"),
                request.get_header_value("User-Agent"), request.get_header_value("Referer"),
                request.get_header_value("Cookie"), request.target});
            auto page = pages_.find(request.target);
            if (page == pages_.end()) {
                page = pages_.find(request.path);
            }
            if (page == pages_.end()) {
                response.status = 404;
                response.set_content("<html><body>404 Not Found</body></html>", "text/html");
                return;
            }
            response.status = page->second.status;
            if (!page->second.location.empty()) {
                response.set_header("Location", page->second.location);
            }
            if (!page->second.cookie.empty()) {
                response.set_header("Set-Cookie", page->second.cookie);
            }
            if (!page->second.encoding.empty()) {
                response.set_header("Content-Encoding", page->second.encoding);
            }
            response.set_content(page->second.body, "text/html; charset=utf-8");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~ResultsServer() { stop(); }
    ResultsServer(const ResultsServer&) = delete;
    ResultsServer& operator=(const ResultsServer&) = delete;

    // Ends serving; later requests find no server at this address.
    void stop() {
        if (!thread_.joinable()) {
            return;
        }
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        server_.stop();
        thread_.join();
    }

    std::string site() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void serve(int page, std::string body, int status = 200) {
        serveAt("/zhcw/html/ssq/list_" + std::to_string(page) + ".html", std::move(body), status);
    }
    // `path` may carry a query: such an entry answers that exact request first.
    void serveAt(const std::string& path, std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        pages_[path] = Page{std::move(body), status, {}, {}, {}};
    }
    // Answers `path` with bytes said to be compressed in `encoding` ("gzip"), as they are.
    void serveEncoded(const std::string& path, std::string bytes, std::string encoding) {
        std::lock_guard lock(mutex_);
        pages_[path] = Page{std::move(bytes), 200, {}, {}, std::move(encoding)};
    }
    void redirect(const std::string& from, const std::string& to) {
        std::lock_guard lock(mutex_);
        pages_[from] = Page{"moved", 302, site() + to, {}, {}};
    }
    // Answers `path` and hands out a cookie ("name=value; Path=/").
    void serveWithCookie(const std::string& path, std::string body, std::string cookie) {
        std::lock_guard lock(mutex_);
        pages_[path] = Page{std::move(body), 200, {}, std::move(cookie), {}};
    }

    std::vector<SeenRequest> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::vector<std::string> seenPaths() const {
        std::vector<std::string> paths;
        for (const SeenRequest& request : seen()) {
            paths.push_back(request.path);
        }
        return paths;
    }

private:
    struct Page {
        std::string body;
        int status = 200;
        std::string location;
        std::string cookie;
        std::string encoding;
    };
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Page> pages_;
    std::vector<SeenRequest> seen_;
};

// A fixture file under tests/fixtures, byte for byte.
inline std::string fixtureFile(const std::string& name) {
    std::ifstream in(std::string(STRIKEOUT_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A saved page of the results site, byte for byte.
inline std::string fixturePage(const std::string& name) {
    return fixtureFile("pages/" + name);
}

inline std::string listPagePath(int page) {
    return "/zhcw/html/ssq/list_" + std::to_string(page) + ".html";
}

}  // namespace strikeout::testing
