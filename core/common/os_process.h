#pragma once
// The processes of this machine, as far as the program asks about them: its own number, to make
// names no other process makes, and whether the process that left such a name has ended.
// Implemented per system (os_posix.cpp, os_windows.cpp). Plain functions; any thread.

namespace strikeout {

long currentProcessId();

// True only when no process with that number runs now (one that may not be asked counts as
// running).
bool processHasEnded(long pid);

}  // namespace strikeout
