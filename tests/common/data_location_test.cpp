/*
 * Checks three lookups: how the user data folder follows from XDG_DATA_HOME and HOME, which
 * Database1.db is chosen between the program's folder and the user folder, and where bundled files
 * are found. The fixture gives each test a temporary root holding bin and user folders, and
 * removes that root afterwards. touch creates any missing parent folders and writes a one-byte
 * file.
 */
#include "core/common/data_location.h"

#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

namespace fs = std::filesystem;

TEST(DataLocation, UserFolderFollowsXdgDataHomeWhenItIsAbsolute) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    };
    // An absolute XDG_DATA_HOME gets strikeout appended. An unset, empty or relative one falls
    // back to HOME/.local/share. With neither set, the path starts at the root.
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/strikeout"},
        {nullptr, "/home/me", "/home/me/.local/share/strikeout"},
        {"", "/home/me", "/home/me/.local/share/strikeout"},
        {"relative/share", "/home/me", "/home/me/.local/share/strikeout"},
        {nullptr, nullptr, "/.local/share/strikeout"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(userDataFolder(c.xdg, c.home), fs::path(c.folder))
            << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

class DataLocationFiles : public ::testing::Test {
protected:
    DataLocationFiles() : root_(testing::makeTempFolder()) {
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "user");
    }
    ~DataLocationFiles() override { fs::remove_all(root_); }
    static void touch(const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    fs::path root_;
};

TEST_F(DataLocationFiles, ADatabaseBesideTheProgramWinsOverTheUserOne) {
    const fs::path program = root_ / "bin";
    const fs::path user = root_ / "user";
    touch(user / "Database1.db");
    // Only the user folder holds the file, so it is chosen, also when no program folder is given.
    EXPECT_EQ(databaseLocation(program, user), user / "Database1.db");
    EXPECT_EQ(databaseLocation({}, user), user / "Database1.db");

    fs::create_directory(program / "Database1.db");  // a folder of that name is no database
    EXPECT_EQ(databaseLocation(program, user), user / "Database1.db");
    fs::remove(program / "Database1.db");

    touch(program / "Database1.db");
    // Once a regular file stands beside the program, it wins over the user copy.
    EXPECT_EQ(databaseLocation(program, user), program / "Database1.db");
}

TEST_F(DataLocationFiles, BundledFilesAreFoundInShareBesideTheProgramFolder) {
    const fs::path program = root_ / "bin";
    EXPECT_FALSE(findBundledFile(program, "no-such-file.csv"));

    touch(program / "history.csv");
    EXPECT_EQ(findBundledFile(program, "history.csv"), program / "history.csv");

    // A copy in share/strikeout under the program folder's parent is preferred over the one beside
    // the program.
    touch(root_ / "share" / "strikeout" / "history.csv");
    EXPECT_EQ(findBundledFile(program, "history.csv"),
              root_ / "share" / "strikeout" / "history.csv");
}

}  // namespace
}  // namespace strikeout
