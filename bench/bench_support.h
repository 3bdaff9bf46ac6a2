#pragma once
// What the benchmark programs share: a game's real history, the generated formula library and
// the clocks.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#endif

#include "core/common/game_rules.h"
#include "core/common/result.h"
#include "core/db/draw.h"
#include "core/db/history_csv.h"

namespace strikeout::bench {

// The bundled history of `game` as init stores it, newest first (大乐透's file lists its draws
// oldest first): its draws, with the drawn order where the game bundles one; the sales and pools
// its lines give go to `money` when given. `dataFolder` is the data folder (STRIKEOUT_DATA).
inline Result<std::vector<Draw>> gameHistory(const Game& game, const std::string& dataFolder,
                                             std::vector<DrawPrizes>* money = nullptr) {
    auto draws = readHistoryCsv(dataFolder + "/" + std::string(game.historyFile), game, money);
    if (!draws) {
        return draws;
    }
    std::sort(draws->begin(), draws->end(),
              [](const Draw& a, const Draw& b) { return a.issue > b.issue; });
    if (game.drawnOrderFile.empty()) {
        return draws;
    }
    auto ordered = readHistoryCsv(dataFolder + "/" + std::string(game.drawnOrderFile), game);
    if (!ordered) {
        return Error{ordered.error()};
    }
    if (Status attached = attachDrawnOrder(*draws, *ordered); !attached) {
        return Error{attached.error()};
    }
    return draws;
}

// The names of the game's balls, front first: 红1..红6 and 蓝; 前1..前5, 后1 and 后2. Both games
// have seven, so one seed makes formulas of the same shapes in both.
inline std::vector<std::string> ballNames(const Game& game) {
    std::vector<std::string> names;
    for (int k = 0; k < game.redsDrawn; ++k) {
        names.emplace_back(game.redNames[static_cast<std::size_t>(k)]);
    }
    for (int k = 0; k < game.bluesDrawn; ++k) {
        names.emplace_back(game.blueNames[static_cast<std::size_t>(k)]);
    }
    return names;
}

// Depth 2-5 over the game's seven balls, + - * \ mod and abs, small literals. With `newNames`,
// a quarter of the leaves are the names published formulas use besides the balls: the drawn
// order, the date, the draw statistics and earlier draws (蓝[1]).
class LibraryGenerator {
public:
    explicit LibraryGenerator(unsigned seed, bool newNames = false, const Game& game = kShuangseqiu)
        : random_(seed), newNames_(newNames), balls_(ballNames(game)) {
        const std::string front(game.redNames.front());
        const std::string last(game.redNames[static_cast<std::size_t>(game.redsDrawn - 1)]);
        for (int k = 0; k < kMostRedsDrawn; ++k) {
            // 出6 of a game of five fronts is its 出5.
            names_.emplace_back(
                game.orderNames[static_cast<std::size_t>(std::min(k, game.redsDrawn - 1))]);
        }
        for (const char* name : {"日", "月", "星期", "和值", "跨度", "AC", "质数个数", "奇数个数",
                                 "大号个数", "尾和", "连号个数"}) {
            names_.emplace_back(name);
        }
        names_.push_back(std::string(game.blueNames.front()) + "[1]");
        names_.push_back(front + "[1]");
        names_.push_back(last + "[2]");
    }

    std::string make() { return expression(2 + pick(4)); }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string leaf() {
        const int balls = static_cast<int>(balls_.size());
        if (newNames_) {
            const int kind = pick(4);
            if (kind == 0) {
                return std::to_string(1 + pick(12));
            }
            return kind == 1 ? newName() : balls_[static_cast<std::size_t>(pick(balls))];
        }
        return pick(4) == 0 ? std::to_string(1 + pick(12))
                            : balls_[static_cast<std::size_t>(pick(balls))];
    }

    std::string newName() {
        std::string name = names_[static_cast<std::size_t>(pick(static_cast<int>(names_.size())))];
        if (pick(3) == 0 && name.back() != ']') {
            name.append("[1]");
        }
        return name;
    }

    std::string expression(int depth) {
        if (depth <= 1) {
            return leaf();
        }
        if (pick(6) == 0) {
            return "abs(" + expression(depth - 1) + ")";
        }
        static const char* const kOperators[] = {"+", "-", "*", "\\", " mod "};
        const char* op = kOperators[pick(5)];
        const int other = pick(depth - 1) + 1;
        return "(" + expression(depth - 1) + op + expression(other) + ")";
    }

    std::mt19937 random_;
    bool newNames_ = false;
    std::vector<std::string> balls_;
    std::vector<std::string> names_;  // the other names, 20 of them
};

// `size` different formulas from the generator seeded with `seed`, over the game's names.
inline std::vector<std::string> generateLibrary(std::size_t size, unsigned seed,
                                                bool newNames = false,
                                                const Game& game = kShuangseqiu) {
    LibraryGenerator generator(seed, newNames, game);
    std::set<std::string> seen;
    std::vector<std::string> library;
    while (library.size() < size) {
        std::string formula = generator.make();
        if (seen.insert(formula).second) {
            library.push_back(std::move(formula));
        }
    }
    return library;
}

#ifndef _WIN32  // the clocks and processes of POSIX; the tests use only the data above
inline double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

inline double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto toSeconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

// CPU seconds of the calling thread.
inline double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Peak resident memory of the whole process.
inline double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A whole process: its wall time, its CPU seconds (user + system) and its peak resident memory.
struct ProcessRun {
    bool ok = false;
    int exitCode = -1;
    double wall = 0;
    double cpu = 0;
    double peakMegabytes = 0;
};

// Forks and runs `argv` (the program first), and waits for it.
inline ProcessRun forkAndWait(char* const* argv) {
    ProcessRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        return run;
    }
    run.wall = seconds(std::chrono::steady_clock::now() - start);
    auto toSeconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    run.cpu = toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status);
    run.exitCode = run.ok ? WEXITSTATUS(status) : -1;
    return run;
}

// The measuring go-between: `program --measure REPORT COMMAND...` runs COMMAND and writes its
// figures to the file REPORT. A process started by a large one reports that one's peak memory
// as its own, so the command is started from this small process instead. Returns true when
// the arguments asked for it (and it ran).
inline bool measureIfAsked(int argc, char** argv, int& exitCode) {
    if (argc < 4 || std::string(argv[1]) != "--measure") {
        return false;
    }
    const ProcessRun run = forkAndWait(argv + 3);
    if (FILE* report = std::fopen(argv[2], "w")) {
        std::fprintf(report, "%d %d %.6f %.6f %.3f\n", run.ok ? 1 : 0, run.exitCode, run.wall,
                     run.cpu, run.peakMegabytes);
        std::fclose(report);
    }
    exitCode = run.ok ? 0 : 1;
    return true;
}

// Runs `arguments` (the program first) as a whole process, its output thrown away, through the
// measuring go-between; `ok` when it exited (with any code).
inline ProcessRun runProcess(const std::vector<std::string>& arguments) {
    const std::string report = "/tmp/strikeout-bench-process-" + std::to_string(getpid());
    std::vector<std::string> all = {"/proc/self/exe", "--measure", report};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (const std::string& argument : all) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const std::string errors = report + ".err";
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    ProcessRun run;
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child) {
        return run;
    }
    if (FILE* in = std::fopen(report.c_str(), "r")) {
        int ok = 0;
        if (std::fscanf(in, "%d %d %lf %lf %lf", &ok, &run.exitCode, &run.wall, &run.cpu,
                        &run.peakMegabytes) == 5) {
            run.ok = ok != 0;
        }
        std::fclose(in);
        std::remove(report.c_str());
    }
    // What the command said on its error output, shown when it failed.
    if (run.exitCode != 0) {
        if (FILE* in = std::fopen(errors.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, in) != nullptr) {
                std::fprintf(stderr, "  %s", line);
            }
            std::fclose(in);
        }
    }
    std::remove(errors.c_str());
    return run;
}

#endif

}  // namespace strikeout::bench
