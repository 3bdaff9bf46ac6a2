#pragma once
// Paths are UTF-8 text inside the program and a std::filesystem::path at the system: on Windows
// a path built from a narrow string would read it in the ANSI code page (GBK on a Chinese
// system), so every path crosses here. Plain functions; any thread.

#include <filesystem>
#include <string>
#include <string_view>

namespace strikeout {

// The path that UTF-8 text names.
inline std::filesystem::path pathFromUtf8(std::string_view utf8) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return std::filesystem::path(utf8);
#endif
}

// A path as UTF-8 text.
inline std::string utf8FromPath(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

}  // namespace strikeout
