#include "core/common/data_location.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "core/common/utf8_path.h"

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

}  // namespace

fs::path userDataFolder(const char* xdgDataHome, const char* home) {
    if (xdgDataHome != nullptr && pathFromUtf8(xdgDataHome).is_absolute()) {
        return pathFromUtf8(xdgDataHome) / kFolderName;
    }
    const fs::path homeFolder =
        home != nullptr && *home != '\0' ? pathFromUtf8(home) : fs::path("/");
    return homeFolder / ".local" / "share" / kFolderName;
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
#ifndef _WIN32
    // A Windows program has no fixed place: its data is always found from where it runs.
    candidates.push_back(fs::path(STRIKEOUT_INSTALLED_DATA_DIR) / name);
#endif
    for (const fs::path& candidate : candidates) {
        if (isRegularFile(candidate)) {
            return candidate.lexically_normal();
        }
    }
    return std::nullopt;
}

}  // namespace strikeout
