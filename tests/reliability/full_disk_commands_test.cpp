// The commands that store draws, with the disk full under the database's folder from each write
// point on in turn (opening the file included), in both games: a run that fails stores nothing
// it did not finish, says why, and exits with the code of a storage failure (3), never with that
// of a user error.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/db/draw_table.h"
#include "tests/draws/source_fixtures.h"
#include "tests/support/full_disk.h"
#include "tests/support/run_in_process.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::FullDisk;
using testing::TempDatabase;

// The stored draws, one a line.
std::string storedDraws(const std::string& path) {
    Database db;
    if (!db.open(path, Access::ReadOnly)) {
        return "cannot open";
    }
    std::string text;
    const std::vector<Draw> draws = readDraws(db, std::nullopt).value();
    for (const Draw& draw : draws) {
        text += draw.issue + "," + draw.date + "," + std::to_string(draw.blue) + "," +
                std::to_string(draw.blue2) + "\n";
    }
    return text;
}

// The sports-lottery site's answer with only its draws from `oldest` on (the test server
// compresses every answer it sends, which costs a second for the whole one).
std::string sportteryFrom(const std::string& oldest) {
    auto answer = nlohmann::json::parse(
        testing::fixtureFile("dlt/sporttery/getHistoryPageListV1_page1.json"));
    auto& list = answer["value"]["list"];
    for (auto item = list.begin(); item != list.end();) {
        item = (*item)["lotteryDrawNum"].get<std::string>() < oldest ? list.erase(item) : item + 1;
    }
    return answer.dump();
}

struct Scenario {
    const char* name;
    std::function<std::unique_ptr<TempDatabase>()> fresh;
    std::function<std::vector<std::string>(const std::string& db)> arguments;
};

void check(const Scenario& scenario) {
    // A run that failed holds no lock: nothing waits long for one.
    Database::setBusyTimeoutMs(20);
    SCOPED_TRACE(scenario.name);
    testing::FullDiskGuard guard;
    auto temp = scenario.fresh();
    temp->db().close();
    const std::string before = storedDraws(temp->path());
    FullDisk::arm(std::filesystem::canonical(temp->folder()).string(), 0);
    const testing::CliRun clean = testing::runInProcess(scenario.arguments(temp->path()));
    const long long points = FullDisk::points();
    FullDisk::disarm();
    ASSERT_EQ(clean.exitCode, 0) << clean.err;
    const std::string after = storedDraws(temp->path());
    ASSERT_NE(before, after);
    ASSERT_GT(points, 0);
    long long failures = 0;
    for (long long k = 1; k <= points; ++k) {
        SCOPED_TRACE("full from point " + std::to_string(k) + " of " + std::to_string(points));
        temp = scenario.fresh();
        temp->db().close();
        FullDisk::arm(std::filesystem::canonical(temp->folder()).string(), k);
        const testing::CliRun run = testing::runInProcess(scenario.arguments(temp->path()));
        FullDisk::disarm();
        const std::string now = storedDraws(temp->path());
        if (run.exitCode == 0) {
            EXPECT_EQ(now, after) << "a success must have stored everything";
            continue;
        }
        ++failures;
        EXPECT_EQ(run.exitCode, 3) << run.err;
        EXPECT_NE(run.err.find("strikeout-cli: "), std::string::npos) << run.err;
        EXPECT_TRUE(now == before || now == after) << run.err;
    }
    EXPECT_GT(failures, 0);
    Database::setBusyTimeoutMs(5000);
}

TEST(FullDiskCommands, AddDrawInBothGames) {
    check({"add-draw 双色球",
           [] { return std::make_unique<TempDatabase>(testing::sampleDraws(3, 2026094)); },
           [](const std::string& db) {
               return std::vector<std::string>{"--db",       db,   "add-draw", "2026097",
                                               "2026-08-22", "9",  "3",        "1",
                                               "22",         "30", "12",       "5"};
           }});
    check({"add-draw 大乐透",
           [] {
               return std::make_unique<TempDatabase>(
                   std::vector<Draw>{Draw{"26093", "2026-08-16", {1, 2, 3, 4, 5, 0}, 1, {}, 2}},
                   kDaletou);
           },
           [](const std::string& db) {
               return std::vector<std::string>{"--db",       db,   "add-draw", "26094",
                                               "2026-08-19", "5",  "14",       "15",
                                               "17",         "33", "1",        "7"};
           }});
}

TEST(FullDiskCommands, UpdateInBothGames) {
    testing::ResultsServer server;
    server.serveAt("/ssq_asc.txt", testing::sourceFixture(testing::k17500Tail));
    server.serveAt("/gateway/lottery/getHistoryPageListV1.ashx", sportteryFrom("26080"));
    check(
        {"update 双色球",
         [] { return std::make_unique<TempDatabase>(testing::bundledDraws("2026080", "2026110")); },
         [&server](const std::string& db) {
             return std::vector<std::string>{"--db",  db,       "update",     "--source",
                                             "17500", "--site", server.site()};
         }});
    check({"update 大乐透",
           [] {
               std::vector<Draw> draws = testing::realDaletouHistory();
               std::erase_if(draws, [](const Draw& draw) {
                   return draw.issue < "26070" || draw.issue >= "26085";
               });
               return std::make_unique<TempDatabase>(draws, kDaletou);
           },
           [&server](const std::string& db) {
               return std::vector<std::string>{"--db", db, "update", "--site", server.site()};
           }});
}

}  // namespace
}  // namespace strikeout
