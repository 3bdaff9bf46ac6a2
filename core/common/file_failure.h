#pragma once
// The words a failed file read or write is reported with, in one table: the system's reason in
// Chinese (a full disk, a read-only file system, no permission, no such folder, …) and the file it
// struck, so that the window and the command line say the same.

#include <string>
#include <system_error>

namespace strikeout {

// The Chinese reason for a system error number (errno): "磁盘已满", "只读文件系统", …; a number
// outside the table is named by its number.
std::string systemReason(int errorNumber);
// The same for the error of a std::filesystem call (the system's own code on Windows).
std::string systemReason(const std::error_code& error);

// The reasons that are not a system error.
inline constexpr const char* kNotARegularFile = "不是普通文件";

// "无法读取文件 /x/y.txt：没有这个文件或文件夹"
std::string fileReadFailure(const std::string& path, const std::string& reason);

// "无法写入文件 /x/y.txt：只读文件系统"
std::string fileWriteFailure(const std::string& path, const std::string& reason);

}  // namespace strikeout
