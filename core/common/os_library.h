#pragma once
// Loading a shared library by name when it is first needed (libcurl's soname on Linux, its DLL
// on Windows, looked for beside the program first). Implemented per system (os_posix.cpp,
// os_windows.cpp). Plain functions; any thread. A library loaded is never unloaded.

#include <string>

namespace strikeout {

// The library's handle, or null with the system's reason in `why`.
void* loadSharedLibrary(const char* name, std::string& why);

// The address of `symbol` in a loaded library, or null with the reason in `why`.
void* sharedLibrarySymbol(void* library, const char* symbol, std::string& why);

}  // namespace strikeout
