/*
 * Drives strikeout-cli init through runCommand on files in a folder of its own for each test, then
 * opens the resulting database with Database, readDraws, libraryFormulas and RecordSet to check
 * what was stored. The fixture creates the folder, and path() names files inside it. The tests
 * cover loading the bundled data, storing and verifying each formula under the kind its line names
 * with hand-worked accuracy, refusing bad, empty or mismatched input without leaving a file, and
 * the --force rules. Under --force only a database file is replaced, a file held by another
 * connection is refused, and partial builds left by dead processes are cleared.
 */
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/db/draw_table.h"
#include "core/db/formula_table.h"
#include "core/db/record_set.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;

class InitCommandTest : public ::testing::Test {
protected:
    // Each test gets its own folder; the destructor removes it even when an ASSERT ends the test
    // early.
    InitCommandTest() : folder_(testing::makeTempFolder()) {}
    ~InitCommandTest() override { std::filesystem::remove_all(folder_); }
    std::string path(const char* name) const { return (folder_ / name).string(); }
    std::filesystem::path folder_;
};

TEST_F(InitCommandTest, LoadsTheRealHistoryAndListsTheNewestDraws) {
    auto init = runCommand({STRIKEOUT_CLI, "--db", path("x.db"), "init", "--history",
                            STRIKEOUT_DATA "/ssq_history.csv", "--drawn-order",
                            STRIKEOUT_DATA "/ssq_history_drawn_order.csv", "--formulas",
                            STRIKEOUT_DATA "/starter_formulas.txt"});
    ASSERT_EQ(init.exitCode, 0) << init.err;

    Database db;
    ASSERT_TRUE(db.open(path("x.db")));
    // 3493 is the row count of the bundled history; init's message below repeats the same number.
    EXPECT_EQ(readDraws(db, std::nullopt).value().size(), 3493u);
    // 38 number kills, then one published tail kill and two examples of the form.
    const std::vector<LibraryFormula> formulas = libraryFormulas(db);
    ASSERT_EQ(formulas.size(), 41u);
    EXPECT_EQ(std::count_if(formulas.begin(), formulas.end(),
                            [](const LibraryFormula& f) { return f.kind == FormulaKind::Number; }),
              38);
    // Entry 38, the first after the 38 number kills, is stored as a tail kill.
    EXPECT_EQ(formulas[38], (LibraryFormula{"蓝*2+3", FormulaKind::Tail}));
    EXPECT_EQ(init.out, "已创建 " + path("x.db") + "：开奖记录 3493 期，已验证公式 41 个\n");

    auto draws = runCommand({STRIKEOUT_CLI, "--db", path("x.db"), "draws", "--last", "3"});
    EXPECT_EQ(draws.exitCode, 0);
    EXPECT_EQ(draws.out,
              "2026096,2026-08-20,1,4,16,22,26,31,4\n"
              "2026095,2026-08-18,4,6,14,21,22,33,16\n"
              "2026094,2026-08-16,6,13,15,17,24,25,1\n");
    auto sourced =
        runCommand({STRIKEOUT_CLI, "--db", path("x.db"), "draws", "--with-source", "--all"});
    // rfind with position 0 only matches at the start, so the output must begin with the newest
    // draw followed by its source, bundled.
    EXPECT_EQ(sourced.out.rfind("2026096,2026-08-20,1,4,16,22,26,31,4,bundled,", 0), 0u);
    // With --all there is one line per stored draw.
    EXPECT_EQ(std::count(sourced.out.begin(), sourced.out.end(), '\n'), 3493);
    // An empty field anywhere would show up as ",,", so every line must carry its source.
    EXPECT_EQ(sourced.out.find(",,"), std::string::npos) << "every bundled draw says so";

    // The drawn order comes from the drawn-order file, for every draw.
    const auto all = readDraws(db, std::nullopt).value();
    // The front draw is the newest, 2026096: its drawn order and its sorted reds hold the same six
    // numbers in different orders.
    EXPECT_EQ(all.front().drawnOrder, (std::array<int, 6>{4, 22, 16, 31, 26, 1}));
    EXPECT_EQ(all.front().reds, (std::array<int, 6>{1, 4, 16, 22, 26, 31}));
    EXPECT_EQ(all.back().drawnOrder, (std::array<int, 6>{26, 28, 11, 13, 10, 12}));
    // drawnOrder is optional, and the predicate is true only when it holds a value.
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](const Draw& d) { return d.drawnOrder; }));

    auto again = runCommand({STRIKEOUT_CLI, "--db", path("x.db"), "init"});
    EXPECT_EQ(again.exitCode, 1) << "an existing file is never replaced without --force";
}

TEST_F(InitCommandTest, EachFormulaIsStoredAndVerifiedAsTheKindItsLineNames) {
    // The newest three real draws: 2026094 (红5 24, blue 1), 2026095 (reds 4 6 14 21 22 33,
    // 红5 22, blue 16) and 2026096 (reds 1 4 16 22 26 31, blue 4).
    std::ofstream(path("h.csv")) << "issue,date,r1,r2,r3,r4,r5,r6,blue\n"
                                    "2026096,2026-08-20,1,4,16,22,26,31,4\n"
                                    "2026095,2026-08-18,4,6,14,21,22,33,16\n"
                                    "2026094,2026-08-16,6,13,15,17,24,25,1\n";
    // Written in binary so the \r\n endings reach init unchanged. Comment and blank lines are
    // skipped, and a word after the formula, separated by a space or a tab, names its kind: 杀尾
    // tail, 定胆 pick, 杀号 or no word a number kill. That leaves four formulas.
    std::ofstream(path("f.txt"), std::ios::binary) << "红5\r\n"
                                                      "# a note, not a formula\r\n"
                                                      "红5 杀尾\r\n"
                                                      "\r\n"
                                                      "红5\t定胆\r\n"
                                                      "红1+蓝 杀号\r\n";
    // --no-drawn-order lets init run without a drawn-order file for these three draws.
    auto init = runCommand({STRIKEOUT_CLI, "--db", path("k.db"), "init", "--history", path("h.csv"),
                            "--no-drawn-order", "--formulas", path("f.txt")});
    ASSERT_EQ(init.exitCode, 0) << init.err;
    EXPECT_NE(init.out.find("已验证公式 4 个"), std::string::npos) << init.out;

    Database db;
    ASSERT_TRUE(db.open(path("k.db")));
    EXPECT_EQ(libraryFormulas(db), (std::vector<LibraryFormula>{{"红5", FormulaKind::Number},
                                                                {"红5", FormulaKind::Tail},
                                                                {"红5", FormulaKind::Pick},
                                                                {"红1+蓝", FormulaKind::Number}}));
    // Two calls each, worked by hand. From 2026094: red 24 (tail 4: 4 14 24), blue 8 (tail 4:
    // 4 14), against 2026095; from 2026095: red 22 (tail 2: 2 12 22 32), blue 6 (tail 2: 2 12),
    // against 2026096.
    const struct {
        const char* kind;
        // Red accuracy as a percentage: for number, one wrong call out of the three draws gives
        // 2/3, stored as 66.67, and two wrong calls give 33.33 for tail.
        double accuracy;  // red
        int currentWrong;
        int currentRight;
        double blueAccuracy;
    } expected[] = {
        // The accuracy counts the wrong calls against all three draws, as for every kind.
        {"number", 66.67, 1, 0, 100},  // 24 stays out, 22 comes; both blues stay out
        {"tail", 33.33, 2, 0, 100},    // 4 and 14 come, then 22; no blue of either tail comes
        {"pick", 66.67, 0, 1, 34},     // 24 stays out, 22 comes; neither blue comes
    };
    for (const auto& e : expected) {
        // Reads the one row of table gs for 红5 and this kind, with the kind bound as a parameter.
        RecordSet row(db);
        ASSERT_TRUE(
            row.open("SELECT 准确率, 当前连错, 当前连对, zql FROM gs"
                     " WHERE 公式 = '红5' AND kind = ?",
                     {std::string(e.kind)}));
        ASSERT_EQ(row.rowCount(), 1) << e.kind;
        double accuracy = -1;
        double blueAccuracy = -1;
        int currentWrong = -1;
        int currentRight = -1;
        // && stops at the first failed read, so later values keep -1 and their checks fail too.
        EXPECT_TRUE(row.readReal(0, accuracy) && row.readInteger(1, currentWrong) &&
                    row.readInteger(2, currentRight) && row.readReal(3, blueAccuracy));
        // The doubles are compared exactly, so each stored value must equal the double the literal
        // parses to.
        EXPECT_EQ(accuracy, e.accuracy) << e.kind;
        EXPECT_EQ(currentWrong, e.currentWrong) << e.kind;
        EXPECT_EQ(currentRight, e.currentRight) << e.kind;
        EXPECT_EQ(blueAccuracy, e.blueAccuracy) << e.kind;
    }
}

TEST_F(InitCommandTest, ABadLineIsReportedAndLeavesNoFile) {
    std::ofstream(path("bad.csv")) << "issue,date,r1,r2,r3,r4,r5,r6,blue\n"
                                      "2026002,2026-01-03,1,2,3,4,5,6,7\n"
                                      "2026001,2026-01-01,1,2,3,4,5,6,0\n";
    auto init = runCommand({STRIKEOUT_CLI, "--db", path("y.db"), "init", "--history",
                            path("bad.csv"), "--formulas", STRIKEOUT_DATA "/starter_formulas.txt"});
    EXPECT_EQ(init.exitCode, 1);
    EXPECT_NE(init.err.find("第 3 行：蓝“0”"), std::string::npos) << init.err;
    // No name in the folder may contain y.db, which rules out the target and any file built under
    // its name.
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        EXPECT_EQ(entry.path().filename().string().find("y.db"), std::string::npos) << entry.path();
    }
}

TEST_F(InitCommandTest, ADrawnOrderOfAnotherDrawIsRefusedAndNoneMayBeGiven) {
    // The first draw's drawn order is its reds reversed, the same set, so it passes; the second's
    // contains 9 and not 1, so 2026001 is reported and no m.db is written.
    std::ofstream(path("h.csv")) << "issue,date,r1,r2,r3,r4,r5,r6,blue\n"
                                    "2026002,2026-01-03,1,2,3,4,5,6,7\n"
                                    "2026001,2026-01-01,1,2,3,4,5,7,8\n";
    std::ofstream(path("order.csv")) << "issue,date,r1,r2,r3,r4,r5,r6,blue\n"
                                        "2026002,2026-01-03,6,5,4,3,2,1,7\n"
                                        "2026001,2026-01-01,7,5,4,3,2,9,8\n";
    auto mismatch = runCommand({STRIKEOUT_CLI, "--db", path("m.db"), "init", "--history",
                                path("h.csv"), "--drawn-order", path("order.csv"), "--formulas",
                                STRIKEOUT_DATA "/starter_formulas.txt"});
    EXPECT_EQ(mismatch.exitCode, 1);
    EXPECT_NE(mismatch.err.find("第 2026001 期：出球顺序是另一期开奖的"), std::string::npos)
        << mismatch.err;
    EXPECT_FALSE(std::filesystem::exists(path("m.db")));

    auto none =
        runCommand({STRIKEOUT_CLI, "--db", path("n.db"), "init", "--history", path("h.csv"),
                    "--no-drawn-order", "--formulas", STRIKEOUT_DATA "/starter_formulas.txt"});
    ASSERT_EQ(none.exitCode, 0) << none.err;
    Database db;
    ASSERT_TRUE(db.open(path("n.db")));
    // With --no-drawn-order the draw read back has no drawn order at all.
    EXPECT_EQ(readDraws(db, 1).value().front().drawnOrder, std::nullopt);
}

TEST_F(InitCommandTest, AHistoryWithoutDrawsIsRefusedAndAByteOrderMarkIsNot) {
    // An empty file and a header alone (even ending in \r\n) hold no draw and are refused; a UTF-8
    // byte order mark before the header is accepted.
    const struct {
        const char* text;
        int exitCode;
    } cases[] = {
        {"", 1},
        {"issue,date,r1,r2,r3,r4,r5,r6,blue\r\n", 1},
        {"\xEF\xBB\xBFissue,date,r1,r2,r3,r4,r5,r6,blue\n2026001,2026-01-01,1,2,3,4,5,6,7\n", 0},
    };
    for (const auto& c : cases) {
        // Each case overwrites h.csv; --force lets a case replace h.db, but only the last case
        // creates it.
        std::ofstream(path("h.csv"), std::ios::binary) << c.text;
        auto init =
            runCommand({STRIKEOUT_CLI, "--db", path("h.db"), "init", "--force", "--history",
                        path("h.csv"), "--formulas", STRIKEOUT_DATA "/starter_formulas.txt"});
        EXPECT_EQ(init.exitCode, c.exitCode) << c.text << init.err;
        // h.db exists only after the successful case.
        EXPECT_EQ(std::filesystem::exists(path("h.db")), c.exitCode == 0) << c.text;
        if (c.exitCode != 0) {
            EXPECT_NE(init.err.find("文件里没有一期开奖"), std::string::npos) << init.err;
        }
    }
}

TEST_F(InitCommandTest, ForceReplacesOnlyADatabaseFile) {
    // A folder named like a database, with a file inside, and a plain text file: --force must
    // refuse both and leave their contents as they were.
    std::filesystem::create_directory(path("folder.db"));
    std::ofstream(path("folder.db/keep.txt")) << "mine";
    std::ofstream(path("notes.txt")) << "not a database";
    const std::string history = STRIKEOUT_DATA "/ssq_history.csv";
    const std::string formulas = STRIKEOUT_DATA "/starter_formulas.txt";
    for (const char* target : {"folder.db", "notes.txt"}) {
        auto init = runCommand({STRIKEOUT_CLI, "--db", path(target), "init", "--force", "--history",
                                history, "--formulas", formulas});
        EXPECT_EQ(init.exitCode, 1) << target;
        EXPECT_NE(init.err.find("不会被替换"), std::string::npos) << init.err;
    }
    EXPECT_TRUE(std::filesystem::exists(path("folder.db/keep.txt")));
    std::ifstream notes(path("notes.txt"));
    std::string text;
    std::getline(notes, text);
    EXPECT_EQ(text, "not a database");

    // Over a database it does replace the file, and leaves it whole in itself.
    {
        testing::TempDatabase old(testing::sampleDraws(2));
        // x.db is a copy of a real database that holds two sample draws, so --force may replace
        // it.
        std::filesystem::copy_file(old.path(), path("x.db"));
    }
    auto init = runCommand({STRIKEOUT_CLI, "--db", path("x.db"), "init", "--force", "--history",
                            history, "--formulas", formulas});
    ASSERT_EQ(init.exitCode, 0) << init.err;
    std::vector<std::string> names;
    // After the replacement the folder holds only these three names, so no journal or partial
    // build is left beside x.db.
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder.db", "notes.txt", "x.db"}));
    Database db;
    ASSERT_TRUE(db.open(path("x.db"), Access::ReadOnly));
    EXPECT_EQ(readDraws(db, std::nullopt).value().size(), 3493u);
}

TEST_F(InitCommandTest, ForceRefusesAFileInUseAndClearsWhatAKilledInitLeft) {
    const std::string history = STRIKEOUT_DATA "/ssq_history.csv";
    const std::string formulas = STRIKEOUT_DATA "/starter_formulas.txt";
    {
        testing::TempDatabase old(testing::sampleDraws(2));
        // Closing first means the file is copied while no connection is open on it.
        old.db().close();
        std::filesystem::copy_file(old.path(), path("x.db"));
    }
    // A build that a killed init left (no such process) is cleared; a running one's is not.
    const std::string abandoned = path("x.db.partial-99999999-0");
    const std::string running =
        (folder_ / ("x.db.partial-" + std::to_string(::getpid()) + "-0")).string();
    // Each file gets dummy content; the abandoned build's -wal companion must be cleared along
    // with it.
    for (const std::string& file : {abandoned, abandoned + "-wal", running}) {
        std::ofstream(file) << "half";
    }

    // Another program (the window left open) holds the file: it is not replaced under it.
    Database window;
    ASSERT_TRUE(window.open(path("x.db")));
    // BEGIN IMMEDIATE takes the write lock, and the insert leaves an uncommitted change while init
    // runs.
    ASSERT_TRUE(window.execute("BEGIN IMMEDIATE"));
    ASSERT_TRUE(window.execute("INSERT INTO gs(公式) VALUES('红1+1000')"));
    auto refused = runCommand({STRIKEOUT_CLI, "--db", path("x.db"), "init", "--force", "--history",
                               history, "--formulas", formulas});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("数据库正被其他程序使用"), std::string::npos) << refused.err;
    ASSERT_TRUE(window.execute("COMMIT"));
    auto idle = runCommand({STRIKEOUT_CLI, "--db", path("x.db"), "init", "--force", "--history",
                            history, "--formulas", formulas});
    // After COMMIT the connection is still open but idle, and init still refuses.
    EXPECT_EQ(idle.exitCode, 1) << "an idle connection holds the file too";
    // Outside a transaction this insert commits on its own; after close the file still holds its
    // two draws, so the refused inits left it untouched.
    ASSERT_TRUE(window.execute("INSERT INTO gs(公式) VALUES('红2+1000')"));
    window.close();
    {
        Database reopened;
        ASSERT_TRUE(reopened.open(path("x.db"), Access::ReadOnly));
        EXPECT_EQ(readDraws(reopened, std::nullopt).value().size(), 2u);
    }

    auto replaced = runCommand({STRIKEOUT_CLI, "--db", path("x.db"), "init", "--force", "--history",
                                history, "--formulas", formulas});
    // With no connection left on x.db, init replaces it, clears the abandoned build and its -wal,
    // and keeps the running one's file.
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_FALSE(std::filesystem::exists(abandoned));
    EXPECT_FALSE(std::filesystem::exists(abandoned + "-wal"));
    EXPECT_TRUE(std::filesystem::exists(running));
    Database db;
    ASSERT_TRUE(db.open(path("x.db")));
    // The replaced file must pass SQLite's integrity check and hold the bundled 3493 draws and 41
    // formulas.
    EXPECT_TRUE(db.execute("PRAGMA integrity_check"));
    EXPECT_EQ(readDraws(db, std::nullopt).value().size(), 3493u);
    EXPECT_EQ(libraryFormulas(db).size(), 41u);
}

// A file kept in one piece (a rollback journal, as another program may keep it) while another
// process is in the middle of writing it: that process holds only its write lock, which lets
// others read. It is not replaced under the writer, whose commit then still succeeds.
TEST_F(InitCommandTest, ForceRefusesAFileBeingWrittenByAnother) {
    {
        testing::TempDatabase old(testing::sampleDraws(2));
        old.db().close();
        std::filesystem::copy_file(old.path(), path("x.db"));
    }
    Database writer;
    ASSERT_TRUE(writer.open(path("x.db")));
    // Set before the transaction starts; in rollback-journal mode BEGIN IMMEDIATE takes SQLite's
    // RESERVED lock, which still lets other connections read, so init can open the file and must
    // still notice the writer.
    ASSERT_TRUE(writer.execute("PRAGMA journal_mode=DELETE"));
    ASSERT_TRUE(writer.execute("BEGIN IMMEDIATE"));
    ASSERT_TRUE(writer.execute("INSERT INTO gs(公式) VALUES('红1+1000')"));
    const auto refused = runCommand({STRIKEOUT_CLI, "--db", path("x.db"), "init", "--force",
                                     "--history", STRIKEOUT_DATA "/ssq_history.csv", "--formulas",
                                     STRIKEOUT_DATA "/starter_formulas.txt"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find(path("x.db") + "：数据库正被其他程序使用"), std::string::npos)
        << refused.err;
    // The writer commits after the refused init, so the file keeps its two draws and gains the
    // inserted formula.
    ASSERT_TRUE(writer.execute("COMMIT"));
    writer.close();
    Database db;
    ASSERT_TRUE(db.open(path("x.db"), Access::ReadOnly));
    EXPECT_EQ(readDraws(db, std::nullopt).value().size(), 2u);
    const std::vector<std::string> formulas = formulaTexts(db);
    EXPECT_NE(std::find(formulas.begin(), formulas.end(), "红1+1000"), formulas.end());
}

TEST_F(InitCommandTest, UsageErrorsExitWithTwo) {
    // An unknown option, no arguments at all and an unknown subcommand are usage errors (2); the
    // unknown subcommand's message lists the subcommands that exist.
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "--db", path("x.db"), "draws", "--bogus"}).exitCode, 2);
    EXPECT_EQ(runCommand({STRIKEOUT_CLI}).exitCode, 2);
    auto unknown = runCommand({STRIKEOUT_CLI, "--db", path("x.db"), "bogus"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("没有子命令 'bogus'（可用：init、draws、"), std::string::npos)
        << unknown.err;
    // Help needs no database and exits 0, while a missing database is a user error (1).
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "draws", "--help"}).exitCode, 0);
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "--db", path("none.db"), "draws"}).exitCode, 1);
}

}  // namespace
}  // namespace strikeout
