#pragma once
// ResultsServer: a real HTTP server on 127.0.0.1 (an ephemeral port) that serves the list pages
// a test gives it, and remembers the requests it saw. Every other path answers 404.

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
};

class ResultsServer {
public:
    ResultsServer() {
        server_.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            seen_.push_back(SeenRequest{request.path, request.version,
                                        request.get_header_value("Accept"),
                                        request.get_header_value("User-Agent")});
            auto page = pages_.find(request.path);
            if (page == pages_.end()) {
                response.status = 404;
                response.set_content("<html><body>404 Not Found</body></html>", "text/html");
                return;
            }
            response.status = page->second.status;
            if (!page->second.location.empty()) {
                response.set_header("Location", page->second.location);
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
    void serveAt(const std::string& path, std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        pages_[path] = Page{std::move(body), status, {}};
    }
    void redirect(const std::string& from, const std::string& to) {
        std::lock_guard lock(mutex_);
        pages_[from] = Page{"moved", 302, site() + to};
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
    };
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Page> pages_;
    std::vector<SeenRequest> seen_;
};

// A saved page of the results site, byte for byte.
inline std::string fixturePage(const std::string& name) {
    std::ifstream in(std::string(STRIKEOUT_FIXTURES) + "/pages/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline std::string listPagePath(int page) {
    return "/zhcw/html/ssq/list_" + std::to_string(page) + ".html";
}

}  // namespace strikeout::testing
