#pragma once
// httpGet: the body of a web page as bytes, by a plain HTTP/1.0 GET, the way the results site
// has always been read. Blocking; call it from a worker thread, never from the window's.
//
// Nothing is reported: a page that cannot be reached (no network, unknown host, time-out, a body
// above the size limit, a stop request) gives empty bytes; an answer with an error status gives
// the body of that answer.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "core/common/cancellation.h"

namespace strikeout {

struct HttpLimits {
    long connectSeconds = 10;
    long totalSeconds = 30;
    long maxRedirects = 5;
    std::size_t maxBodyBytes = std::size_t{8} << 20;
    // When set, no fetch runs past it: a fetch shortens its time-outs to the time left, and
    // one begun after it fails at once with a time-out.
    std::optional<std::chrono::steady_clock::time_point> deadline;
};

// The agent text the results site has always been sent.
inline constexpr const char* kHttpAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

std::string httpGet(const std::string& url, const HttpLimits& limits = {},
                    const CancelFlag* cancel = nullptr);

}  // namespace strikeout
