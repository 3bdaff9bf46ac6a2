// init with the bundled prizes, draws --with-prizes, check and money: the real command-line
// program on a database made from the bundled data.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/db/database.h"
#include "core/db/draw_table.h"
#include "core/db/prize_table.h"
#include "core/prizes/chance_band.h"
#include "core/prizes/draw_payouts.h"
#include "core/prizes/money_replay.h"
#include "core/prizes/random_draw_band.h"
#include "core/tickets/play_text.h"
#include "core/tickets/ticket_file.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::CommandResult;
using testing::runCommand;

// Against 2026096 (1 4 16 22 26 31 + 4): grade 1; three reds alone (no 福运奖 that draw); three
// reds and the blue (grade 5); the blue alone (grade 6). One line of each form.
constexpr const char* kTickets =
    "01 04 16 22 26 31+04\n"
    "01,04,16,02,03,05|05\n"
    "22 26 31 02 03 05 04\r\n"
    "\n"
    "07 08 09 10 11 12+04\n";

// One database, made once for the whole suite by running init, is shared by every test here; tests
// that need another database make their own file in the same folder.
class PrizeCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder lives until TearDownTestSuite removes it with everything written into it.
        folder_ = testing::makeTempFolder();
        // Every bundled file, found beside the program's build tree as an installed one finds
        // its own.
        const auto init = runCommand({STRIKEOUT_CLI, "--db", database(), "init"});
        // A failure here stops the setup, so the tests that follow run against an incomplete
        // database.
        ASSERT_EQ(init.exitCode, 0) << init.err;
        // The ticket file holds the four forms in kTickets, including a blank line and a CRLF
        // ending, which the reader is expected to take.
        std::ofstream(tickets()) << kTickets;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    static std::string database() { return (folder_ / "prizes.db").string(); }
    static std::string tickets() { return (folder_ / "tickets.txt").string(); }
    // Writes text to a file of that name in the suite's folder, replacing any earlier file of the
    // same name, and returns its path.
    static std::string file(const char* name, const std::string& text) {
        const std::string path = (folder_ / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // Every call runs the real program against the shared database by putting the program path and
    // --db first.
    static CommandResult cli(std::vector<std::string> words) {
        words.insert(words.begin(), {STRIKEOUT_CLI, "--db", database()});
        return runCommand(words);
    }

    static inline std::filesystem::path folder_;
};

TEST_F(PrizeCommands, InitStoresTheBundledPrizesAndDrawsListsThem) {
    const auto listed = cli({"draws", "--last", "2", "--with-prizes"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // Newest first. After the blue come sales, pool and a count and amount for each grade from 1
    // to 7; 2026096 recorded no grade 7 winner, so its last count is 0 and its amount is empty.
    EXPECT_EQ(listed.out,
              "2026096,2026-08-20,1,4,16,22,26,31,4,344932190,654135395,6,8348282,118,212814,1050,"
              "3000,54304,200,1066217,10,8779065,5,0,\n"
              "2026095,2026-08-18,4,6,14,21,22,33,16,347737104,628888733,7,7475143,112,193370,"
              "1447,3000,67184,200,1211396,10,10773879,5,0,\n");
    const auto all = cli({"draws", "--all", "--with-prizes", "--with-source"});
    // --with-source adds the source, and a read time starting with 2, right after the blue.
    EXPECT_NE(all.out.find("\n2004001,2004-01-01,1,2,3,7,10,25,7,bundled,"), std::string::npos);
    EXPECT_NE(all.out.find(",66703336,98223369,0,,13,280673,233,3000,12183,200,231342,10,3014617,"
                           "5,,\n2003089,"),
              std::string::npos)
        << "2004001: nobody won grade 1, so it has no amount";
    // The listing runs newest first, so the last match is the oldest draw.
    const std::string oldest = all.out.substr(all.out.rfind("\n2003001,") + 1);
    EXPECT_TRUE(oldest.starts_with("2003001,2003-02-23,10,11,12,13,26,28,11,bundled,2"));
    // After the read time, 16 empty fields: 2003001 has no prize data.
    EXPECT_TRUE(oldest.ends_with(std::string(16, ',') + "\n")) << oldest;
    // With exactly 16 trailing empty fields, the character just before them belongs to the read
    // time and is not a comma.
    EXPECT_NE(oldest[oldest.size() - 18], ',') << oldest;

    Database db;
    ASSERT_TRUE(db.open(database(), Access::ReadOnly));
    // 3404 rows: the 3493 draws less the 89 that have no prize data.
    EXPECT_EQ(readAllPrizes(db).value().size(), 3404U);
    EXPECT_EQ(readPrizes(db, "2013001").value()->grade(1).amount, 5250000);
}

TEST_F(PrizeCommands, InitStoresNoPrizesWhenToldOrWithAnotherHistory) {
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--no-prizes"},
          std::vector<std::string>{"--history", STRIKEOUT_DATA "/ssq_history.csv"}}) {
        // The same path serves both rounds; --force lets the second init replace the first
        // database.
        const std::string path = (folder_ / "none.db").string();
        std::vector<std::string> words{STRIKEOUT_CLI, "--db", path, "init", "--force"};
        words.insert(words.end(), options.begin(), options.end());
        const auto init = runCommand(words);
        ASSERT_EQ(init.exitCode, 0) << init.err;
        const auto listed =
            runCommand({STRIKEOUT_CLI, "--db", path, "draws", "--last", "1", "--with-prizes"});
        // Neither option stores any prize, so all 16 prize fields are empty.
        EXPECT_EQ(listed.out, "2026096,2026-08-20,1,4,16,22,26,31,4,,,,,,,,,,,,,,,,\n")
            << options.front();
    }
    // A prize file of its own comes with any history; rows of draws it lacks are left out.
    const std::string path = (folder_ / "own.db").string();
    // The 2030001 row has no draw in the history, so only the 2026096 row may be stored.
    const std::string prizes =
        file("own_prizes.csv",
             "issue,sales,pool,count1,amount1,count2,amount2,count3,amount3,count4,amount4,"
             "count5,amount5,count6,amount6,count7,amount7,source\n"
             "2026096,344932190,654135395,6,8348282,118,212814,1050,3000,54304,200,1066217,10,"
             "8779065,5,9,5,mine\n"
             "2030001,344932190,654135395,6,8348282,118,212814,1050,3000,54304,200,1066217,10,"
             "8779065,5,9,5,mine\n");
    ASSERT_EQ(runCommand({STRIKEOUT_CLI, "--db", path, "init", "--force", "--history",
                          STRIKEOUT_DATA "/ssq_history.csv", "--prizes", prizes})
                  .exitCode,
              0);
    Database db;
    ASSERT_TRUE(db.open(path, Access::ReadOnly));
    const auto stored = readAllPrizes(db).value();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored.begin()->second.grade(7).count, 9);
    // Closed before init rewrites this file with --force.
    db.close();
    // A header with only two columns is refused with exit 1 and a message that names the file and
    // its first row.
    const auto bad = runCommand({STRIKEOUT_CLI, "--db", path, "init", "--force", "--prizes",
                                 file("bad_prizes.csv", "issue,sales\n")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("bad_prizes.csv：第 1 行：表头不是"), std::string::npos) << bad.err;
}

TEST_F(PrizeCommands, CheckGivesEachTicketsGradeAndAmount) {
    const auto json = cli({"check", "--tickets", tickets(), "--issue", "2026096", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // The comma-and-bar line is read like the others and printed sorted; its 3 reds without the
    // blue give a null grade because 2026096 paid no grade 7. The blank line is skipped, so 4
    // tickets cost 8 and win 8348282 + 10 + 5 = 8348297.
    EXPECT_EQ(json.out,
              "{\"issue\": \"2026096\", \"tickets\": ["
              "{\"ticket\": [1, 4, 16, 22, 26, 31, 4], \"reds\": 6, \"blue\": true, \"grade\": 1, "
              "\"amount\": 8348282}, "
              "{\"ticket\": [1, 2, 3, 4, 5, 16, 5], \"reds\": 3, \"blue\": false, \"grade\": null, "
              "\"amount\": null}, "
              "{\"ticket\": [2, 3, 5, 22, 26, 31, 4], \"reds\": 3, \"blue\": true, \"grade\": 5, "
              "\"amount\": 10}, "
              "{\"ticket\": [7, 8, 9, 10, 11, 12, 4], \"reds\": 0, \"blue\": true, \"grade\": 6, "
              "\"amount\": 5}], \"cost\": 8, \"won\": 8348297, \"unknown_amounts\": 0}\n");
    EXPECT_TRUE(nlohmann::json::accept(json.out));

    const auto text = cli({"check", "--tickets", tickets(), "--issue", "2026096"});
    EXPECT_EQ(text.out,
              "01 04 16 22 26 31+04  红球中 6 个，蓝球中：一等奖 8348282 元\n"
              "01 02 03 04 05 16+05  红球中 3 个，蓝球未中：未中奖\n"
              "02 03 05 22 26 31+04  红球中 3 个，蓝球中：五等奖 10 元\n"
              "07 08 09 10 11 12+04  红球中 0 个，蓝球中：六等奖 5 元\n"
              "第 2026096 期：4 注，花费 8 元，中奖 8348297 元\n");

    // 2026014 paid 福运奖 to three reds alone; 2004001's grade 1 had no winner, so no amount;
    // 2003050 has no prize data.
    const std::string three = file("three.txt", "07 13 19 01 02 03+16\n");
    // 2026014 recorded grade 7, so 3 reds without the blue pay 5.
    EXPECT_EQ(cli({"check", "--tickets", three, "--issue", "2026014"}).out,
              "01 02 03 07 13 19+16  红球中 3 个，蓝球未中：福运奖 5 元\n"
              "第 2026014 期：1 注，花费 2 元，中奖 5 元\n");
    const std::string first = file("first.txt", "01 02 03 07 10 25+07\n");
    // The ticket holds 2004001's drawn numbers (1 2 3 7 10 25 + 7): grade 1 with no amount adds 1
    // to unknown_amounts and nothing to won.
    const auto unknown = cli({"check", "--tickets", first, "--issue", "2004001", "--json"});
    EXPECT_NE(unknown.out.find("\"grade\": 1, \"amount\": null}], \"cost\": 2, \"won\": 0, "
                               "\"unknown_amounts\": 1}"),
              std::string::npos)
        << unknown.out;
    EXPECT_EQ(cli({"check", "--tickets", first, "--issue", "2004001"}).out,
              "01 02 03 07 10 25+07  红球中 6 个，蓝球中：一等奖，奖金不明\n"
              "第 2004001 期：1 注，花费 2 元，中奖 0 元（另有 1 注奖金不明）\n");
    const std::string old = file("old.txt", "02 08 17 23 24 30+13\n");
    // With no prize data the fixed 3000 is still paid for grade 3, and the summary says that
    // grades 3 to 6 used fixed amounts.
    EXPECT_EQ(cli({"check", "--tickets", old, "--issue", "2003050"}).out,
              "02 08 17 23 24 30+13  红球中 5 个，蓝球中：三等奖 3000 元\n"
              "第 2003050 期：1 注，花费 2 元，中奖 3000 "
              "元；这一期没有奖金数据，三至六等奖按固定奖金计\n");
}

TEST_F(PrizeCommands, MoneyReplaysTheTicketsOverTheNewestDraws) {
    const auto json = cli({"money", "--tickets", tickets(), "--last", "100", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto object = nlohmann::json::parse(json.out);

    Database db;
    ASSERT_TRUE(db.open(database(), Access::ReadOnly));
    // The same replay done through the library, to check the command's figures against it.
    const MoneyReplay replay = replayTickets(readTicketFile(tickets()).value(),
                                             readDraws(db, 100).value(), readAllPrizes(db).value());
    EXPECT_EQ(object.at("draws"), 100);
    EXPECT_EQ(object.at("tickets"), 4);
    // 4 tickets × 100 draws × 2.
    EXPECT_EQ(object.at("cost"), 800);
    EXPECT_EQ(object.at("won"), replay.won);
    EXPECT_GE(replay.won, 8348282) << "the first ticket is 2026096's numbers";
    EXPECT_EQ(object.at("unknown_amounts"), 0);
    ASSERT_EQ(object.at("grades").size(), 7U);
    for (int g = 1; g <= 7; ++g) {
        const auto& grade = object.at("grades").at(static_cast<std::size_t>(g - 1));
        EXPECT_EQ(grade.at("grade"), g);
        EXPECT_EQ(grade.at("wins"), replay.wins[static_cast<std::size_t>(g - 1)]);
        EXPECT_NEAR(grade.at("expected_wins").get<double>(),
                    replay.expectedWins[static_cast<std::size_t>(g - 1)], 1e-9);
    }
    // Grade 7 over the 62 draws that paid it (2026014–2026075), 4 tickets each.
    EXPECT_NEAR(object.at("grades").at(6).at("expected_wins").get<double>(),
                62 * 4 * 877500.0 / 17721088.0, 1e-9);
    EXPECT_NEAR(object.at("expected_by_chance").get<double>(), replay.expectedByChance, 1e-6);
    EXPECT_EQ(object.at("draws_paying_grade7"), 62);
    EXPECT_EQ(object.at("draws_without_prizes"), 0);
    EXPECT_EQ(object.at("verdict"), moneyVerdict(replay));
    // Beside the mean, the band of the same tickets against random draws and how often they win
    // as much: a first prize is far above it.
    const auto draws = readDraws(db, 101).value();
    const auto prizes = readAllPrizes(db).value();
    const DrawPayouts payouts(kShuangseqiu, prizes, draws);
    const auto plays = readPlayFile(tickets()).value();
    std::vector<PlaysAtDraw> bought;
    for (std::size_t i = 0; i < 100; ++i) {
        // Each play in the file is bought once at each draw.
        bought.push_back({payouts.of(draws[i].issue), {}});
        for (const Play& play : plays) {
            bought.back().plays.push_back({play, 1});
        }
    }
    // Reversed because readDraws lists newest first.
    std::reverse(bought.begin(), bought.end());  // oldest first
    const ChanceBand band = randomDrawsBand(kShuangseqiu, bought, false, replay.won);
    EXPECT_EQ(object.at("band"), nlohmann::json::array({band.low, band.high}));
    // The band's top stays below 10000 even though won is at least 8348282, so the first prize
    // lies far outside it.
    EXPECT_LT(band.high, 10000);
    EXPECT_EQ(object.at("p_value").get<double>(), band.atLeastWon);
    EXPECT_LT(band.atLeastWon, 0.01);
    EXPECT_EQ(object.at("band_runs"), 10000);
    EXPECT_EQ(object.at("band_model"), "random_draws");
    EXPECT_EQ(object.at("band_verdict"), chanceBandText(band));

    const auto text = cli({"money", "--tickets", tickets(), "--last", "100"});
    EXPECT_EQ(text.exitCode, 0);
    // The text output opens with the count line and then one line per grade with the expected wins
    // by chance.
    EXPECT_TRUE(text.out.starts_with("4 注 × 100 期\n一等奖  中 1 注  随机平均 0.0000 注\n"))
        << text.out;
    EXPECT_TRUE(text.out.ends_with("福运奖只在开出它的 62 期计入\n" + moneyVerdict(replay) + "\n" +
                                   chanceBandText(band) + "\n"))
        << text.out;
}

TEST_F(PrizeCommands, CheckAndMoneyTakePlaysOfEveryForm) {
    // Against 2026096 (1 4 16 22 26 31 + 4). The 复式 of seven reds and two blues: 6+1, 6+0, six
    // 5+1 and six 5+0. The 胆拖: bankers 01 04 drawn, two of its five drags drawn, picking four:
    // C(2,2)·C(3,2) = 3 tickets of four reds and C(2,1)·C(3,3) = 2 of three, each with the blue.
    const std::string plays = file("plays.txt",
                                   "01 04 16 22 26 31 33+04 05\n"
                                   "(01 04)02 03 05 16 22+04\n"
                                   "07 08 09 10 11 12+04\n");
    const auto text = cli({"check", "--tickets", plays, "--issue", "2026096"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // The 复式 is C(7,6) × 2 = 14 tickets, winning 8348282 + 212814 + 6 × 3000 + 6 × 200 = 8580296;
    // the 胆拖 wins 3 × 200 + 2 × 10 = 620. With the 单式 that makes 20 tickets, costing 40 and
    // winning 8580921.
    EXPECT_EQ(
        text.out,
        "01 04 16 22 26 31 33+04 05  复式 14 注，红球中 6 个，蓝球中：一等奖 1 注，二等奖 1 "
        "注，三等奖 6 注，四等奖 6 注，共 8580296 元\n"
        "01 04#02 03 05 16 22+04  胆拖 5 注，红球中 4 个，蓝球中：四等奖 3 注，五等奖 2 注，共 "
        "620 元\n"
        "07 08 09 10 11 12+04  红球中 0 个，蓝球中：六等奖 5 元\n"
        "第 2026096 期：20 注，花费 40 元，中奖 8580921 元\n");
    const auto json = cli({"check", "--tickets", plays, "--issue", "2026096", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto object = nlohmann::json::parse(json.out);
    EXPECT_EQ(object.at("ticket_count"), 20);
    EXPECT_EQ(object.at("won"), 8580921);
    const auto& banker = object.at("tickets").at(1);
    EXPECT_EQ(banker.at("form"), "胆拖");
    EXPECT_EQ(banker.at("bankers"), nlohmann::json::parse("[1, 4]"));
    EXPECT_EQ(banker.at("tickets"), 5);
    EXPECT_EQ(banker.at("grades"),
              nlohmann::json::parse(R"([{"grade": 4, "wins": 3}, {"grade": 5, "wins": 2}])"));
    EXPECT_EQ(object.at("tickets").at(2).at("grade"), 6) << "a 单式 as always";

    const auto money = cli({"money", "--tickets", plays, "--last", "100", "--json"});
    ASSERT_EQ(money.exitCode, 0) << money.err;
    Database db;
    ASSERT_TRUE(db.open(database(), Access::ReadOnly));
    const auto draws = readDraws(db, 101).value();
    const auto prizes = readAllPrizes(db).value();
    const MoneyReplay replay =
        replayPlays(DrawPayouts(kShuangseqiu, prizes, draws), readPlayFile(plays).value(),
                    std::span(draws.data(), 100));
    const auto replayed = nlohmann::json::parse(money.out);
    EXPECT_EQ(replayed.at("tickets"), 20);
    // 20 tickets × 2 × 100 draws.
    EXPECT_EQ(replayed.at("cost"), 100 * 40);
    EXPECT_EQ(replayed.at("won"), replay.won);
    EXPECT_GE(replay.won, 8580921);

    const std::string wrong =
        file("wrong.txt", "01 04 16 22 26 31 33+04\n01 05#05 12 18 25 31+07\n");
    const auto refused = cli({"check", "--tickets", wrong, "--issue", "2026096"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("第 2 行：红球 05 既是胆码又是拖码"), std::string::npos)
        << refused.err;
}

TEST_F(PrizeCommands, BadUseAndBadFilesAreRefused) {
    // The second line has only five reds.
    const std::string bad = file("bad.txt", "01 02 03 04 05 06+07\n01 02 03 04 05+07\n");
    // A file holding only a blank line has no ticket at all.
    const std::string empty = file("empty.txt", "\n");
    const struct {
        std::vector<std::string> words;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"check", "--tickets", tickets()}, 2, "--issue"},
        {{"check", "--tickets", tickets(), "--issue", "20260"}, 2, "不是 7 位期号"},
        {{"check", "--tickets", tickets(), "--issue", "2030001"}, 2, "不是开奖记录中的一期"},
        {{"check", "--issue", "2026096"}, 2, "--tickets"},
        {{"money", "--tickets", tickets(), "--last", "0"}, 2, "--last"},
        {{"money", "--tickets", tickets()}, 2, "--last"},
        {{"check", "--tickets", bad, "--issue", "2026096"}, 1, "第 2 行"},
        {{"money", "--tickets", bad, "--last", "5"}, 1, "第 2 行"},
        {{"money", "--tickets", empty, "--last", "5"}, 1, "没有一注"},
        {{"check", "--tickets", (folder_ / "none.txt").string(), "--issue", "2026096"},
         1,
         "none.txt"},
    };
    // Exit 2 marks misuse of the options and exit 1 a bad or missing file; in each case the
    // message goes to stderr and nothing is printed to stdout.
    for (const auto& c : cases) {
        const auto run = cli(c.words);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.words.front() << " " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace strikeout
