#include "core/common/data_location.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#ifndef STRIKEOUT_INSTALLED_DATA_DIR
#define STRIKEOUT_INSTALLED_DATA_DIR "/usr/share/strikeout"
#endif

namespace strikeout {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFolderName = "strikeout";

bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

const char* homeFromPasswordDatabase() {
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_dir : nullptr;
}

}  // namespace

fs::path programFolder() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : program.parent_path();
}

fs::path userDataFolder(const char* xdgDataHome, const char* home) {
    if (xdgDataHome != nullptr && fs::path(xdgDataHome).is_absolute()) {
        return fs::path(xdgDataHome) / kFolderName;
    }
    const fs::path homeFolder = home != nullptr && *home != '\0' ? fs::path(home) : fs::path("/");
    return homeFolder / ".local" / "share" / kFolderName;
}

fs::path userDataFolder() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        home = homeFromPasswordDatabase();
    }
    return userDataFolder(std::getenv("XDG_DATA_HOME"), home);
}

fs::path databaseLocation(const fs::path& programFolder, const fs::path& userFolder,
                          std::string_view fileName) {
    if (!programFolder.empty()) {
        fs::path portable = programFolder / fileName;
        if (isRegularFile(portable)) {
            return portable;
        }
    }
    return userFolder / fileName;
}

std::optional<fs::path> findBundledFile(const fs::path& programFolder, std::string_view name) {
    std::vector<fs::path> candidates;
    if (!programFolder.empty()) {
        candidates.push_back(programFolder.parent_path() / "share" / kFolderName / name);
        candidates.push_back(programFolder / name);
    }
    candidates.push_back(fs::path(STRIKEOUT_INSTALLED_DATA_DIR) / name);
    for (const fs::path& candidate : candidates) {
        if (isRegularFile(candidate)) {
            return candidate.lexically_normal();
        }
    }
    return std::nullopt;
}

}  // namespace strikeout
