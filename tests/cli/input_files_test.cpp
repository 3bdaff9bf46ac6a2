// Every command that reads a file reads only a regular file within its kind's bound: a device, a
// named pipe (never waited on), a folder or an overlong file is refused, naming the file and why.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;
namespace fs = std::filesystem;

#ifndef _WIN32  // a named pipe and /dev/zero: none on Windows
TEST(InputFiles, OnlyARegularFileWithinItsBoundIsRead) {
    testing::TempDatabase temp(testing::sampleDraws(30, 2020001));
    temp.db().close();
    const fs::path folder = testing::makeTempFolder();
    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Sparse: larger than any kind's bound, yet nothing on the disk.
    const fs::path huge = folder / "huge.txt";
    std::ofstream(huge).put('1');
    fs::resize_file(huge, (std::uintmax_t{400} << 20) + 1);

    struct Command {
        std::vector<std::string> words;  // "FILE" stands for the file
        const char* kind;                // as the bound is said
        int bound;                       // MB
    };
    const Command commands[] = {
        {{"check", "--tickets", "FILE", "--issue", "2020030"}, "注单文件", 400},
        {{"money", "--tickets", "FILE", "--last", "5"}, "注单文件", 400},
        {{"mine-merge", "FILE", "FILE"}, "挖掘分片", 256},
        {{"import", "FILE"}, "开奖文件", 64},
        {{"init", "--history", "FILE", "--no-drawn-order", "--no-prizes"}, "开奖历史文件", 16},
        {{"init", "--formulas", "FILE"}, "公式库文件", 256},
        {{"init", "--prizes", "FILE"}, "奖级文件", 64},
    };
    struct File {
        std::string path;
        std::string reason;  // empty: too large
    };
    const File files[] = {
        {"/dev/zero", "不是普通文件"},
        {pipe.string(), "不是普通文件"},
        {folder.string(), "不是普通文件"},
        {(folder / "none.txt").string(), "没有这个文件或文件夹"},
        {huge.string(), ""},
    };
    for (const Command& command : commands) {
        for (const File& file : files) {
            std::vector<std::string> arguments{STRIKEOUT_CLI, "--db"};
            arguments.push_back(command.words.front() == "init" ? (folder / "new.db").string()
                                                                : temp.path());
            for (const std::string& word : command.words) {
                arguments.push_back(word == "FILE" ? file.path : word);
            }
            const auto run = runCommand(arguments);
            const std::string reason = !file.reason.empty()
                                           ? file.reason
                                           : "文件太大（" + std::string(command.kind) + "至多 " +
                                                 std::to_string(command.bound) + " MB）";
            SCOPED_TRACE(command.words.front() + " " + file.path);
            EXPECT_EQ(run.exitCode, 1) << run.err;
            EXPECT_EQ(run.err, "strikeout-cli: 无法读取文件 " + file.path + "：" + reason + "\n");
            EXPECT_FALSE(fs::exists(folder / "new.db"));
        }
    }
    fs::remove_all(folder);
}
#endif

}  // namespace
}  // namespace strikeout
