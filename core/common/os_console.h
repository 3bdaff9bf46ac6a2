#pragma once
// Text at the console: the command line writes UTF-8 and reads its arguments as UTF-8 on every
// system. On Windows the console is switched to UTF-8 output for as long as a ConsoleText lives
// and the arguments are read from the wide command line; elsewhere both are as they come.
// Implemented per system (os_posix.cpp, os_windows.cpp). Made and used on the main thread.

#include <string>
#include <vector>

namespace strikeout {

class ConsoleText final {
public:
    // Sets the console's output code page to UTF-8; the old one comes back at the end.
    ConsoleText();
    ~ConsoleText();
    ConsoleText(const ConsoleText&) = delete;
    ConsoleText& operator=(const ConsoleText&) = delete;

    // The program's arguments, each UTF-8 (argv itself where the system gives UTF-8).
    static std::vector<std::string> arguments(int argc, char** argv);

private:
    unsigned oldOutputCodePage_ = 0;
};

// Whether the standard error stream is a terminal (a console window on Windows).
bool standardErrorIsTerminal();

}  // namespace strikeout
