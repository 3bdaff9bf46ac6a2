// Files written whole or not at all, at every write point of a failing disk, and files read only
// when they are regular files within their kind's bound.

#include "core/common/file_bytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/full_disk.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

namespace fs = std::filesystem;
using testing::FullDisk;

std::vector<fs::path> names(const fs::path& folder) {
    std::vector<fs::path> all(fs::directory_iterator(folder), {});
    std::sort(all.begin(), all.end());
    return all;
}

class FileBytesTest : public ::testing::Test {
protected:
    void TearDown() override {
        FullDisk::disarm();
        fs::remove_all(folder_);
    }

    fs::path folder_ = fs::canonical(testing::makeTempFolder());
};

TEST_F(FileBytesTest, AFullDiskAtEachWritePointLeavesTheOldFileByteForByte) {
    const fs::path file = folder_ / "注单.txt";
    const std::string old = "01 02 03 04 05 06+07\r\n";
    // Larger than one write, so that the bytes go in more than one piece.
    const std::string replacement(3 << 20, 'x');
    const auto fresh = [&] {
        std::ofstream(file, std::ios::binary) << old;
        fs::permissions(file,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    };
    fresh();
    FullDisk::arm(folder_.string(), 0);
    ASSERT_TRUE(writeFileBytes(file.string(), replacement));
    const long long points = FullDisk::points();
    FullDisk::disarm();
    EXPECT_EQ(testing::fileContents(file), replacement);
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Open, three writes, sync, close, rename, and the folder's sync and close.
    ASSERT_EQ(points, 9);

    for (long long k = 1; k <= points; ++k) {
        SCOPED_TRACE("full from point " + std::to_string(k));
        fresh();
        FullDisk::arm(folder_.string(), k);
        const Status written = writeFileBytes(file.string(), replacement);
        FullDisk::disarm();
        EXPECT_EQ(names(folder_), std::vector<fs::path>{file}) << "a new file left behind";
        if (written) {
            // Only the folder's own sync and close come after the rename: the new file stands.
            EXPECT_GE(k, points - 1);
            EXPECT_EQ(testing::fileContents(file), replacement);
            continue;
        }
        EXPECT_EQ(written.error(), "无法写入文件 " + file.string() + "：磁盘已满");
        EXPECT_TRUE(testing::fileContents(file) == old) << "the old file was touched";
    }
}

#ifndef _WIN32  // a full disk made by interposing the C library's write calls
TEST_F(FileBytesTest, TheReasonIsChineseAndNamesTheFile) {
    const fs::path file = folder_ / "list.txt";
    struct Case {
        int error;
        const char* reason;
    };
    for (const Case& c : {Case{EROFS, "只读文件系统"}, Case{EACCES, "没有权限"},
                          Case{EDQUOT, "超出磁盘配额"}, Case{EIO, "读写设备出错"}}) {
        FullDisk::arm(folder_.string(), 1, c.error);
        const Status written = writeFileBytes(file.string(), "a|\r\n");
        FullDisk::disarm();
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), "无法写入文件 " + file.string() + "：" + c.reason);
        EXPECT_FALSE(fs::exists(file));
    }
    const Status nowhere = writeFileBytes((folder_ / "no" / "x.txt").string(), "a");
    EXPECT_EQ(nowhere.error(),
              "无法写入文件 " + (folder_ / "no" / "x.txt").string() + "：没有这个文件或文件夹");
}
#endif

#ifndef _WIN32  // a named pipe and /dev/null: none on Windows
TEST_F(FileBytesTest, ALinkStaysALinkAndOnlyRegularFilesAreReplaced) {
    const fs::path file = folder_ / "real.txt";
    const fs::path link = folder_ / "link.txt";
    std::ofstream(file) << "old";
    fs::create_symlink(file, link);
    ASSERT_TRUE(writeFileBytes(link.string(), "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(testing::fileContents(file), "new");

    const fs::path pipe = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directory(folder_ / "folder");
    for (const fs::path& target : {pipe, folder_ / "folder", fs::path("/dev/null")}) {
        const Status written = writeFileBytes(target.string(), "x");
        EXPECT_EQ(written.error(), "无法写入文件 " + target.string() + "：不是普通文件");
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(names(folder_).size(), 4u);
}
#endif

TEST_F(FileBytesTest, OnlyARegularFileWithinItsKindsBoundIsRead) {
    constexpr InputFileKind kKind{"注单文件", 1 << 20};
    const fs::path pipe = folder_ / "pipe";
#ifndef _WIN32
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);  // read, it would wait for a writer forever
#endif
    const fs::path large = folder_ / "large.txt";
    std::ofstream(large) << std::string((1 << 20) + 1, '1');
    const fs::path largest = folder_ / "largest.txt";
    std::ofstream(largest) << std::string(1 << 20, '1');

    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
#ifdef _WIN32
        // Windows has no named pipe in its file system; a path through a file is a missing one.
        {"NUL", "不是普通文件"},
#else
        {pipe.string(), "不是普通文件"},
        {"/dev/zero", "不是普通文件"},
        {(large / "x").string(), "路径中有一段不是文件夹"},
#endif
        {folder_.string(), "不是普通文件"},
        {(folder_ / "none.txt").string(), "没有这个文件或文件夹"},
        {large.string(), "文件太大（注单文件至多 1 MB）"},
    };
    for (const Case& c : cases) {
        const auto read = readFileBytes(c.path, kKind);
        ASSERT_FALSE(read) << c.path;
        EXPECT_EQ(read.error(), "无法读取文件 " + c.path + "：" + c.reason);
    }
    const auto read = readFileBytes(largest.string(), kKind);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->size(), std::size_t{1} << 20);
}

}  // namespace
}  // namespace strikeout
