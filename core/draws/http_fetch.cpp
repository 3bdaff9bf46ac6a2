#include "core/draws/http_fetch.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "core/draws/curl_library.h"

namespace strikeout {
namespace {

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    const CancelFlag* cancel = nullptr;
};

std::size_t keepBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->maxBytes) {
        return 0;  // curl ends the transfer with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

int checkStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    return transfer->cancel && transfer->cancel->isCancelled() ? 1 : 0;
}

struct EasyCleanup {
    const CurlLibrary* curl;
    void operator()(CURL* handle) const { curl->easyCleanup(handle); }
};
struct ListCleanup {
    const CurlLibrary* curl;
    void operator()(curl_slist* list) const { curl->slistFreeAll(list); }
};

std::string failureText(CURLcode code, const CancelFlag* cancel) {
    if (cancel && cancel->isCancelled()) {
        return "已中止";
    }
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return std::string(kTimedOut);
        case CURLE_BAD_CONTENT_ENCODING:
            return "回答无法解码";
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
            return "回答过大";
        case CURLE_TOO_MANY_REDIRECTS:
            return "重定向过多";
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "不支持的地址";
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "找不到主机";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
            return "安全连接失败";
        default:
            return "无法连接";
    }
}

// The time a fetch may take: the limit, or less when the deadline comes sooner (0 when it
// has passed).
long limitMs(long seconds, const HttpLimits& limits) {
    long ms = seconds * 1000;
    if (limits.deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        *limits.deadline - std::chrono::steady_clock::now())
                        .count();
        ms = std::min<long>(ms, static_cast<long>(std::max<long long>(left, 0)));
    }
    return ms;
}

// One GET on the handle; the body goes to `transfer`.
CURLcode perform(const CurlLibrary& curl, CURL* handle, const std::string& url, Transfer& transfer,
                 const HttpLimits& limits) {
    const long totalMs = limitMs(limits.totalSeconds, limits);
    if (totalMs <= 0) {
        return CURLE_OPERATION_TIMEDOUT;
    }
    // At least 1 ms: curl reads 0 as no limit.
    curl.easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                    std::max(1L, limitMs(limits.connectSeconds, limits)));
    curl.easySetopt(handle, CURLOPT_TIMEOUT_MS, totalMs);
    transfer.body.clear();
    curl.easySetopt(handle, CURLOPT_URL, url.c_str());
    curl.easySetopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl.easySetopt(handle, CURLOPT_XFERINFODATA, &transfer);
    return curl.easyPerform(handle);
}

}  // namespace

FetchAnswer fetchAnswer(const FetchRequest& request, const HttpLimits& limits,
                        const CancelFlag* cancel) {
    FetchAnswer answer;
    std::string why;
    const CurlLibrary* curl = curlLibrary(&why);
    if (curl == nullptr) {
        answer.failure = "无法载入 libcurl（" + why + "）";
        return answer;
    }
    std::unique_ptr<CURL, EasyCleanup> easy(curl->easyInit(), EasyCleanup{curl});
    if (!easy) {
        answer.failure = "无法连接";
        return answer;
    }
    std::unique_ptr<curl_slist, ListCleanup> headers(nullptr, ListCleanup{curl});
    for (const std::string& header : request.headers) {
        headers.reset(curl->slistAppend(headers.release(), header.c_str()));
    }
    CURL* handle = easy.get();
    // Only web addresses: a redirect must not turn the fetch into a file read.
    curl->easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easySetopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easySetopt(handle, CURLOPT_HTTPGET, 1L);
    if (request.http10) {
        curl->easySetopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    } else {
        // As a browser does: any compression curl can undo; the size cap counts the undone bytes.
        curl->easySetopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    }
    curl->easySetopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl->easySetopt(handle, CURLOPT_USERAGENT, request.agent.c_str());
    curl->easySetopt(handle, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl->easySetopt(handle, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl->easySetopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits.maxBodyBytes));
    curl->easySetopt(handle, CURLOPT_NOSIGNAL, 1L);  // signals are no way to time out a thread
    curl->easySetopt(handle, CURLOPT_WRITEFUNCTION, &keepBody);
    curl->easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl->easySetopt(handle, CURLOPT_XFERINFOFUNCTION, &checkStop);

    Transfer transfer{{}, limits.maxBodyBytes, cancel};
    if (!request.primeUrl.empty()) {
        // The in-memory cookie engine: cookies of the first answer go back with the second.
        curl->easySetopt(handle, CURLOPT_COOKIEFILE, "");
        // A home page that cannot be read leaves the request itself to tell.
        perform(*curl, handle, request.primeUrl, transfer, limits);
        if (cancel && cancel->isCancelled()) {
            answer.failure = "已中止";
            return answer;
        }
    }
    CURLcode code = perform(*curl, handle, request.url, transfer, limits);
    if (code != CURLE_OK) {
        // Half an answer is no answer: a cut body is dropped like an unreachable one.
        answer.failure = failureText(code, cancel);
        return answer;
    }
    curl->easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.reached = true;
    answer.body = std::move(transfer.body);
    return answer;
}

}  // namespace strikeout
