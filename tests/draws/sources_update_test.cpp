/*
 * Runs the web update against a local ResultsServer that stands in for each results site, and
 * checks what the update stores, reports and sends. Each test seeds a TempDatabase with bundled
 * draws up to some issue. It serves fixture answers, some of them altered, at each source's path,
 * calls runWebUpdate through the update helper, and then checks the result's counts, its label and
 * the stored rows. Throughout, a new draw is stored only when every issue between it and the
 * stored history is known and not in doubt. Later sources are read only when an earlier one gives
 * no usable answer.
 */
#include <algorithm>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif
#include <zlib.h>

#include "core/db/draw_provenance.h"
#include "core/db/draw_table.h"
#include "core/db/record_set.h"
#include "core/draws/http_fetch.h"
#include "core/draws/web_update.h"
#include "tests/draws/source_fixtures.h"

namespace strikeout {
namespace {

using namespace strikeout::testing;

constexpr const char* k17500Path = "/ssq_asc.txt";
constexpr const char* kZhcwPath = "/port/client_json.php";
constexpr const char* kCwlPath = "/cwl_admin/front/cwlkj/search/kjxx/findDrawNotice";
constexpr const char* k500Path = "/ssq/history/newinc/history.php";

// Sources default to every entry of kAllSources in its order, so a test that names no sources also
// checks the order of fallback. Only the site part of each source's address is pointed at the test
// server.
WebUpdateResult update(Database& db, const ResultsServer& server,
                       std::vector<SourceId> sources = {kAllSources.begin(), kAllSources.end()}) {
    WebUpdateOptions options;
    options.site = server.site();
    options.sources = std::move(sources);
    return runWebUpdate(db, options);
}

// Returns the first request seen for the path, compared without the query; the pointer is into
// `seen`, so that vector must outlive it.
const SeenRequest* seenAt(const std::vector<SeenRequest>& seen, const std::string& path) {
    for (const SeenRequest& request : seen) {
        if (request.path == path) {
            return &request;
        }
    }
    return nullptr;
}

// Every stored draw the bundled history knows is the bundled draw.
void expectStoredAsBundled(Database& db) {
    // Stored draws that the bundled history does not contain, such as ones past its end, are not
    // checked here; their numbers are checked against the fixtures by the counts in each test.
    const std::vector<Draw> stored = readDraws(db, std::nullopt).value();
    for (const Draw& draw : stored) {
        if (auto bundled = bundledByIssue().find(draw.issue); bundled != bundledByIssue().end()) {
            EXPECT_EQ(numbersOf(draw), numbersOf(bundled->second));
        }
    }
}

TEST(SourcesUpdate, TheFirstSourceThatAnswersIsReadAndNamed) {
    ResultsServer server;
    // Only the 17500 path is served, so the first source in kAllSources answers and no fallback
    // happens.
    server.serveAt(k17500Path, sourceFixture(k17500Tail));
    TempDatabase temp(bundledDraws("2026001", "2026090"));
    WebUpdateResult result = update(temp.db(), server);
    // Bundled history ends at 2026090 and the file reaches 2026115, so 115 − 90 = 25 new draws;
    // the 90 filled orders match the 90 bundled rows.
    EXPECT_EQ(result.label, "开奖记录更新完成！共更新 25 条（来源：17500）；补全出球顺序 90 条");
    EXPECT_EQ(result.end, UpdateEnd::ReachedNewest);
    EXPECT_EQ(latestIssues(temp.db(), 1).value().front(), "2026115");
    expectStoredAsBundled(temp.db());
    auto sources = readDrawSources(temp.db());
    ASSERT_TRUE(sources.contains("2026091"));
    EXPECT_EQ(sources["2026091"].source, "17500");
    // The read time is checked only for its length of 19 characters, not its value.
    EXPECT_EQ(sources["2026091"].readAt.size(), 19u);
    EXPECT_FALSE(sources.contains("2026090"));  // stored before, left as it was
    auto seen = server.seen();
    ASSERT_NE(seenAt(seen, k17500Path), nullptr);
    EXPECT_EQ(seenAt(seen, k17500Path)->agent, kBrowserAgent);

    // Nothing new the second time; the source is still named.
    EXPECT_EQ(update(temp.db(), server).label, "开奖记录更新完成！共更新 0 条（来源：17500）");
}

TEST(SourcesUpdate, EmptyMissingAndBlockedSourcesFallToTheNextWithTheirHeaders) {
    ResultsServer server;
    server.serveAt(k17500Path, "");
    server.serveWithCookie("/", "home", "acw_tc=7a3f; Path=/");
    // The cwl answer comes with status 302, which is reported as blocked rather than read; the
    // home page before it hands out the cookie that the cwl request must carry.
    server.serveAt(kCwlPath, sourceFixture(kCwlBlocked), 302);
    server.serveAt(k500Path, sourceFixture(k500Table));
    TempDatabase temp(bundledDraws("2026001", "2026046"));
    WebUpdateResult result = update(temp.db(), server);
    // 17500 is empty and zhcw is not served (404), so 500 is read; its table reaches 2026053, 7
    // issues past the stored 2026046.
    EXPECT_EQ(result.label, "开奖记录更新完成！共更新 7 条（来源：500）");
    EXPECT_EQ(result.failures, (std::vector<std::string>{"17500：空白回答", "zhcw：HTTP 404",
                                                         "cwl：被网站拦截（HTTP 302）"}));
    EXPECT_EQ(latestIssues(temp.db(), 1).value().front(), "2026053");
    expectStoredAsBundled(temp.db());

    auto seen = server.seen();
    const SeenRequest* zhcw = seenAt(seen, kZhcwPath);
    ASSERT_NE(zhcw, nullptr);
    EXPECT_EQ(zhcw->referer, "https://www.zhcw.com/");
    EXPECT_NE(zhcw->target.find("pageNum=1"), std::string::npos);
    const SeenRequest* cwl = seenAt(seen, kCwlPath);
    ASSERT_NE(cwl, nullptr);
    EXPECT_EQ(cwl->referer, "https://www.cwl.gov.cn/ygkj/wqkjgg/ssq/");
    EXPECT_EQ(cwl->cookie, "acw_tc=7a3f");  // handed out by the home page just before
    EXPECT_EQ(cwl->agent, kBrowserAgent);
    const SeenRequest* table = seenAt(seen, k500Path);
    ASSERT_NE(table, nullptr);
    // The 500 query starts at the newest stored issue, written with five digits (26046 for
    // 2026046), so the table overlaps the stored history.
    EXPECT_NE(table->target.find("start=26046&end="), std::string::npos) << table->target;

    // Without any answer the label says why, source by source, and the end is no success.
    ResultsServer silent;
    TempDatabase empty;
    // A server with nothing served answers 404 for both sources; the label lists each failure in
    // the order tried.
    WebUpdateResult none = update(empty.db(), silent, {SourceId::File17500, SourceId::Cwl});
    EXPECT_EQ(none.end, UpdateEnd::NoSource);
    EXPECT_EQ(none.label, "无法读取开奖网站，开奖记录没有更新（17500：HTTP 404；cwl：HTTP 404）");
}

// The real 500.com table with the blue of `issue` (five digits) changed from `from` to `to`.
std::string tableWithBlue(std::string table, const std::string& issue, const std::string& from,
                          const std::string& to) {
    // The row is found by its issue cell first, and the blue cell is searched only from there, so
    // the first blue after that row's issue is the one changed. A missing issue makes both finds
    // npos, fails the expectation and leaves the table as it was.
    const std::string cell = "<td class=\"t_cfont4\">" + from + "</td>";
    std::size_t blue = table.find(cell, table.find("<td>" + issue + "</td>"));
    EXPECT_NE(blue, std::string::npos) << issue;
    if (blue != std::string::npos) {
        table.replace(blue, cell.size(), "<td class=\"t_cfont4\">" + to + "</td>");
    }
    return table;
}

std::vector<std::string> storedIssues(Database& db) {
    std::vector<std::string> issues;
    const std::vector<Draw> stored = readDraws(db, std::nullopt).value();
    for (const Draw& draw : stored) {
        issues.push_back(draw.issue);
    }
    return issues;
}

// No draw after an issue in doubt is stored: the history never has a gap.
TEST(SourcesUpdate, NewDrawsStopAtTheFirstIssueTwoSourcesGiveDifferently) {
    ResultsServer server;
    server.serveAt(k17500Path, sourceFixture(k17500Tail));
    // The real table with the blues of 26050 and 26052 changed: the two sources now disagree.
    server.serveAt(k500Path,
                   tableWithBlue(tableWithBlue(sourceFixture(k500Table), "26050", "03", "04"),
                                 "26052", "11", "12"));
    TempDatabase temp(bundledDraws("2026001", "2026040"));
    // 17500 is the first source to answer and 500 is read only to check it, which `checkedWith`
    // records.
    WebUpdateResult result = update(temp.db(), server, {SourceId::File17500, SourceId::Com500});
    EXPECT_EQ(result.checkedWith, SourceId::Com500);
    EXPECT_EQ(result.disagreements, (std::vector<std::string>{"2026050", "2026052"}));
    // Stored history ends at 2026040 and the first disagreement is 2026050, so only 2026041 to
    // 2026049 are stored; the later disagreement at 2026052 is still reported.
    EXPECT_EQ(result.inserted, 9);  // 2026041 to 2026049
    EXPECT_EQ(result.heldBack, 64);
    EXPECT_EQ(result.label,
              "开奖记录更新完成！共更新 9 条（来源：17500，核对：500）；来源不一致：期号 "
              "2026050；来源不一致：期号 2026052；期号 2026050 之后的 64 条新记录暂未存入；"
              "补全出球顺序 40 条");
    EXPECT_FALSE(updateComplete(result));
    EXPECT_EQ(latestIssues(temp.db(), 1).value().front(), "2026049");
    // 40 bundled plus 9 new gives 49 rows.
    EXPECT_EQ(storedIssues(temp.db()).size(), 49u);
    expectStoredAsBundled(temp.db());

    // Once the sources agree, the update goes on from there.
    server.serveAt(k500Path, sourceFixture(k500Table));
    WebUpdateResult agreed = update(temp.db(), server, {SourceId::File17500, SourceId::Com500});
    EXPECT_TRUE(updateComplete(agreed)) << agreed.label;
    // Once the tables agree, 2026050 to 2026115 (66 issues) are stored, which brings the history
    // to 115 rows.
    EXPECT_EQ(agreed.inserted, 66);
    expectStoredAsBundled(temp.db());
}

// A record the answer passes over — one it cannot read, a draw that cannot be real, one it
// leaves out — is a gap like an issue in doubt: no new draw after it is stored.
TEST(SourcesUpdate, NewDrawsStopAtAnIssueTheAnswerDoesNotGive) {
    const std::string file = sourceFixture(k17500Tail);
    std::string without = file;
    // The exact line of 2026110, newline included, so erasing it leaves the rest of the file
    // whole.
    const std::string line = lineOf(file, "2026110") + "\n";
    without.erase(without.find(line), line.size());
    struct Case {
        std::string what;
        std::string file;
        int skipped;
    };
    // A bad value in a field makes one record unreadable. Splitting the line after field 5 leaves
    // two unreadable pieces, hence 2 skipped. A line left out is never seen, hence 0.
    const Case cases[] = {
        {"a red that is no number", withField(file, "2026110", 3, "x5"), 1},
        {"a blue beyond 16", withField(file, "2026110", 8, "17"), 1},
        {"a line broken in two", withField(file, "2026110", 5, "26\n"), 2},
        {"the line left out", without, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResultsServer server;
        server.serveAt(k17500Path, c.file);
        TempDatabase temp(bundledDraws("2026001", "2026096"));
        WebUpdateResult result = update(temp.db(), server, {SourceId::File17500});
        EXPECT_TRUE(result.stored) << result.failure;
        // Bundled history ends at 2026096, so 2026097 to 2026109 are stored, and 2026111 to
        // 2026115 (5 draws) are held back after the gap.
        EXPECT_EQ(result.inserted, 13);  // 2026097 to 2026109
        EXPECT_EQ(result.skipped, c.skipped);
        EXPECT_EQ(result.missingIssue, "2026110");
        EXPECT_EQ(result.heldBack, 5);
        EXPECT_NE(result.label.find("缺少期号 2026110，其后的 5 条新记录暂未存入"),
                  std::string::npos)
            << result.label;
        EXPECT_FALSE(updateComplete(result));
        EXPECT_EQ(latestIssues(temp.db(), 1).value().front(), "2026109");
        expectStoredAsBundled(temp.db());
    }

    // Across a new year: the official answer without the year's first draw.
    auto answer = nlohmann::json::parse(sourceFixture(kCwlPlain));
    auto& items = answer["result"];
    // The official answer is JSON with the draws under "result", each keyed by "code"; removing
    // 2026001 leaves a gap at the turn of the year.
    const auto first = std::find_if(items.begin(), items.end(), [](const nlohmann::json& item) {
        return item["code"] == "2026001";
    });
    ASSERT_NE(first, items.end());
    items.erase(first);
    ResultsServer server;
    server.serveAt(kCwlPath, answer.dump());
    TempDatabase temp(bundledDraws("2025001", "2025060"));
    WebUpdateResult result = update(temp.db(), server, {SourceId::Cwl});
    // The stored history ends at 2025060 and the answer's 2025 draws are kept, but 7 draws from
    // 2026 wait behind the gap, so the newest stored issue is still of 2025.
    EXPECT_EQ(result.missingIssue, "2026001");
    EXPECT_EQ(result.heldBack, 7);
    EXPECT_FALSE(updateComplete(result));
    EXPECT_EQ(latestIssues(temp.db(), 1).value().front().substr(0, 4), "2025");
}

TEST(SourcesUpdate, AnIssueOneAnswerGivesTwiceIsStoredOnlyWhenTheCheckingSourceSettlesIt) {
    const std::string file = sourceFixture(k17500Tail);
    // A false second line for 2026050, and a line of 2026060 given twice alike (harmless).
    const std::string twice =
        withLineAfter(withLineAfter(file, "2026050", otherBlue(file, "2026050")), "2026060",
                      lineOf(file, "2026060"));
    ResultsServer server;
    server.serveAt(k17500Path, twice);
    server.serveAt(k500Path, sourceFixture(k500Table));

    // Alone, the answer cannot say which is the draw: neither is stored, nor any after it.
    TempDatabase alone(bundledDraws("2026001", "2026046"));
    WebUpdateResult unsettled = update(alone.db(), server, {SourceId::File17500});
    EXPECT_EQ(unsettled.conflicts, (std::vector<SourceConflict>{{SourceId::File17500, "2026050"}}));
    // From 2026046, only 2026047 to 2026049 come before the conflict; 2026051 to 2026115 (65
    // draws) are held back.
    EXPECT_EQ(unsettled.inserted, 3);
    EXPECT_EQ(unsettled.label,
              "开奖记录更新完成！共更新 3 条（来源：17500）；17500：期号 2026050 "
              "有两条不同的记录；期号 2026050 之后的 65 条新记录暂未存入；补全出球顺序 46 条");
    EXPECT_FALSE(updateComplete(unsettled));
    EXPECT_EQ(latestIssues(alone.db(), 1).value().front(), "2026049");
    expectStoredAsBundled(alone.db());

    // The checking source gives one of the two: that one is stored, and nothing is in doubt.
    TempDatabase checked(bundledDraws("2026001", "2026046"));
    WebUpdateResult settled = update(checked.db(), server, {SourceId::File17500, SourceId::Com500});
    EXPECT_EQ(settled.settled, std::vector<std::string>{"2026050"});
    EXPECT_TRUE(settled.disagreements.empty());
    EXPECT_TRUE(settled.conflicts.empty());
    // With 500 choosing between the two lines of 2026050, 2026047 to 2026115 are all stored: 69
    // new and 115 rows in all.
    EXPECT_EQ(settled.inserted, 69);
    EXPECT_EQ(settled.label,
              "开奖记录更新完成！共更新 69 条（来源：17500，核对：500）；期号 2026050 "
              "有两条不同的记录，已存入与 500 相同的一条；补全出球顺序 46 条");
    EXPECT_TRUE(updateComplete(settled));
    EXPECT_EQ(storedIssues(checked.db()).size(), 115u);
    expectStoredAsBundled(checked.db());
}

// The bytes gzip-compressed.
std::string gzipped(const std::string& bytes) {
    z_stream stream{};
    // A windowBits of 15 + 16 tells zlib to write a gzip header and trailer rather than a zlib
    // wrapper.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY),
              Z_OK);
    // deflateBound gives the largest output for this input, so a single deflate call with Z_FINISH
    // can finish the stream; the string is then cut to total_out.
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// An answer that stops inside a line, that cannot be decoded or whose pages give out before the
// stored history is no answer at all: the next source is read, and nothing is "up to date".
TEST(SourcesUpdate, ACutOrUndecodableAnswerIsNoAnswerAndTheNextSourceIsRead) {
    const std::string file = sourceFixture(k17500Tail);
    const std::string compressed = gzipped(file);
    std::string broken = compressed;
    // Inverting 8 bytes in the middle of the stream damages it without shortening it, so the
    // failure is in decoding, not a cut.
    for (std::size_t at = broken.size() / 2; at < broken.size() / 2 + 8; ++at) {
        broken[at] = static_cast<char>(~broken[at]);
    }
    struct Case {
        std::string name;
        std::string body;
        std::string encoding;
        std::string failure;
    };
    const Case cases[] = {
        {"cut inside the last line", file.substr(0, file.size() - 40), "",
         "17500：回答不完整（中途截断）"},
        {"gzip stream cut short", compressed.substr(0, compressed.size() - 200), "gzip",
         "17500：回答不完整（中途截断）"},
        {"gzip stream damaged", broken, "gzip", "17500：回答无法解码"},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.name);
        ResultsServer server;
        server.serveEncoded(k17500Path, sample.body, sample.encoding);
        server.serveAt(k500Path, sourceFixture(k500Table));
        TempDatabase temp(bundledDraws("2026001", "2026046"));
        // In each case 17500 fails and 500 is read in its place, taking the history from 2026046
        // to 2026053.
        WebUpdateResult result = update(temp.db(), server, {SourceId::File17500, SourceId::Com500});
        EXPECT_EQ(result.failures, std::vector<std::string>{sample.failure});
        EXPECT_EQ(result.label, "开奖记录更新完成！共更新 7 条（来源：500）");
        EXPECT_TRUE(updateComplete(result));
        EXPECT_EQ(latestIssues(temp.db(), 1).value().front(), "2026053");
        expectStoredAsBundled(temp.db());
    }
    // The whole answer, compressed, is read as it is.
    ResultsServer whole;
    whole.serveEncoded(k17500Path, compressed, "gzip");
    TempDatabase temp(bundledDraws("2026001", "2026096"));
    // From 2026096 the whole decompressed file adds 2026097 to 2026115, 19 draws.
    EXPECT_EQ(update(temp.db(), whole, {SourceId::File17500}).inserted, 19);

    // The table begins after the newest stored issue: the draws between would be missing.
    ResultsServer late;
    late.serveAt(k500Path, sourceFixture(k500Table));
    TempDatabase behind(bundledDraws("2026001", "2026040"));
    // The 500 table does not reach back to the stored 2026040, so nothing is stored and no source
    // counts as read.
    WebUpdateResult gap = update(behind.db(), late, {SourceId::Com500});
    EXPECT_EQ(gap.label,
              "无法读取开奖网站，开奖记录没有更新（500：没有读到已存的最新一期 2026040）");
    EXPECT_EQ(storedIssues(behind.db()).size(), 40u);

    // Page 1 does not reach the stored history and page 2 is cut: the pages read are dropped.
    ResultsServer paged;
    const std::string query = std::string(kZhcwPath) +
                              "?transactionType=10001001&lotteryId=1&type=0&issueCount=5000"
                              "&pageSize=100&pageNum=";
    std::string first = zhcwAnswer();
    // Changes the page count to 2 so that page 2 is requested; 9 is the length of the text
    // `"pages":1`.
    first.replace(first.find(R"("pages":1)"), 9, R"("pages":2)");
    paged.serveAt(query + "1", first);
    // Page 2 is half of page 1 and cannot be parsed, so the draws from page 1 are dropped too and
    // the 20 stored rows stay as they were.
    paged.serveAt(query + "2", first.substr(0, first.size() / 2));
    TempDatabase older(bundledDraws("2025001", "2025020"));
    WebUpdateResult cut = update(older.db(), paged, {SourceId::Zhcw});
    EXPECT_EQ(cut.label, "无法读取开奖网站，开奖记录没有更新（zhcw：第 2 页：不是 JSON）");
    EXPECT_EQ(storedIssues(older.db()).size(), 20u);
}

#ifndef _WIN32  // a silent server made of POSIX sockets
// A port that takes connections and never answers.
class SilentServer {
public:
    // Binding with port 0 lets the system choose a free port, which getsockname then reads back.
    // Connections wait in the listen backlog and are never accepted, so a client connects but
    // never gets an answer.
    SilentServer() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        EXPECT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(::listen(socket_, 16), 0);
        EXPECT_EQ(::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size), 0);
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(socket_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    std::string site() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int socket_ = -1;
    int port_ = 0;
};

TEST(SourcesUpdate, AServerThatNeverAnswersHoldsTheUpdateNoLongerThanItsLimit) {
    SilentServer silent;
    TempDatabase temp(bundledDraws("2026001", "2026046"));
    WebUpdateOptions options;
    options.site = silent.site();
    options.sources = {SourceId::File17500, SourceId::Zhcw, SourceId::Cwl};
    // With a limit of 1 second the first source times out, and the sources after it are not tried
    // but named in the label.
    options.timeLimitSeconds = 1;
    WebUpdateResult result = runWebUpdate(temp.db(), options);
    EXPECT_EQ(result.end, UpdateEnd::NoSource);
    EXPECT_EQ(result.label,
              "无法读取开奖网站，开奖记录没有更新（17500：超时；更新已用满 1 秒，"
              "未再尝试 zhcw、cwl）");
    EXPECT_FALSE(updateComplete(result));
}
#endif

TEST(SourcesUpdate, TheDrawnOrderOfStoredDrawsIsFilledIn) {
    ResultsServer server;
    server.serveAt(k17500Path, sourceFixture(k17500Tail));
    TempDatabase temp(bundledDraws("2026001", "2026096"));
    WebUpdateResult result = update(temp.db(), server, {SourceId::File17500});
    EXPECT_EQ(result.inserted, 19);
    // The order is filled in for all 96 bundled draws.
    EXPECT_EQ(result.ordersFilled, 96);
    EXPECT_EQ(result.label, "开奖记录更新完成！共更新 19 条（来源：17500）；补全出球顺序 96 条");
    RecordSet order(temp.db());
    // "2026001 2026-01-01 02 06 11 12 13 33 15 33 13 06 12 11 02 …"
    ASSERT_TRUE(order.open("SELECT 出1, 出2, 出3, 出4, 出5, 出6 FROM openorder WHERE 期号 = ?",
                           {std::string("2026001")}));
    // The quoted row lists the issue, date, sorted reds and blue, then the drawn order; the check
    // reads the six drawn columns as integers, so 06 becomes 6.
    std::array<std::int32_t, 6> drawn{};
    for (int k = 0; k < 6; ++k) {
        order.readInteger(k, drawn[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(drawn, (std::array<std::int32_t, 6>{33, 13, 6, 12, 11, 2}));
    EXPECT_TRUE(issuesWithoutDrawnOrder(temp.db()).empty());
}

TEST(SourcesUpdate, SiteReplacesSchemeHostAndPortAndKeepsPathAndQuery) {
    EXPECT_EQ(
        withSite("https://www.cwl.gov.cn/cwl_admin/x?name=ssq&pageNo=1", "http://127.0.0.1:8080/"),
        "http://127.0.0.1:8080/cwl_admin/x?name=ssq&pageNo=1");
    // A site without a trailing slash still gives a single slash before the path.
    EXPECT_EQ(withSite("https://www.cwl.gov.cn/", "http://mirror.example"),
              "http://mirror.example/");
    // An empty site leaves the address unchanged.
    EXPECT_EQ(withSite("https://data.17500.cn/ssq_asc.txt", ""),
              "https://data.17500.cn/ssq_asc.txt");
}

}  // namespace
}  // namespace strikeout
