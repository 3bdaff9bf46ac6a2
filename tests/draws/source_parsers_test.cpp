#include <set>
#include <tuple>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/common/gbk.h"
#include "core/db/draw_check.h"
#include "core/db/prize_csv.h"
#include "core/draws/source_17500.h"
#include "core/draws/source_500.h"
#include "core/draws/source_cwl.h"
#include "core/draws/source_prizes.h"
#include "core/draws/source_zhcw.h"
#include "tests/draws/source_fixtures.h"

namespace strikeout {
namespace {

using namespace strikeout::testing;

// Every draw the answer shares with the bundled history is the bundled draw; returns how many
// it shares.
int expectBundledWhereShared(const SourceAnswer& answer) {
    int shared = 0;
    for (const SourceDraw& draw : answer.draws) {
        auto bundled = bundledByIssue().find(draw.draw.issue);
        if (bundled != bundledByIssue().end()) {
            EXPECT_EQ(numbersOf(draw.draw), numbersOf(bundled->second)) << draw.draw.issue;
            ++shared;
        }
        if (draw.drawnOrder) {
            auto order = *draw.drawnOrder;
            std::sort(order.begin(), order.end());
            EXPECT_EQ(order, draw.draw.reds) << draw.draw.issue;
        }
    }
    return shared;
}

struct SampleCase {
    std::string name;
    Result<SourceAnswer> (*parse)(std::string_view);
    std::string bytes;
    std::size_t draws;
    std::string newest;
    std::string oldest;
    int shared;  // draws also in the bundled history (which ends at 2026096)
    bool drawnOrder;
};

std::string crlf(const std::string& text) {
    std::string lines;
    for (char c : text) {
        lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return lines;
}

TEST(SourceParsers, EachRealSampleGivesItsDrawsAndAgreesWithTheBundledHistory) {
    const SampleCase cases[] = {
        {"17500 with placeholders", &parse17500Text, sourceFixture(k17500Dash), 2982, "2023038",
         "2003001", 2982, true},
        {"17500 of 31 fields", &parse17500Text, sourceFixture(k17500Tail), 115, "2026115",
         "2026001", 96, true},
        {"17500 with byte-order mark and CR LF", &parse17500Text,
         "\xEF\xBB\xBF" + crlf(sourceFixture(k17500Tail)), 115, "2026115", "2026001", 96, true},
        {"cwl", &parseCwlAnswer, sourceFixture(kCwlPlain), 100, "2026008", "2025060", 100, false},
        {"cwl with byte-order mark", &parseCwlAnswer, sourceFixture(kCwlBom), 100, "2026013",
         "2025065", 100, false},
        {"cwl with money not yet published", &parseCwlAnswer, sourceFixture(kCwlUnderscore), 100,
         "2026090", "2025142", 100, false},
        {"500.com", &parse500Table, sourceFixture(k500Table), 8, "2026053", "2026046", 8, false},
        {"500.com as GB18030", &parse500Table, *utf8ToGbk(std::string(sourceFixture(k500Table))), 8,
         "2026053", "2026046", 8, false},
        {"zhcw", &parseZhcwAnswer, zhcwAnswer(), 30, "2025059", "2025030", 30, true},
        {"zhcw as JSONP", &parseZhcwAnswer, "jQuery1124_17(" + zhcwAnswer() + ");", 30, "2025059",
         "2025030", 30, true},
    };
    for (const SampleCase& sample : cases) {
        SCOPED_TRACE(sample.name);
        auto answer = sample.parse(sample.bytes);
        ASSERT_TRUE(answer) << answer.error();
        EXPECT_EQ(answer->unreadable, 0);
        ASSERT_EQ(answer->draws.size(), sample.draws);
        auto [oldest, newest] = std::minmax_element(
            answer->draws.begin(), answer->draws.end(),
            [](const SourceDraw& a, const SourceDraw& b) { return a.draw.issue < b.draw.issue; });
        EXPECT_EQ(newest->draw.issue, sample.newest);
        EXPECT_EQ(oldest->draw.issue, sample.oldest);
        EXPECT_EQ(expectBundledWhereShared(*answer), sample.shared);
        EXPECT_EQ(newest->drawnOrder.has_value(), sample.drawnOrder);
    }
}

TEST(SourceParsers, TheDrawnOrderIsTheMachinesAndPlaceholdersLeaveTheNumbers) {
    auto answer = parse17500Text(sourceFixture(k17500Dash));
    ASSERT_TRUE(answer);
    const SourceDraw& first = answer->draws.front();
    EXPECT_EQ(first.draw, (Draw{"2003001", "2003-02-23", {10, 11, 12, 13, 26, 28}, 11}));
    EXPECT_EQ(first.drawnOrder, (std::array<int, 6>{26, 28, 11, 13, 10, 12}));
    // "2023038 2023-04-06 02 09 14 17 31 33 08 09 02 33 14 17 31 - - - …"
    const SourceDraw& dashed = answer->draws.back();
    EXPECT_EQ(dashed.draw, (Draw{"2023038", "2023-04-06", {2, 9, 14, 17, 31, 33}, 8}));
    EXPECT_EQ(dashed.drawnOrder, (std::array<int, 6>{9, 2, 33, 14, 17, 31}));

    auto zhcw = parseZhcwAnswer(zhcwAnswer());
    ASSERT_TRUE(zhcw);
    // "frontWinningNum": "04 10 11 12 13 24", "seqFrontWinningNum": "11 24 12 13 10 04"
    EXPECT_EQ(zhcw->draws.front().drawnOrder, (std::array<int, 6>{11, 24, 12, 13, 10, 4}));
}

TEST(SourceParsers, RefusalsAndForeignAnswersAreFailuresWithTheirReason) {
    auto blocked = parseCwlAnswer(sourceFixture(kCwlBlocked));
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error(), kBlockedAnswer);

    auto refused = parseZhcwAnswer(zhcwAnswer("000014"));
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("000014"), std::string::npos);

    // Each parser on another source's answer finds nothing of its own.
    EXPECT_FALSE(parse17500Text(sourceFixture(kCwlPlain)));
    EXPECT_FALSE(parse17500Text(sourceFixture(kCwlBlocked)));
    EXPECT_FALSE(parseZhcwAnswer(sourceFixture(k17500Tail)));
    EXPECT_FALSE(parseZhcwAnswer(sourceFixture(kCwlBlocked)));
    EXPECT_FALSE(parseCwlAnswer(sourceFixture(k500Table)));
    EXPECT_FALSE(parse500Table(sourceFixture(kCwlPlain)));
    EXPECT_FALSE(parse500Table(""));
}

// An answer that stops inside a line of the 17500 file or before the end of the 500.com table
// is no answer: what it lost are the draws that join it to the stored history.
TEST(SourceParsers, AnAnswerThatStopsInsideALineOrTheTableIsCut) {
    const std::string file = sourceFixture(k17500Tail);
    const std::string table = sourceFixture(k500Table);
    const std::string cuts[] = {
        file.substr(0, file.size() - 1),
        file.substr(0, file.rfind('\n') + 9),  // the last line's issue only
        table.substr(0, table.find("</tbody>")),
        table.substr(0, table.find("<td>26046</td>")),
    };
    for (const std::string& cut : cuts) {
        auto answer = cut.starts_with("2026") ? parse17500Text(cut) : parse500Table(cut);
        ASSERT_FALSE(answer) << cut.substr(cut.size() - 40);
        EXPECT_EQ(answer.error(), kCutAnswer);
    }
    // A file that stops at the end of a line cannot be told from a whole one.
    auto atLineEnd = parse17500Text(file.substr(0, file.rfind('\n') + 1));
    ASSERT_TRUE(atLineEnd);
    EXPECT_EQ(atLineEnd->draws.size(), 114u);
}

TEST(SourceParsers, AnIssueGivenTwiceAlikeIsKeptOnceAndGivenDifferentlyIsSetApart) {
    auto answer = parse17500Text(sourceFixture(k17500Tail));
    ASSERT_TRUE(answer);
    std::vector<SourceDraw> draws = answer->draws;
    SourceDraw again = draws[9];  // 2026010, alike but for the drawn order
    std::swap(again.drawnOrder->at(0), again.drawnOrder->at(1));
    SourceDraw other = draws[19];  // 2026020 with another blue
    other.draw.blue = other.draw.blue % 16 + 1;
    draws.push_back(again);
    draws.insert(draws.begin() + 5, other);
    draws.push_back(answer->draws[19]);

    const DrawConflicts conflicts = takeConflicts(draws);
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts.at("2026020"), (std::vector<SourceDraw>{other, answer->draws[19]}));
    ASSERT_EQ(draws.size(), 114u);
    EXPECT_EQ(draws[9].draw, answer->draws[9].draw);
    EXPECT_FALSE(draws[9].drawnOrder) << "two drawn orders for one draw: neither is known";
    EXPECT_TRUE(std::none_of(draws.begin(), draws.end(),
                             [](const SourceDraw& d) { return d.draw.issue == "2026020"; }));
}

// A saved file cut short (a download broken off) yields fewer draws, never a wrong one. (A JSON
// answer cut short is no JSON at all.)
TEST(SourceParsers, AnAnswerCutAnywhereGivesNoDrawItDoesNotHold) {
    struct Sample {
        Result<SourceAnswer> (*parse)(std::string_view);
        std::string bytes;
    };
    const Sample samples[] = {
        {&parse17500Text, sourceFixture(k17500Tail)},
        {&parse500Table, sourceFixture(k500Table)},
    };
    for (const Sample& sample : samples) {
        auto whole = sample.parse(sample.bytes);
        ASSERT_TRUE(whole);
        // About 400 cuts a sample, at odd steps so they fall anywhere in a line or a field.
        const std::size_t step = sample.bytes.size() / 400 | 1;
        for (std::size_t cut = 0; cut < sample.bytes.size(); cut += step) {
            auto part = sample.parse(std::string_view(sample.bytes).substr(0, cut));
            if (!part) {
                continue;
            }
            for (const SourceDraw& draw : part->draws) {
                if (drawFault(draw.draw)) {
                    continue;  // the update and the import skip it
                }
                EXPECT_NE(std::find(whole->draws.begin(), whole->draws.end(), draw),
                          whole->draws.end())
                    << "cut at " << cut << ": " << draw.draw.issue;
            }
        }
    }
}

}  // namespace
}  // namespace strikeout

namespace strikeout {
namespace {

using namespace strikeout::testing;

using Value = std::optional<std::int64_t>;
constexpr Value kNo = std::nullopt;

// sales, pool, then the count and amount of grades 1 to 7.
DrawPrizes prizeRow(const std::string& issue, const std::array<Value, 16>& values) {
    DrawPrizes row;
    row.issue = issue;
    row.sales = values[0];
    row.pool = values[1];
    for (std::size_t g = 0; g < 7; ++g) {
        row.grades[g] = {values[2 + 2 * g], values[3 + 2 * g]};
    }
    return row;
}

struct PrizeCase {
    std::string issue;
    std::optional<DrawPrizes> prizes;  // nullopt: the draw stands without prizes
};

struct PrizeSample {
    std::string name;
    Result<SourceAnswer> (*parse)(std::string_view);
    std::string bytes;
    std::vector<PrizeCase> cases;
};

const SourceDraw* drawOf(const SourceAnswer& answer, const std::string& issue) {
    auto found =
        std::find_if(answer.draws.begin(), answer.draws.end(),
                     [&issue](const SourceDraw& draw) { return draw.draw.issue == issue; });
    return found == answer.draws.end() ? nullptr : &*found;
}

// Values read off each sample's own text.
TEST(SourcePrizes, EachRealSampleGivesThePrizesOfItsDraws) {
    const PrizeSample samples[] = {
        {"17500, 29 fields",
         &parse17500Text,
         sourceFixture(k17500Prizes),
         {
             // The first 89 draws carry zeros in every money field: no prize data.
             {"2003001", std::nullopt},
             {"2003089", std::nullopt},
             {"2004039", prizeRow("2004039", {89037042, 115503169, 1, 5000000, 24, 817420, 187,
                                              3000, 12106, 200, 248988, 10, 2026047, 5, kNo, kNo})},
             // Grade 1 "129312866" beside 17 winners: more than any ticket is paid (the official
             // answer gives 5673644). Refused, the rest kept.
             {"2024078",
              prizeRow("2024078", {342123330, 2329005428, 17, kNo, 171, 83713, 2219, 3000, 96857,
                                   200, 1564356, 10, 13741742, 5, kNo, kNo})},
         }},
        {"17500 with placeholders",
         &parse17500Text,
         sourceFixture(k17500Dash),
         {
             // Saved just after its draw: "-" for all its money, not yet published.
             {"2023038", std::nullopt},
             {"2023037",
              prizeRow("2023037", {357460864, 1956183761, 16, 5978413, 115, 170158, 1896, 3000,
                                   89697, 200, 1580931, 10, 11489209, 5, kNo, kNo})},
         }},
        {"17500, 31 fields",
         &parse17500Text,
         sourceFixture(k17500Tail),
         {
             {"2026014",
              prizeRow("2026014", {386492580, 2876368081, 17, 5882352, 201, 299554, 1062, 3000,
                                   61368, 200, 1232531, 10, 7893509, 5, 9373173, 5})},
             // Nobody won the seventh grade ("0 5"): its amount was paid to no ticket.
             {"2026115", prizeRow("2026115", {337573290, 909402631, 15, 6031127, 131, 147585, 1912,
                                              3000, 80737, 200, 1374142, 10, 10490302, 5, 0, kNo})},
         }},
        {"cwl, whole list",
         &parseCwlAnswer,
         sourceFixture(kCwlAll),
         {
             // "12000000（含加奖2000000）": each ticket was paid 12000000, the bonus included.
             {"2014142",
              prizeRow("2014142", {419262206, 343788680, 5, 12000000, 100, 318025, 1190, 3000,
                                   59760, 200, 1262272, 10, 10016710, 5, kNo, kNo})},
             // "15000000（含派奖5000000）"
             {"2015146", prizeRow("2015146", {368273034, 1307571540, 3, 15000000, 73, 404824, 877,
                                              3000, 46268, 200, 999372, 10, 8073351, 5, kNo, kNo})},
         }},
        {"cwl, money not yet published",
         &parseCwlAnswer,
         sourceFixture(kCwlUnderscore),
         {
             {"2026090", std::nullopt},
             // This saved answer lost its grades but kept the seventh grade's own fields.
             {"2026075", prizeRow("2026075", {370657052, 283183968, kNo, kNo, kNo, kNo, kNo, kNo,
                                              kNo, kNo, kNo, kNo, kNo, kNo, 9299611, 5})},
         }},
        {"zhcw",
         &parseZhcwAnswer,
         zhcwAnswer(),
         {
             {"2025059",
              prizeRow("2025059", {357078086, 2266201070, 4, 9759733, 220, 108175, 1527, 3000,
                                   73498, 200, 1322736, 10, 9453126, 5, kNo, kNo})},
         }},
        {"500.com",
         &parse500Table,
         sourceFixture(k500Table),
         {
             {"2026053", prizeRow("2026053", {395029142, 1276883761, 6, 7002350, 136, 353355, kNo,
                                              kNo, kNo, kNo, kNo, kNo, kNo, kNo, kNo, kNo})},
             // Nobody won the first grade: "0" winners, no amount.
             {"2026048", prizeRow("2026048", {381163108, 1520262206, 0, kNo, 128, 473459, kNo, kNo,
                                              kNo, kNo, kNo, kNo, kNo, kNo, kNo, kNo})},
         }},
    };
    for (const PrizeSample& sample : samples) {
        SCOPED_TRACE(sample.name);
        auto answer = sample.parse(sample.bytes);
        ASSERT_TRUE(answer) << answer.error();
        for (const PrizeCase& expected : sample.cases) {
            const SourceDraw* draw = drawOf(*answer, expected.issue);
            ASSERT_NE(draw, nullptr) << expected.issue;
            EXPECT_EQ(draw->prizes, expected.prizes) << expected.issue;
        }
        int refused = 0;
        for (const SourceDraw& draw : answer->draws) {
            refused += static_cast<int>(draw.refusedPrizes.size());
        }
        EXPECT_EQ(refused, sample.name == "17500, 29 fields" ? 1 : 0);
    }
}

// A prize field no draw can have paid is refused by name, whatever JSON type carries it; the
// row keeps every other value. Each case edits one value of a real official answer.
TEST(SourcePrizes, AFieldNoDrawCanHavePaidIsRefusedByNameAndTheRestKept) {
    const std::string issue = "2015146";  // grade 1 paid "15000000（含派奖5000000）"
    const DrawPrizes real = prizeRow(issue, {368273034, 1307571540, 3, 15000000, 73, 404824, 877,
                                             3000, 46268, 200, 999372, 10, 8073351, 5, kNo, kNo});
    struct Case {
        std::string what;
        std::string key;  // in the draw, or "typenum"/"typemoney" of grade `type`
        int type;
        nlohmann::json value;
        RefusedPrize refused;
        void (*unknown)(DrawPrizes&);  // what the row then lacks
    };
    const Case cases[] = {
        {"a huge number",
         "typemoney",
         1,
         1e30,
         {"一等奖奖金", "1e+30", "不是整数"},
         [](DrawPrizes& row) { row.grades[0].amount.reset(); }},
        {"a fraction",
         "typemoney",
         1,
         6250000.5,
         {"一等奖奖金", "6250000.5", "不是整数"},
         [](DrawPrizes& row) { row.grades[0].amount.reset(); }},
        {"true",
         "typemoney",
         1,
         true,
         {"一等奖奖金", "true", "不是整数"},
         [](DrawPrizes& row) { row.grades[0].amount.reset(); }},
        {"a bonus above the amount",
         "typemoney",
         1,
         "100（含加奖1250000）",
         {"一等奖奖金", "100（含加奖1250000）", "加奖多于奖金"},
         [](DrawPrizes& row) { row.grades[0].amount.reset(); }},
        {"sales as a huge number",
         "sales",
         0,
         1e30,
         {"销售额", "1e+30", "不是整数"},
         [](DrawPrizes& row) { row.sales.reset(); }},
        {"more winners than tickets",
         "typenum",
         6,
         "999999999999999",
         {"六等奖注数", "999999999999999", "多于售出的注数"},
         [](DrawPrizes& row) { row.grades[5] = {}; }},
        {"a fixed grade paid otherwise",
         "typemoney",
         3,
         "2999",
         {"三等奖奖金", "2999", "不是规定的奖金"},
         [](DrawPrizes& row) { row.grades[2].amount.reset(); }},
    };
    const auto whole = nlohmann::json::parse(std::string(trimAnswer(sourceFixture(kCwlAll))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json answer = whole;
        for (nlohmann::json& item : answer["result"]) {
            if (item["code"] != issue) {
                continue;
            }
            if (c.type == 0) {
                item[c.key] = c.value;
            }
            for (nlohmann::json& grade : item["prizegrades"]) {
                if (grade["type"] == c.type) {
                    grade[c.key] = c.value;
                }
            }
        }
        auto read = parseCwlAnswer(answer.dump());
        ASSERT_TRUE(read) << read.error();
        const SourceDraw* draw = drawOf(*read, issue);
        ASSERT_NE(draw, nullptr);
        EXPECT_EQ(draw->refusedPrizes, std::vector<RefusedPrize>{c.refused});
        DrawPrizes expected = real;
        c.unknown(expected);
        EXPECT_EQ(draw->prizes, expected);
        EXPECT_EQ(read->unreadable, 0);
    }
}

// The bundled prize history was built from these same files: read by the parsers, each gives
// every bundled row that came from it, value for value, and no row where the history has none.
TEST(SourcePrizes, TheParsersReadTheFilesAsTheBundledHistoryStoresThem) {
    std::map<std::string, std::map<std::string, std::optional<DrawPrizes>>> bySource;
    for (const auto& [source, file, parse] : {std::tuple{"17500", k17500Prizes, &parse17500Text},
                                              std::tuple{"17500", k17500Tail, &parse17500Text},
                                              std::tuple{"cwl", kCwlAll, &parseCwlAnswer}}) {
        auto answer = parse(sourceFixture(file));
        ASSERT_TRUE(answer) << answer.error();
        for (const SourceDraw& draw : answer->draws) {
            bySource[source][draw.draw.issue] = draw.prizes;  // the 2026 file read last
        }
    }
    auto rows = readPrizeCsv(STRIKEOUT_DATA "/ssq_prizes.csv");
    ASSERT_TRUE(rows) << rows.error();
    std::set<std::string> bundled;
    for (DrawPrizes row : *rows) {
        bundled.insert(row.issue);
        const auto& source = bySource[row.source];
        auto found = source.find(row.issue);
        ASSERT_NE(found, source.end()) << row.issue;
        row.source.clear();
        EXPECT_EQ(found->second, std::optional(row)) << row.issue;
    }
    EXPECT_EQ(bundled.size(), 3404u);
    for (const auto& [issue, draw] : bundledByIssue()) {
        if (!bundled.contains(issue)) {
            for (auto& [source, draws] : bySource) {
                auto found = draws.find(issue);
                EXPECT_TRUE(found == draws.end() || !found->second) << source << " " << issue;
            }
        }
    }
}

}  // namespace
}  // namespace strikeout

namespace strikeout {
namespace {

// Texts no real answer holds in a money field must not pass for a number.
TEST(SourcePrizes, MoneyTextsAreReadWholeOrNotAtAll) {
    struct Case {
        std::string text;
        std::optional<std::int64_t> money;   // moneyValue
        std::optional<std::int64_t> amount;  // paidAmount
        bool readable;
    };
    const Case cases[] = {
        {"", std::nullopt, std::nullopt, true},
        {"1,276,883,761", 1276883761, std::nullopt, true},
        {"12,34", std::nullopt, std::nullopt, false},
        {",123", std::nullopt, std::nullopt, false},
        {"6250000（含加奖1250000）", std::nullopt, 6250000, true},
        {"6250000（含加奖）", std::nullopt, std::nullopt, false},
        {"6250000（另有加奖1250000）", std::nullopt, std::nullopt, false},
        {"_", std::nullopt, std::nullopt, false},
        {"-5", std::nullopt, std::nullopt, false},
        {"100（含加奖1250000）", std::nullopt, std::nullopt, false},  // a bonus above the amount
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool moneyReadable = true;
        bool amountReadable = true;
        const auto money = moneyValue(c.text, moneyReadable);
        const auto amount = paidAmount(c.text, amountReadable);
        if (c.text.find("（") == std::string::npos) {
            EXPECT_EQ(money, c.money);
            EXPECT_EQ(moneyReadable, c.readable);
        }
        if (c.text.find(',') == std::string::npos) {
            EXPECT_EQ(amount, c.amount);
            EXPECT_EQ(amountReadable, c.readable);
        }
    }
}

}  // namespace
}  // namespace strikeout
