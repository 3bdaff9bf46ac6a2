#pragma once
// Where the program's files live: the database and the bundled data (draw history, starter
// formulas). The same rule serves the desktop program and the command line.

#include <filesystem>
#include <optional>
#include <string_view>

namespace strikeout {

inline constexpr std::string_view kDatabaseFileName = "Database1.db";
inline constexpr std::string_view kHistoryFileName = "ssq_history.csv";
inline constexpr std::string_view kStarterFormulasFileName = "starter_formulas.txt";
inline constexpr std::string_view kDrawnOrderFileName = "ssq_history_drawn_order.csv";
inline constexpr std::string_view kPrizesFileName = "ssq_prizes.csv";

// The folder that holds the running program; empty when it cannot be found.
// (os_posix.cpp, os_windows.cpp)
std::filesystem::path programFolder();

// The per-user data folder: $XDG_DATA_HOME/strikeout, or $HOME/.local/share/strikeout when
// XDG_DATA_HOME is unset, empty or not an absolute path. Either argument may be null.
std::filesystem::path userDataFolder(const char* xdgDataHome, const char* home);
// The same, read from the environment (the password database stands in for an unset HOME). On
// Windows: %APPDATA%\\Strikeout, the user's roaming application data folder as the system names it.
// (os_posix.cpp, os_windows.cpp)
std::filesystem::path userDataFolder();

// The database file: beside the program when the file is there (a portable copy), otherwise in
// the per-user data folder.
// `fileName` is the game's own default file (Database1.db is 双色球's).
std::filesystem::path databaseLocation(const std::filesystem::path& programFolder,
                                       const std::filesystem::path& userFolder,
                                       std::string_view fileName = kDatabaseFileName);

// A bundled data file, looked for in <program>/../share/strikeout (an installed program, and
// the build tree, on Windows too), beside the program, then in the data folder of the installed
// package (not on Windows, where a program has no fixed place).
std::optional<std::filesystem::path> findBundledFile(const std::filesystem::path& programFolder,
                                                     std::string_view name);

}  // namespace strikeout
