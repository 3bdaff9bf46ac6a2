#include <gtest/gtest.h>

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

WebUpdateResult update(Database& db, const ResultsServer& server,
                       std::vector<SourceId> sources = {kAllSources.begin(), kAllSources.end()}) {
    WebUpdateOptions options;
    options.site = server.site();
    options.sources = std::move(sources);
    return runWebUpdate(db, options);
}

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
    for (const Draw& draw : readDraws(db, std::nullopt)) {
        if (auto bundled = bundledByIssue().find(draw.issue); bundled != bundledByIssue().end()) {
            EXPECT_EQ(numbersOf(draw), numbersOf(bundled->second));
        }
    }
}

TEST(SourcesUpdate, TheFirstSourceThatAnswersIsReadAndNamed) {
    ResultsServer server;
    server.serveAt(k17500Path, sourceFixture(k17500Tail));
    TempDatabase temp(bundledDraws("2026001", "2026090"));
    WebUpdateResult result = update(temp.db(), server);
    EXPECT_EQ(result.label, "开奖记录更新完成！共更新 25 条（来源：17500）；补全出球顺序 90 条");
    EXPECT_EQ(result.end, UpdateEnd::ReachedNewest);
    EXPECT_EQ(latestIssues(temp.db(), 1).front(), "2026115");
    expectStoredAsBundled(temp.db());
    auto sources = readDrawSources(temp.db());
    ASSERT_TRUE(sources.contains("2026091"));
    EXPECT_EQ(sources["2026091"].source, "17500");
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
    server.serveAt(kCwlPath, sourceFixture(kCwlBlocked), 302);
    server.serveAt(k500Path, sourceFixture(k500Table));
    TempDatabase temp(bundledDraws("2026001", "2026040"));
    WebUpdateResult result = update(temp.db(), server);
    EXPECT_EQ(result.label, "开奖记录更新完成！共更新 8 条（来源：500）");
    EXPECT_EQ(result.failures, (std::vector<std::string>{"17500：空白回答", "zhcw：HTTP 404",
                                                         "cwl：被网站拦截（HTTP 302）"}));
    EXPECT_EQ(latestIssues(temp.db(), 1).front(), "2026053");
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
    EXPECT_NE(table->target.find("start=26040&end="), std::string::npos) << table->target;

    // Without any answer the label says why, source by source, and the end is no success.
    ResultsServer silent;
    TempDatabase empty;
    WebUpdateResult none = update(empty.db(), silent, {SourceId::File17500, SourceId::Cwl});
    EXPECT_EQ(none.end, UpdateEnd::NoSource);
    EXPECT_EQ(none.label, "无法读取开奖网站，开奖记录没有更新（17500：HTTP 404；cwl：HTTP 404）");
}

TEST(SourcesUpdate, ADrawTwoSourcesGiveDifferentlyIsNotStored) {
    ResultsServer server;
    server.serveAt(k17500Path, sourceFixture(k17500Tail));
    // The real table with the blue of 26050 changed from 03 to 04: the two sources now disagree.
    std::string table = sourceFixture(k500Table);
    std::size_t row = table.find("<td>26050</td>");
    std::size_t blue = table.find("<td class=\"t_cfont4\">03</td>", row);
    ASSERT_NE(blue, std::string::npos);
    table.replace(blue, 28, "<td class=\"t_cfont4\">04</td>");
    server.serveAt(k500Path, table);
    TempDatabase temp(bundledDraws("2026001", "2026040"));
    WebUpdateResult result = update(temp.db(), server, {SourceId::File17500, SourceId::Com500});
    EXPECT_EQ(result.checkedWith, SourceId::Com500);
    EXPECT_EQ(result.disagreements, std::vector<std::string>{"2026050"});
    EXPECT_EQ(result.inserted, 74);
    EXPECT_EQ(result.label,
              "开奖记录更新完成！共更新 74 条（来源：17500，核对：500）；来源不一致：期号 "
              "2026050；补全出球顺序 40 条");
    auto stored = readDraws(temp.db(), std::nullopt);
    EXPECT_TRUE(std::none_of(stored.begin(), stored.end(),
                             [](const Draw& draw) { return draw.issue == "2026050"; }));
    expectStoredAsBundled(temp.db());
}

TEST(SourcesUpdate, TheDrawnOrderOfStoredDrawsIsFilledIn) {
    ResultsServer server;
    server.serveAt(k17500Path, sourceFixture(k17500Tail));
    TempDatabase temp(bundledDraws("2026001", "2026096"));
    WebUpdateResult result = update(temp.db(), server, {SourceId::File17500});
    EXPECT_EQ(result.inserted, 19);
    EXPECT_EQ(result.ordersFilled, 96);
    EXPECT_EQ(result.label, "开奖记录更新完成！共更新 19 条（来源：17500）；补全出球顺序 96 条");
    RecordSet order(temp.db());
    // "2026001 2026-01-01 02 06 11 12 13 33 15 33 13 06 12 11 02 …"
    ASSERT_TRUE(order.open("SELECT 出1, 出2, 出3, 出4, 出5, 出6 FROM openorder WHERE 期号 = ?",
                           {std::string("2026001")}));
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
    EXPECT_EQ(withSite("https://www.cwl.gov.cn/", "http://mirror.example"),
              "http://mirror.example/");
    EXPECT_EQ(withSite("https://data.17500.cn/ssq_asc.txt", ""),
              "https://data.17500.cn/ssq_asc.txt");
}

}  // namespace
}  // namespace strikeout
