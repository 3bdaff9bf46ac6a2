// strikeout-cli wheel and tickets: their JSON, the ticket file, and the usage errors.

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/common/utf8_text.h"
#include "core/tickets/ticket_file.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;

void writeTextFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

nlohmann::json parsedJson(const testing::CommandResult& result) {
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(isValidUtf8(result.out));
    return nlohmann::json::parse(result.out);
}

TEST(WheelCommand, PrintsAProvedWheelAsJson) {
    const auto covering = parsedJson(
        runCommand({STRIKEOUT_CLI, "wheel", "--numbers", "1-8", "--guarantee", "5:5", "--json"}));
    EXPECT_EQ(covering["numbers"], nlohmann::json({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(covering["guarantee"], "5:5");
    EXPECT_EQ(covering["size"], 12);
    EXPECT_EQ(covering["lower_bound"], 12);
    EXPECT_EQ(covering["record"], 12);
    EXPECT_EQ(covering["verified"], true);
    ASSERT_EQ(covering["tickets"].size(), 12U);
    EXPECT_EQ(covering["tickets"][0].size(), 6U);

    const auto lotto =
        parsedJson(runCommand({STRIKEOUT_CLI, "wheel", "--numbers", "2,4,6,8,10,12,14,16,18",
                               "--guarantee", "6:4", "--seconds", "1", "--json"}));
    EXPECT_TRUE(lotto["lower_bound"].is_null());
    EXPECT_TRUE(lotto["record"].is_null());
    EXPECT_EQ(lotto["size"], lotto["tickets"].size());
    for (const auto& ticket : lotto["tickets"]) {
        for (int red : ticket) {
            EXPECT_EQ(red % 2, 0);
        }
    }
}

// Bankers on every ticket, the wheel over the numbers; a banker among the numbers, or a guarantee
// the places left cannot hold, is a usage error.
TEST(WheelCommand, BankersStandOnEveryTicket) {
    const auto wheel =
        parsedJson(runCommand({STRIKEOUT_CLI, "wheel", "--bankers", "1,2", "--numbers", "3-12",
                               "--guarantee", "4:4", "--json"}));
    EXPECT_EQ(wheel["bankers"], nlohmann::json({1, 2}));
    EXPECT_EQ(wheel["numbers"].size(), 10U);
    EXPECT_EQ(wheel["verified"], true);
    EXPECT_EQ(wheel["size"], 210) << "every four of the ten: C(10,4)";
    for (const auto& ticket : wheel["tickets"]) {
        ASSERT_EQ(ticket.size(), 6U);
        EXPECT_EQ(ticket[0], 1);
        EXPECT_EQ(ticket[1], 2);
    }
    const auto text = runCommand({STRIKEOUT_CLI, "--game", "dlt", "wheel", "--bankers", "35",
                                  "--numbers", "1-6", "--guarantee", "4:4"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("中4保4：胆码 35 每注都有；所选 6 个号码中开出 4 个前区号码时"),
              std::string::npos)
        << text.out;
    for (const auto& [words, message] :
         {std::pair<std::vector<std::string>, std::string>{
              {"--bankers", "1,2", "--numbers", "1-12", "--guarantee", "4:3"},
              "号码 1 既是胆码又在所选号码里"},
          {{"--bankers", "1,2", "--numbers", "3-12", "--guarantee", "6:5"},
           "有 2 个胆码，一注只有 4 个位置给所选的 10 个号码，没有中6保5"},
          {{"--bankers", "1,x", "--numbers", "3-12", "--guarantee", "4:3"}, "--bankers："}}) {
        std::vector<std::string> command{STRIKEOUT_CLI, "wheel"};
        command.insert(command.end(), words.begin(), words.end());
        const auto refused = runCommand(command);
        EXPECT_EQ(refused.exitCode, 2) << message;
        EXPECT_NE(refused.err.find(message), std::string::npos) << refused.err;
    }
}

// A pool with no more than m - t numbers beside six: one ticket holds every case.
TEST(WheelCommand, ASmallPoolGivesItsOneTicketProved) {
    const std::vector<std::pair<std::string, std::string>> small = {
        {"1-6", "6:6"}, {"1-7", "6:5"}, {"1-7", "5:4"}, {"1-7", "4:3"}, {"1-9", "5:2"}};
    for (const auto& [numbers, guarantee] : small) {
        const auto wheel = parsedJson(runCommand(
            {STRIKEOUT_CLI, "wheel", "--numbers", numbers, "--guarantee", guarantee, "--json"}));
        EXPECT_EQ(wheel["size"], 1) << numbers << ' ' << guarantee;
        EXPECT_EQ(wheel["verified"], true) << numbers << ' ' << guarantee;
    }
    testing::TempDatabase temp(testing::sampleDraws(5));
    const auto tickets =
        parsedJson(runCommand({STRIKEOUT_CLI, "--db", temp.path(), "tickets", "--numbers", "1-6",
                               "--blue", "1", "--wheel", "6:6", "--json"}));
    EXPECT_EQ(tickets["kept"], 1);
    EXPECT_EQ(tickets["tickets"][0], nlohmann::json({1, 2, 3, 4, 5, 6, 1}));
}

TEST(TicketsCommand, CountsTheFiltersAndWritesTheFile) {
    testing::TempDatabase temp(testing::sampleDraws(30));
    const auto all = parsedJson(runCommand({STRIKEOUT_CLI, "--db", temp.path(), "tickets",
                                            "--numbers", "1-8", "--blue", "3,5", "--json"}));
    EXPECT_EQ(all["kept"], 56);  // C(8,6) red sets, two blues
    EXPECT_EQ(all["cost"], 112);
    EXPECT_EQ(all["filters"].size(), 0U);
    EXPECT_EQ(all["together"]["share_of_all"], 1.0);
    EXPECT_EQ(all["tickets"].size(), 56U);
    EXPECT_EQ(all["tickets"][0], nlohmann::json({1, 2, 3, 4, 5, 6, 3}));
    EXPECT_FALSE(all.contains("wheel"));

    const auto wheel = parsedJson(runCommand(
        {STRIKEOUT_CLI, "--db", temp.path(), "tickets", "--numbers", "1-12", "--filter",
         "和值=30-60", "--filter", "ac=2-10", "--wheel", "6:5", "--count-only", "--json"}));
    ASSERT_EQ(wheel["filters"].size(), 2U);
    EXPECT_EQ(wheel["filters"][0]["filter"], "和值=30-60");
    EXPECT_EQ(wheel["filters"][1]["filter"], "AC=2-10");
    EXPECT_GT(wheel["filters"][0]["share_of_all"], 0.0);
    EXPECT_LT(wheel["together"]["share_of_all"], wheel["filters"][0]["share_of_all"]);
    EXPECT_EQ(wheel["wheel"]["verified"], true);
    EXPECT_TRUE(wheel["wheel"]["lower_bound"].is_null());
    EXPECT_NE(wheel["wheel"]["statement"].get<std::string>().find("符合全部缩水条件"),
              std::string::npos);
    EXPECT_EQ(wheel["kept"], wheel["wheel"]["size"]);
    EXPECT_FALSE(wheel.contains("tickets"));
    EXPECT_TRUE(wheel["verdict"].get<std::string>().starts_with("这些条件保留了 "));

    const std::string file = (temp.folder() / "tickets.txt").string();
    const auto written = runCommand({STRIKEOUT_CLI, "--db", temp.path(), "tickets", "--numbers",
                                     "1-7", "--blue", "16", "--out", file});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_NE(written.out.find("共 7 注，14 元"), std::string::npos) << written.out;
    const auto tickets = readTicketFile(file);
    ASSERT_TRUE(tickets.ok());
    ASSERT_EQ(tickets->size(), 7U);
    EXPECT_EQ(tickets->front(), (Ticket{{1, 2, 3, 4, 5, 6}, 16}));
}

// A filter that keeps no ticket writes no file: the old one stays as it was.
TEST(TicketsCommand, WritesNoFileWhenTheFiltersKeepNothing) {
    testing::TempDatabase temp(testing::sampleDraws(5));
    const std::string file = (temp.folder() / "tickets.txt").string();
    writeTextFile(file, "01 02 03 04 05 06+01\r\n");
    for (const std::string wheel : {"", "5:5"}) {
        std::vector<std::string> words = {STRIKEOUT_CLI, "--db",         temp.path(), "tickets",
                                          "--numbers",   "1-8",          "--blue",    "3",
                                          "--filter",    "和值=200-300", "--out",     file};
        if (!wheel.empty()) {
            words.insert(words.end(), {"--wheel", wheel});
        }
        const auto result = runCommand(words);
        EXPECT_EQ(result.exitCode, 1) << wheel << result.err;
        EXPECT_TRUE(result.out.empty()) << wheel;
        EXPECT_NE(result.err.find("一注也没有留下"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(file), std::string::npos) << result.err;
        EXPECT_EQ(readTextFile(file), "01 02 03 04 05 06+01\r\n");
    }
}

TEST(TicketsCommand, AWheelThatCannotBeMadeIsAUserError) {
    testing::TempDatabase temp(testing::sampleDraws(5));
    const auto refused =
        runCommand({STRIKEOUT_CLI, "--db", temp.path(), "tickets", "--numbers",
                    "1,2,3,4,5,20,21,22,23", "--filter", "和值=21-21", "--wheel", "3:3"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.empty());
    EXPECT_NE(refused.err.find("没有一注符合缩水条件的彩票能保住"), std::string::npos);
}

TEST(TicketsCommand, UsageErrorsExitWithTwo) {
    testing::TempDatabase temp(testing::sampleDraws(5));
    const std::vector<std::vector<std::string>> refused = {
        {"wheel", "--guarantee", "6:5"},
        {"wheel", "--numbers", "1-5", "--guarantee", "5:5"},
        {"wheel", "--numbers", "1,34,2,3,4,5", "--guarantee", "5:5"},
        {"wheel", "--numbers", "1-8,8", "--guarantee", "5:5"},
        {"wheel", "--numbers", "1-8", "--guarantee", "7:5"},
        {"wheel", "--numbers", "1-8", "--guarantee", "5:6"},
        {"wheel", "--numbers", "1-8", "--guarantee", "5:5", "--seed", "-1"},
        {"wheel", "--numbers", "1-8", "--guarantee", "5:5", "--seconds", "0"},
        {"wheel", "--numbers", "1-8", "--guarantee", "5:5", "--", "extra"},
        {"tickets", "--blue", "3"},
        {"tickets", "--numbers", "1-8", "--blue", "17"},
        {"tickets", "--numbers", "1-8", "--filter", "积分=1-2"},
        {"tickets", "--numbers", "1-8", "--filter", "和值=90-80"},
        {"tickets", "--numbers", "1-8", "--wheel", "6"},
        {"tickets", "--numbers", "1-8", "--out", "x.txt"},
        {"tickets", "--numbers", "1-8", "--blue", "3", "--out", ""},
    };
    for (const auto& words : refused) {
        std::vector<std::string> arguments{STRIKEOUT_CLI, "--db", temp.path()};
        arguments.insert(arguments.end(), words.begin(), words.end());
        const auto result = runCommand(arguments);
        std::string line;
        for (const auto& word : words) {
            line += word + ' ';
        }
        EXPECT_EQ(result.exitCode, 2) << line << result.err;
        EXPECT_TRUE(result.out.empty()) << line;
        EXPECT_FALSE(result.err.empty()) << line;
    }
}

// On a 大乐透 database the numbers are its fronts (1-35) and backs (1-12): tickets of five and
// two, the shares over its own fronts and real draws, and wheels of five numbers a ticket.
TEST(TicketsCommand, ADaletouDatabaseMakesFivePlusTwoTickets) {
    const std::filesystem::path folder = testing::makeTempFolder();
    const std::string db = (folder / "d.db").string();
    const auto init = runCommand({STRIKEOUT_CLI, "--game", "dlt", "--db", db, "init", "--history",
                                  STRIKEOUT_DATA "/dlt_history.csv", "--formulas",
                                  STRIKEOUT_DATA "/dlt_starter_formulas.txt"});
    ASSERT_EQ(init.exitCode, 0) << init.err;

    const auto all =
        parsedJson(runCommand({STRIKEOUT_CLI, "--db", db, "tickets", "--numbers", "29-35", "--blue",
                               "12,1,5", "--filter", "三区=4-5", "--json"}));
    EXPECT_EQ(all["kept"], 63);  // C(7,5) fronts, all in 25-35, with C(3,2) pairs of backs
    EXPECT_EQ(all["cost"], 126);
    EXPECT_EQ(all["tickets"][0], nlohmann::json({29, 30, 31, 32, 33, 1, 5}));
    EXPECT_EQ(all["tickets"][2], nlohmann::json({29, 30, 31, 32, 33, 5, 12}));
    // 三区 holds four or five of 25-35: (C(11,4)·24 + C(11,5)) / C(35,5) = 8382 / 324632.
    EXPECT_NEAR(all["filters"][0]["share_of_all"].get<double>(), 8382.0 / 324632.0, 1e-12);

    const std::string file = (folder / "tickets.txt").string();
    const auto written = runCommand({STRIKEOUT_CLI, "--db", db, "tickets", "--numbers", "1-6",
                                     "--blue", "3,11", "--out", file});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_NE(written.out.find("共 6 注，12 元"), std::string::npos) << written.out;
    EXPECT_TRUE(readTextFile(file).starts_with("01 02 03 04 05+03 11\r\n")) << readTextFile(file);
    const auto tickets = readTicketFile(file, kDaletou);
    ASSERT_TRUE(tickets.ok()) << tickets.error();
    EXPECT_EQ(tickets->size(), 6U);

    const auto wheel =
        parsedJson(runCommand({STRIKEOUT_CLI, "--db", db, "tickets", "--numbers", "1-9", "--blue",
                               "1,2", "--wheel", "4:4", "--count-only", "--json"}));
    EXPECT_EQ(wheel["wheel"]["verified"], true);
    EXPECT_EQ(wheel["wheel"]["lower_bound"], 26);  // ⌈9/5 ⌈8/4 ⌈7/3 ⌈6/2⌉⌉⌉⌉
    EXPECT_EQ(wheel["kept"], wheel["wheel"]["size"]);
    // wheel reads the game of --db's file, or of --game without a file.
    for (const std::vector<std::string>& game :
         {std::vector<std::string>{"--db", db}, std::vector<std::string>{"--game", "dlt"}}) {
        std::vector<std::string> words{STRIKEOUT_CLI};
        words.insert(words.end(), game.begin(), game.end());
        words.insert(words.end(), {"wheel", "--numbers", "28-35", "--guarantee", "4:4", "--json"});
        const auto front = parsedJson(runCommand(words));
        EXPECT_EQ(front["lower_bound"], 18);
        for (const auto& ticket : front["tickets"]) {
            EXPECT_EQ(ticket.size(), 5U);
        }
    }

    const std::vector<std::vector<std::string>> refused = {
        {"tickets", "--numbers", "1-36"},
        {"tickets", "--numbers", "1-4"},
        {"tickets", "--numbers", "1-8", "--blue", "13"},
        {"tickets", "--numbers", "1-8", "--blue", "3"},
        {"tickets", "--numbers", "1-8", "--wheel", "6:5"},
        {"wheel", "--numbers", "1-8", "--guarantee", "6:5"},
    };
    for (const auto& words : refused) {
        std::vector<std::string> arguments{STRIKEOUT_CLI, "--db", db};
        arguments.insert(arguments.end(), words.begin(), words.end());
        const auto result = runCommand(arguments);
        EXPECT_EQ(result.exitCode, 2) << words[2] << ' ' << result.err;
        EXPECT_TRUE(result.out.empty());
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace strikeout
