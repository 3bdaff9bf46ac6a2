/*
 * Reads a page by one HTTP/1.0 GET through fetchAnswer; a fetch that got no whole answer gives
 * empty bytes.
 */
#include "core/draws/http_get.h"

#include "core/draws/http_fetch.h"

namespace strikeout {

std::string httpGet(const std::string& url, const HttpLimits& limits, const CancelFlag* cancel) {
    FetchRequest request;
    request.url = url;
    request.http10 = true;
    FetchAnswer answer = fetchAnswer(request, limits, cancel);
    return answer.reached ? std::move(answer.body) : std::string();
}

}  // namespace strikeout
