#pragma once
// What the program asks of the system about files beyond reading and writing them whole
// (file_bytes.h): one declaration here, one implementation per system (os_posix.cpp,
// os_windows.cpp). A failure is a system error number as systemReason() reads it (an errno
// value; Windows' own codes are turned into the nearest one). Plain functions; any thread.

#include <cstdio>
#include <string>

namespace strikeout {

// A failure code of the system's own calls (errno on POSIX, GetLastError() on Windows: what
// SQLite reports as its system error) as an errno value.
int errnoOfSystemFailure(int code);

// 0 when this process may write the file or folder at `path` (UTF-8), else why not.
int writeDenial(const std::string& path);

// Writes a file's data to the disk; 0 or why it could not.
int syncFileToDisk(const std::string& path);

// Writes a folder's list of names to the disk, so that a rename in it lasts; 0 or why not.
// (Windows writes a rename through to the disk with the rename itself: always 0 there.)
int syncFolderToDisk(const std::string& folder);

// A new temporary file open for reading and writing in binary, which has no name other
// processes could find and is gone when closed (or when the process ends); null with `error`
// set when none can be made.
std::FILE* openAnonymousFile(int& error);

}  // namespace strikeout
