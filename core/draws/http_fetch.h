#pragma once
// fetchAnswer: one GET with the status of the answer, the headers a source asks for and,
// when asked, a first GET whose cookies are sent back (a site that hands out a cookie on its
// home page before it answers). Every fetch keeps the same limits: time-outs, a size cap on
// the body, a bounded number of redirects, http and https only. Blocking; call it from a worker
// thread.

#include <string>
#include <string_view>
#include <vector>

#include "core/common/cancellation.h"
#include "core/draws/http_get.h"

namespace strikeout {

// The agent text of a current desktop browser, for sites that refuse other clients.
inline constexpr const char* kBrowserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/126.0.0.0 Safari/537.36";

// The failure of a fetch that ran out of time (its own limit, or the deadline).
inline constexpr std::string_view kTimedOut = "超时";

struct FetchRequest {
    std::string url;
    std::vector<std::string> headers{"Accept: */*"};  // "Name: value"
    std::string agent{kHttpAgent};
    bool http10 = false;
    // Off: a redirect is the answer (its status and body), not followed.
    bool followRedirects = true;
    // Fetched first on the same handle when not empty; its answer is dropped, its cookies kept.
    std::string primeUrl;
};

struct FetchAnswer {
    bool reached = false;  // a whole answer arrived (of any status)
    long status = 0;
    std::string body;
    std::string failure;  // why no answer arrived, when not reached
};

FetchAnswer fetchAnswer(const FetchRequest& request, const HttpLimits& limits = {},
                        const CancelFlag* cancel = nullptr);

}  // namespace strikeout
