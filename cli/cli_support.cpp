#include "cli/cli_support.h"

#include <filesystem>
#include <iostream>

#include <unistd.h>

#include "core/common/data_location.h"

namespace strikeout::cli {

int userError(const std::string& message) {
    std::cerr << "strikeout-cli: " << message << '\n';
    return kUserError;
}

int storageError(const std::string& message) {
    userError(message);
    return kStorageError;
}

std::string databasePath(const GlobalOptions& options) {
    if (!options.dbPath.empty()) {
        return options.dbPath;
    }
    return databaseLocation(programFolder(), userDataFolder()).string();
}

bool openDatabase(const GlobalOptions& options, Database& db, Access access) {
    const std::string path = databasePath(options);
    std::error_code ec;
    if (options.dbPath.empty() && !std::filesystem::exists(path, ec)) {
        userError("找不到数据库文件：" + path + "（先用 strikeout-cli init 创建）");
        return false;
    }
    // A command that only reads brings an older file up to date first, as the window does.
    const Access mode = access == Access::ReadOnly ? Access::ReadAfterUpgrade : access;
    if (auto opened = db.open(path, mode); !opened) {
        userError(opened.error());
        return false;
    }
    return true;
}

DrawHistoryPtr openHistory(const GlobalOptions& options, Database& db, Access access) {
    if (!openDatabase(options, db, access)) {
        return nullptr;
    }
    auto loaded = loadDrawHistory(db);
    if (!loaded) {
        userError(loaded.error());
        return nullptr;
    }
    return *loaded;
}

bool stderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

}  // namespace strikeout::cli
