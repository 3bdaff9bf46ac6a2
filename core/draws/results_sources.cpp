#include "core/draws/results_sources.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/db/draw_check.h"
#include "core/draws/http_fetch.h"
#include "core/draws/page_text.h"
#include "core/draws/results_site.h"
#include "core/draws/source_17500.h"
#include "core/draws/source_500.h"
#include "core/draws/source_cwl.h"
#include "core/draws/source_sporttery.h"
#include "core/draws/source_zhcw.h"

namespace strikeout {
namespace {

struct SourceInfo {
    SourceId id;
    std::string_view name;
};

constexpr SourceInfo kSources[] = {
    {SourceId::File17500, "17500"}, {SourceId::Zhcw, "zhcw"},   {SourceId::Cwl, "cwl"},
    {SourceId::Com500, "500"},      {SourceId::Pages, "pages"}, {SourceId::Sporttery, "sporttery"},
};

constexpr std::string_view k17500Address = "https://data.17500.cn/ssq_asc.txt";
constexpr std::string_view kZhcwAddress =
    "https://jc.zhcw.com/port/client_json.php?transactionType=10001001&lotteryId=1&type=0"
    "&issueCount=5000&pageSize=100&pageNum=";
constexpr std::string_view kZhcwReferer = "Referer: https://www.zhcw.com/";
constexpr std::string_view kCwlHome = "https://www.cwl.gov.cn/";
constexpr std::string_view kCwlAddress =
    "https://www.cwl.gov.cn/cwl_admin/front/cwlkj/search/kjxx/findDrawNotice?name=ssq"
    "&pageSize=100&systemType=PC&pageNo=";
constexpr std::string_view kCwlReferer = "Referer: https://www.cwl.gov.cn/ygkj/wqkjgg/ssq/";
// 大乐透 is game 85 of the sports-lottery site; a hundred draws a page, newest first.
constexpr std::string_view kSportteryAddress =
    "https://webapi.sporttery.cn/gateway/lottery/getHistoryPageListV1.ashx?gameNo=85"
    "&provinceId=0&pageSize=100&isVerify=1&pageNo=";
constexpr std::string_view kSportteryReferer = "Referer: https://static.sporttery.cn/";
constexpr std::string_view k500Address = "https://datachart.500.com/ssq/history/newinc/history.php";

using Parser = Result<SourceAnswer> (*)(std::string_view);

// Whether the draws reach back to the newest stored issue (issues are 7 digits, so their text
// order is their number order).
bool reaches(const std::vector<SourceDraw>& draws, const std::string& newestIssue) {
    return !newestIssue.empty() &&
           std::any_of(draws.begin(), draws.end(), [&newestIssue](const SourceDraw& draw) {
               return draw.draw.issue.size() == newestIssue.size() &&
                      draw.draw.issue <= newestIssue;
           });
}

bool stopped(const SourceReadOptions& options) {
    return options.cancel && options.cancel->isCancelled();
}

// Fetches one answer and parses it; the failure text when that gives nothing.
Result<SourceAnswer> fetchAndParse(const FetchRequest& request, Parser parse,
                                   const SourceReadOptions& options) {
    FetchAnswer answer = fetchAnswer(request, options.http, options.cancel);
    if (!answer.reached) {
        return Error{answer.failure};
    }
    if (answer.status == 302 || answer.status == 403) {
        return Error{std::string(kBlockedAnswer) + "（HTTP " + std::to_string(answer.status) +
                     "）"};
    }
    if (answer.status != 200) {
        return Error{"HTTP " + std::to_string(answer.status)};
    }
    if (answer.body.empty()) {
        return Error{"空白回答"};
    }
    return parse(answer.body);
}

FetchRequest browserRequest(std::string url) {
    FetchRequest request;
    request.url = std::move(url);
    request.agent = kBrowserAgent;
    return request;
}

void readWhole(SourceRead& read, const FetchRequest& request, Parser parse,
               const SourceReadOptions& options) {
    auto answer = fetchAndParse(request, parse, options);
    read.pagesRead = 1;
    if (!answer) {
        read.failure = answer.error();
        read.end = stopped(options) ? UpdateEnd::Stopped : UpdateEnd::EmptyPage;
        return;
    }
    read.draws = std::move(answer->draws);
    read.unreadable = answer->unreadable;
    std::sort(read.draws.begin(), read.draws.end(),
              [](const SourceDraw& a, const SourceDraw& b) { return a.draw.issue > b.draw.issue; });
    if (options.progress) {
        options.progress(static_cast<int>(read.draws.size()));
    }
}

void readPaged(SourceRead& read, const std::string& newestIssue,
               const std::function<FetchRequest(int page)>& request, Parser parse,
               const SourceReadOptions& options) {
    for (int page = 1;; ++page) {
        if (stopped(options)) {
            read.end = UpdateEnd::Stopped;
            break;
        }
        auto answer = fetchAndParse(request(page), parse, options);
        read.pagesRead = page;
        if (!answer) {
            // A page that fails leaves a gap between the pages read and the stored history:
            // the pages before it are no answer either.
            read.failure = page == 1 ? answer.error()
                                     : "第 " + std::to_string(page) + " 页：" + answer.error();
            read.end = stopped(options) ? UpdateEnd::Stopped : UpdateEnd::EmptyPage;
            read.draws.clear();
            read.unreadable = 0;
            break;
        }
        read.unreadable += answer->unreadable;
        read.draws.insert(read.draws.end(), answer->draws.begin(), answer->draws.end());
        if (options.progress) {
            options.progress(static_cast<int>(read.draws.size()));
        }
        if (reaches(answer->draws, newestIssue)) {
            read.end = UpdateEnd::ReachedNewest;
            break;
        }
        if (answer->draws.empty()) {
            read.end = page == 1 ? UpdateEnd::NoDrawRows : UpdateEnd::ReachedNewest;
            break;
        }
        if (answer->pages > 0 && page >= answer->pages) {
            read.end = UpdateEnd::ReachedNewest;  // all the source has
            break;
        }
        if (page >= options.maxPages) {
            read.end = UpdateEnd::PageLimit;
            break;
        }
    }
}

// The list pages, read from the newest on until one holds the newest stored issue.
void readListPages(SourceRead& read, const std::string& newestIssue,
                   const SourceReadOptions& options) {
    for (int page = 1;; ++page) {
        std::string text =
            pageText(httpGet(withSite(listPageAddress(kResultsSite, page), options.site),
                             options.http, options.cancel));
        if (page > 1 && options.progress) {
            options.progress(page * 20);  // twenty draws to a page
        }
        auto draws = parseResultsPage(text);
        read.pagesRead = page;
        if (options.pageDraws && !draws.empty()) {
            options.pageDraws(draws);
        }
        for (const PageDraw& draw : draws) {
            std::array<std::string_view, 6> reds;
            std::copy(draw.reds.begin(), draw.reds.end(), reds.begin());
            if (auto sourceDraw = makeSourceDraw(draw.issue, draw.date, reds, draw.blue, nullptr)) {
                // The page's order of the reds is the order they are stored in.
                sourceDraw->draw = draw.toDraw();
                read.draws.push_back(std::move(*sourceDraw));
            }
        }
        // A stopped fetch gives an empty page: the stop, not the page, is the reason.
        if (stopped(options)) {
            read.end = UpdateEnd::Stopped;
            break;
        }
        if (containsText(text, newestIssue)) {
            read.end = UpdateEnd::ReachedNewest;
            break;
        }
        if (text.empty()) {
            read.end = UpdateEnd::EmptyPage;
            break;
        }
        if (draws.empty()) {
            read.end = UpdateEnd::NoDrawRows;
            break;
        }
        if (page >= options.maxPages) {
            read.end = UpdateEnd::PageLimit;
            break;
        }
    }
    if (read.draws.empty()) {
        read.failure = read.end == UpdateEnd::EmptyPage ? "无法读取" : "没有开奖记录";
    }
}

std::string fiveDigitIssue(std::string_view issue) {
    return std::string(issue.substr(issue.size() - 5));
}

std::string com500Address(const std::string& newestIssue) {
    // From the newest stored issue (or the first draw of all) to the last of this year.
    std::string start = newestIssue.size() == 7 ? fiveDigitIssue(newestIssue) : "03001";
    int year = static_cast<int>(localToday().year());
    char end[16];
    std::snprintf(end, sizeof end, "%02d999", year % 100);
    return std::string(k500Address) + "?start=" + start + "&end=" + end;
}

}  // namespace

std::vector<SourceId> sourcesOf(const Game& game) {
    if (game == kDaletou) {
        return {kDaletouSources.begin(), kDaletouSources.end()};
    }
    return {kAllSources.begin(), kAllSources.end()};
}

bool sourceOfGame(SourceId source, const Game& game) {
    const std::vector<SourceId> sources = sourcesOf(game);
    return std::find(sources.begin(), sources.end(), source) != sources.end();
}

std::string_view sourceName(SourceId source) {
    for (const SourceInfo& info : kSources) {
        if (info.id == source) {
            return info.name;
        }
    }
    return {};
}

std::optional<SourceId> sourceNamed(std::string_view name) {
    for (const SourceInfo& info : kSources) {
        if (info.name == name) {
            return info.id;
        }
    }
    return std::nullopt;
}

std::string withSite(std::string_view address, std::string_view site) {
    if (site.empty()) {
        return std::string(address);
    }
    while (!site.empty() && site.back() == '/') {
        site.remove_suffix(1);
    }
    std::size_t scheme = address.find("://");
    std::size_t pathStart =
        scheme == std::string_view::npos ? 0 : address.find_first_of("/?#", scheme + 3);
    std::string_view rest =
        pathStart == std::string_view::npos ? std::string_view("/") : address.substr(pathStart);
    return std::string(site) + std::string(rest);
}

SourceRead readSource(SourceId source, const std::string& newestIssue,
                      const SourceReadOptions& options) {
    SourceRead read;
    read.source = source;
    switch (source) {
        case SourceId::File17500:
            readWhole(read, browserRequest(withSite(k17500Address, options.site)), &parse17500Text,
                      options);
            break;
        case SourceId::Zhcw:
            readPaged(
                read, newestIssue,
                [&options](int page) {
                    FetchRequest request = browserRequest(
                        withSite(std::string(kZhcwAddress) + std::to_string(page), options.site));
                    request.headers.emplace_back(kZhcwReferer);
                    return request;
                },
                &parseZhcwAnswer, options);
            break;
        case SourceId::Cwl:
            readPaged(
                read, newestIssue,
                [&options](int page) {
                    FetchRequest request = browserRequest(
                        withSite(std::string(kCwlAddress) + std::to_string(page), options.site));
                    request.headers.emplace_back(kCwlReferer);
                    request.primeUrl = withSite(kCwlHome, options.site);
                    request.followRedirects = false;  // its redirect is a block
                    return request;
                },
                &parseCwlAnswer, options);
            break;
        case SourceId::Com500:
            readWhole(read, browserRequest(withSite(com500Address(newestIssue), options.site)),
                      &parse500Table, options);
            break;
        case SourceId::Pages:
            readListPages(read, newestIssue, options);
            break;
        case SourceId::Sporttery:
            readPaged(
                read, newestIssue,
                [&options](int page) {
                    FetchRequest request = browserRequest(withSite(
                        std::string(kSportteryAddress) + std::to_string(page), options.site));
                    request.headers.emplace_back(kSportteryReferer);
                    return request;
                },
                &parseSportteryAnswer, options);
            break;
    }
    read.conflicts = takeConflicts(read.draws);
    read.reachesStored = newestIssue.empty() || reaches(read.draws, newestIssue);
    if (read.draws.empty() && read.failure.empty()) {
        read.failure =
            read.conflicts.empty() ? "没有开奖记录" : conflictNote(read.conflicts.begin()->first);
    }
    return read;
}

}  // namespace strikeout
