// The hot loops are built for several CPU levels and the loader picks one for the CPU it runs on
// (core/common/cpu_versions.h, and the AVX-512 loops chosen by hand). verify-all run under
// qemu's user-mode emulation of a CPU without AVX (qemu64: the plain x86-64 versions) and of
// one with AVX2 but no AVX-512 (Haswell) stores the same statistics and prints the same lines as
// on the CPU the tests run on. Skipped where qemu-x86_64 is not installed.

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/db/query.h"
#include "tests/formula/random_formula.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;

// A program built with the address sanitizer maps shadow memory that qemu's user-mode emulation
// cannot give it: the sanitizer builds leave this test to the plain one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

std::string qemu() {
    for (const char* path : {"/usr/bin/qemu-x86_64", "/usr/bin/qemu-x86_64-static"}) {
        if (std::filesystem::exists(path)) {
            return path;
        }
    }
    return {};
}

// Formulas on whole numbers (+ - * \ mod abs over the draw's numbers and small constants),
// which take the whole-number kernels, and formulas of the whole language, which take the
// kernels on doubles; every third a tail kill and every fifth a pick.
std::vector<std::string> formulaLines(bool daletou) {
    std::mt19937 random(20261214);
    const auto pick = [&random](std::size_t n) { return testing::below(random, n); };
    const std::vector<std::string> names =
        daletou ? std::vector<std::string>{"前1", "前2", "前3", "前4", "前5", "后1", "后2"}
                : std::vector<std::string>{"红1", "红2", "红3", "红4", "红5", "红6", "蓝"};
    const char* const kOperators[] = {"+", "-", "*", "\\", " mod "};
    std::function<std::string(int)> whole = [&](int depth) -> std::string {
        if (depth == 0 || pick(4) == 0) {
            return pick(3) == 0 ? std::to_string(1 + pick(12)) : names[pick(names.size())];
        }
        if (pick(6) == 0) {
            return "abs(" + whole(depth - 1) + ")";
        }
        return "(" + whole(depth - 1) + kOperators[pick(5)] + whole(depth - 1) + ")";
    };
    testing::RandomFormula language(7, false);
    testing::RandomFormula newNames(11, true);
    std::vector<std::string> lines;
    for (int i = 0; i < 150; ++i) {
        std::string formula = i % 3 != 2 ? whole(4) : (i % 2 == 0 ? language : newNames).make(3);
        if (daletou) {
            // The game's names for the numbers 双色球 has and 大乐透 lacks.
            for (const auto& [from, to] :
                 {std::pair{"红6", "后2"}, {"出6", "出5"}, {"蓝", "后1"}}) {
                for (auto at = formula.find(from); at != std::string::npos;
                     at = formula.find(from, at)) {
                    formula.replace(at, std::string_view(from).size(), to);
                }
            }
        }
        lines.push_back(formula + (i % 3 == 0 ? " 杀尾" : i % 5 == 0 ? " 定胆" : ""));
    }
    return lines;
}

// Every column of gs that verify-all writes, row by row, reals to their last bit.
std::string storedStatistics(const std::filesystem::path& path) {
    Database db;
    EXPECT_TRUE(db.open(path.string()));
    std::string text;
    Query query(db,
                "SELECT 公式, kind, printf('%.17g', 准确率), 最高连错, 最高连对, 当前连错, "
                "当前连对, printf('%.17g', zql), zglc, zgld, dqlc, dqld, red_judged, red_right, "
                "blue_judged, blue_right, verified_through, forward_red_judged, "
                "forward_red_right, forward_blue_judged, forward_blue_right, red_broad, "
                "blue_broad, forward_red_broad, forward_blue_broad FROM gs ORDER BY id");
    constexpr int kColumns = 25;
    for (auto row = query.next(); row && *row; row = query.next()) {
        for (int k = 0; k < kColumns; ++k) {
            text += query.type(k) == ColumnType::Null ? "NULL" : std::string(query.text(k));
            text += k + 1 < kColumns ? '|' : '\n';
        }
    }
    return text;
}

TEST(CpuLevels, EveryLevelStoresAndPrintsTheSameStatistics) {
    const std::string emulator = qemu();
    if (emulator.empty()) {
        GTEST_SKIP() << "qemu-x86_64 is not installed";
    }
    if (kSanitized) {
        GTEST_SKIP() << "a program built with the address sanitizer does not run under qemu";
    }
    const auto folder = testing::makeTempFolder();
    for (const bool daletou : {false, true}) {
        SCOPED_TRACE(daletou ? "大乐透" : "双色球");
        const auto list = folder / "formulas.txt";
        {
            std::ofstream out(list);
            for (const std::string& line : formulaLines(daletou)) {
                out << line << '\n';
            }
        }
        const auto here = folder / "here.db";
        std::filesystem::remove(here);
        std::vector<std::string> init = {STRIKEOUT_CLI, "--db",        here.string(), "init",
                                         "--formulas",  list.string(), "--no-prizes"};
        if (daletou) {
            init.insert(init.end(), {"--game", "dlt"});
        }
        const auto made = runCommand(init);
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const auto verify = [&](const std::vector<std::string>& before,
                                const std::filesystem::path& path) {
            if (path != here) {
                std::filesystem::copy_file(here, path,
                                           std::filesystem::copy_options::overwrite_existing);
            }
            std::vector<std::string> command = before;
            command.insert(command.end(),
                           {STRIKEOUT_CLI, "--db", path.string(), "verify-all", "--full"});
            return runCommand(command);
        };
        const auto generic = verify({emulator, "-cpu", "qemu64"}, folder / "generic.db");
        const auto avx2 = verify({emulator, "-cpu", "Haswell"}, folder / "avx2.db");
        const auto native = verify({}, here);
        ASSERT_LE(native.exitCode, 1) << native.err;
        EXPECT_GT(native.out.size(), 10000U);
        const std::string stored = storedStatistics(here);
        for (const auto& [name, run] : {std::pair{"generic", &generic}, {"avx2", &avx2}}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(run->exitCode, native.exitCode) << run->err;
            EXPECT_EQ(run->out, native.out);
            EXPECT_EQ(storedStatistics(folder / (std::string(name) + ".db")), stored);
        }
    }
}

}  // namespace
}  // namespace strikeout
