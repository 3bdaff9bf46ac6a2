// Every write point of the writing commands, made to fail in turn: the command must say so, and
// the database must come out whole, holding either everything it held before or everything the
// command meant to write.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "cli/run_cli.h"
#include "core/db/database.h"
#include "core/db/draw_table.h"
#include "core/db/formula_table.h"
#include "tests/draws/results_server.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/run_in_process.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::Fault;
using testing::FaultVfs;

using testing::CliRun;
using testing::runInProcess;

// What a database file holds, for comparing states: "" when there is no file; "malformed: …"
// when its integrity check fails.
constexpr const char* kFormulasFollow = "-- gs --\n";

std::string contents(const std::string& path) {
    if (!std::filesystem::exists(path)) {
        return "";
    }
    sqlite3* handle = nullptr;
    std::string text;
    if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return "malformed: cannot open";
    }
    auto collect = [&](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) != SQLITE_OK) {
            text += std::string("malformed: ") + sqlite3_errmsg(handle) + "\n";
            return;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                // When a draw was read is the moment of the run, never the same twice.
                if (std::string_view(sqlite3_column_name(statement, i)) == "读取时间") {
                    continue;
                }
                const auto* value =
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                text += value ? value : "NULL";
                text += ',';
            }
            text += '\n';
        }
        sqlite3_finalize(statement);
    };
    collect("PRAGMA integrity_check");
    if (text != "ok,\n") {
        sqlite3_close(handle);
        return "malformed: " + text;
    }
    collect("SELECT * FROM openorder ORDER BY 期号");
    text += kFormulasFollow;
    collect("SELECT * FROM gs ORDER BY id");
    sqlite3_close(handle);
    return text;
}

// One writing command over a starting state.
struct Scenario {
    const char* name;
    std::function<void(const std::filesystem::path& folder)> setUp;  // the state before
    std::function<std::vector<std::string>(const std::filesystem::path& folder)> arguments;
};

struct Tally {
    long long points = 0;
    long long reported = 0;   // failed, said why, and left the state before or after
    long long completed = 0;  // the fault struck after the work was safe: succeeded whole
};

class WriteFaultsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        FaultVfs::install();
        Database::setBusyTimeoutMs(20);
    }
    static void TearDownTestSuite() { Database::setBusyTimeoutMs(5000); }

    // Runs the scenario cleanly to learn its end state and its write points, then once for each
    // point k, failing from k on.
    Tally loop(const Scenario& scenario, Fault fault) {
        SCOPED_TRACE(scenario.name);
        testing::FaultVfsGuard guard;
        const std::string path = dbPath();
        Tally tally;
        std::string before;
        std::string after;
        {
            fresh(scenario);
            before = contents(path);
            FaultVfs::arm(0, fault);
            CliRun clean = runInProcess(scenario.arguments(folder_));
            tally.points = FaultVfs::points();
            FaultVfs::disarm();
            EXPECT_EQ(clean.exitCode, 0) << clean.err;
            after = contents(path);
            EXPECT_NE(before, after);
        }
        EXPECT_GT(tally.points, 0);
        const auto started = std::chrono::steady_clock::now();
        for (long long k = 1; k <= tally.points; ++k) {
            SCOPED_TRACE("fault at point " + std::to_string(k));
            fresh(scenario);
            FaultVfs::arm(k, fault);
            CliRun run = runInProcess(scenario.arguments(folder_));
            FaultVfs::disarm();
            const std::string now = contents(path);
            EXPECT_EQ(now.rfind("malformed", 0), std::string::npos) << now;
            if (run.exitCode == 0) {
                EXPECT_EQ(now, after) << "a success must have stored everything";
                ++tally.completed;
                continue;
            }
            // The library follows new draws in the same transaction: never new draws with old
            // statistics. A sync that fails after the commit record reached the journal leaves
            // the new state: whether it lasts is unknown, so the failure is reported.
            EXPECT_TRUE(now == before || now == after)
                << "neither the old nor the new state: " << run.err;
            if (now == before) {
                EXPECT_EQ(run.out.find("成功"), std::string::npos) << run.out;
                EXPECT_EQ(run.out.find("更新完成"), std::string::npos) << run.out;
            }
            EXPECT_NE(run.err.find("strikeout-cli: "), std::string::npos) << run.err;
            if (fault == Fault::Full) {
                EXPECT_NE(run.err.find("磁盘已满"), std::string::npos) << run.err;
            }
            EXPECT_EQ(run.err.find("no transaction is active"), std::string::npos) << run.err;
            for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
                EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos)
                    << "left behind: " << entry.path();
            }
            ++tally.reported;
        }
        const char* const kNames[] = {"full disk", "I/O error", "busy lock"};
        std::cout << "[ " << scenario.name << ", " << kNames[static_cast<int>(fault)] << " ] "
                  << tally.points << " write points: " << tally.reported << " failures reported, "
                  << tally.completed << " completed whole ("
                  << std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - started)
                         .count()
                  << " ms)\n";
        return tally;
    }

    void fresh(const Scenario& scenario) {
        FaultVfs::disarm();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        scenario.setUp(folder_);
    }

    std::string dbPath() const { return (folder_ / "x.db").string(); }

    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_ = testing::makeTempFolder();
};

// A small history: the newest 40 draws of the bundled one, and five of its starter formulas.
void writeSmallInputs(const std::filesystem::path& folder) {
    std::ifstream history(STRIKEOUT_DATA "/ssq_history.csv");
    std::ofstream smallHistory(folder / "history.csv");
    std::string line;
    for (int i = 0; i < 41 && std::getline(history, line); ++i) {
        smallHistory << line << '\n';
    }
    std::ifstream formulas(STRIKEOUT_DATA "/starter_formulas.txt", std::ios::binary);
    std::ofstream smallFormulas(folder / "formulas.txt", std::ios::binary);
    for (int i = 0; i < 5 && std::getline(formulas, line); ++i) {
        smallFormulas << line << '\n';
    }
}

std::vector<std::string> initArguments(const std::filesystem::path& folder) {
    return {"--db",       (folder / "x.db").string(),
            "init",       "--force",
            "--history",  (folder / "history.csv").string(),
            "--formulas", (folder / "formulas.txt").string()};
}

void initSmallDatabase(const std::filesystem::path& folder) {
    writeSmallInputs(folder);
    ASSERT_EQ(runInProcess(initArguments(folder)).exitCode, 0);
}

// The real draws from `newest` down to `oldest` as a database; the list pages served hold more.
void realDrawsDatabase(const std::filesystem::path& folder) {
    std::vector<Draw> draws;
    for (const Draw& draw : testing::realHistory()) {
        // Up to 2016135: the saved list pages give every draw after it (they lack 2016132).
        if (draw.issue >= "2016100" && draw.issue <= "2016135") {
            draws.push_back(draw);
        }
    }
    Database db;
    ASSERT_TRUE(db.create((folder / "x.db").string()));
    ASSERT_TRUE(insertDraws(db, std::vector<Draw>(draws.rbegin(), draws.rend())));
    // Formulas whose statistics the new draws change.
    ASSERT_TRUE(insertNewFormulas(db, {"红1+红2", "蓝*3+1"}));
}

const Fault kFaults[] = {Fault::Full, Fault::IoError, Fault::Busy};

TEST_F(WriteFaultsTest, InitOverAnOldDatabase) {
    Scenario scenario{"init --force",
                      [](const std::filesystem::path& folder) {
                          writeSmallInputs(folder);
                          Database db;
                          ASSERT_TRUE(db.create((folder / "x.db").string()));
                          ASSERT_TRUE(insertDraws(db, testing::sampleDraws(3, 2020001)));
                      },
                      initArguments};
    for (Fault fault : kFaults) {
        loop(scenario, fault);
    }
}

TEST_F(WriteFaultsTest, InitOfANewFile) {
    Scenario scenario{"init", writeSmallInputs, [](const std::filesystem::path& folder) {
                          auto arguments = initArguments(folder);
                          arguments.erase(arguments.begin() + 3);  // no --force
                          return arguments;
                      }};
    loop(scenario, Fault::Full);
}

TEST_F(WriteFaultsTest, Update) {
    testing::ResultsServer server;
    for (int page = 1; page <= 3; ++page) {
        server.serve(page, testing::fixturePage("list_" + std::to_string(page) + ".html"));
    }
    Scenario scenario{"update", realDrawsDatabase, [&server](const std::filesystem::path& folder) {
                          return std::vector<std::string>{"--db",       (folder / "x.db").string(),
                                                          "update",     "--source",
                                                          "pages",      "--site",
                                                          server.site()};
                      }};
    for (Fault fault : kFaults) {
        loop(scenario, fault);
    }
}

TEST_F(WriteFaultsTest, AddDraw) {
    Scenario scenario{"add-draw", initSmallDatabase, [](const std::filesystem::path& folder) {
                          return std::vector<std::string>{"--db",       (folder / "x.db").string(),
                                                          "add-draw",   "2026097",
                                                          "2026-08-22", "9",
                                                          "3",          "1",
                                                          "22",         "30",
                                                          "12",         "5"};
                      }};
    for (Fault fault : kFaults) {
        loop(scenario, fault);
    }
}

TEST_F(WriteFaultsTest, VerifyAll) {
    Scenario scenario{"verify-all",
                      [](const std::filesystem::path& folder) {
                          initSmallDatabase(folder);
                          // Fresh statistics differ from the stored ones only after a change.
                          Database db;
                          ASSERT_TRUE(db.open((folder / "x.db").string()));
                          ASSERT_TRUE(db.execute("UPDATE gs SET 准确率 = 0, 最高连错 = 0"));
                      },
                      [](const std::filesystem::path& folder) {
                          return std::vector<std::string>{"--db",       (folder / "x.db").string(),
                                                          "verify-all", "--full",
                                                          "--threads",  "1"};
                      }};
    for (Fault fault : kFaults) {
        loop(scenario, fault);
    }
}

}  // namespace
}  // namespace strikeout
