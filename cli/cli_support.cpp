#include "cli/cli_support.h"

#include <iostream>

#include <unistd.h>

namespace strikeout::cli {

int userError(const std::string& message) {
    std::cerr << "strikeout-cli: " << message << '\n';
    return kUserError;
}

bool openDatabase(const GlobalOptions& options, Database& db, Access access) {
    if (options.dbPath.empty()) {
        userError("--db PATH is required");
        return false;
    }
    if (auto opened = db.open(options.dbPath, access); !opened) {
        userError(opened.error());
        return false;
    }
    return true;
}

bool stderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

}  // namespace strikeout::cli
