#include "cli/cli_support.h"

#include <filesystem>
#include <iostream>

#include "core/common/data_location.h"
#include "core/common/os_console.h"
#include "core/common/utf8_path.h"

namespace strikeout::cli {

int userError(const std::string& message) {
    std::cerr << "strikeout-cli: " << message << '\n';
    return kUserError;
}

int storageError(const std::string& message) {
    userError(message);
    return kStorageError;
}

namespace {
bool gameDisagreed_ = false;
bool storageFailedAtOpen_ = false;
}  // namespace

const Game& chosenGame(const GlobalOptions& options) {
    const Game* game = gameOfWord(options.game);
    return game != nullptr ? *game : kShuangseqiu;
}

std::string databasePath(const GlobalOptions& options) {
    if (!options.dbPath.empty()) {
        return options.dbPath;
    }
    return utf8FromPath(
        databaseLocation(programFolder(), userDataFolder(), chosenGame(options).databaseFile));
}

bool gameDisagreed() {
    return gameDisagreed_;
}

bool storageFailedAtOpen() {
    return storageFailedAtOpen_;
}

bool openDatabase(const GlobalOptions& options, Database& db, Access access) {
    const std::string path = databasePath(options);
    std::error_code ec;
    if (options.dbPath.empty() && !std::filesystem::exists(pathFromUtf8(path), ec)) {
        const std::string init = options.game.empty() ? "init" : "--game " + options.game + " init";
        userError("找不到数据库文件：" + path + "（先用 strikeout-cli " + init + " 创建）");
        return false;
    }
    // A command that only reads brings an older file up to date first, as the window does.
    const Access mode = access == Access::ReadOnly ? Access::ReadAfterUpgrade : access;
    storageFailedAtOpen_ = false;
    if (auto opened = db.open(path, mode); !opened) {
        userError(opened.error());
        storageFailedAtOpen_ = db.openFailedWriting();
        return false;
    }
    if (!options.game.empty() && db.game().word != options.game) {
        userError(path + " 是" + std::string(db.game().name) + "的数据库，不是" +
                  std::string(chosenGame(options).name) + "的（--game " + options.game + "）");
        db.close();
        gameDisagreed_ = true;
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
    return standardErrorIsTerminal();
}

}  // namespace strikeout::cli
