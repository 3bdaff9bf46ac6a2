// The system seam on Linux and other POSIX systems: the declarations of os_*.h, the data
// folders of data_location.h and machine_memory.h. Windows' counterpart is os_windows.cpp.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <iconv.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "core/common/data_location.h"
#include "core/common/machine_memory.h"
#include "core/common/os_console.h"
#include "core/common/os_files.h"
#include "core/common/os_library.h"
#include "core/common/os_process.h"
#include "core/common/os_text.h"

namespace strikeout {
namespace {

// The home folder of the real user's password entry, or null when there is no entry.
const char* homeFromPasswordDatabase() {
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_dir : nullptr;
}

// MemAvailable of /proc/meminfo; 0 when it cannot be read.
std::uint64_t memAvailable() {
    std::ifstream in("/proc/meminfo");
    std::string name;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (in >> name >> kilobytes) {
        std::getline(in, unit);
        if (name == "MemAvailable:") {
            return kilobytes * 1024;
        }
    }
    return 0;
}

int syncOpened(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const int synced = ::fsync(fd);
    // errno is read before close, which may change it.
    const int error = errno;
    ::close(fd);
    return synced != 0 ? error : 0;
}

const char* iconvName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return "UTF-8";
        case TextEncoding::Gbk:
            return "GBK";
        case TextEncoding::Gb18030:
            return "GB18030";
    }
    // Reached only for a value outside the enum.
    return "UTF-8";
}

}  // namespace

std::filesystem::path programFolder() {
    std::error_code ec;
    // /proc/self/exe links to the running program; where the link cannot be read, the folder is
    // empty.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path userDataFolder() {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the password database; both values, either of which may
    // be null, go to the two-argument userDataFolder.
    if (home == nullptr || *home == '\0') {
        home = homeFromPasswordDatabase();
    }
    return userDataFolder(std::getenv("XDG_DATA_HOME"), home);
}

std::uint64_t availableMemoryBytes() {
    std::uint64_t bytes = memAvailable();
    // Without MemAvailable, the whole physical memory is used; with no size at all, UINT64_MAX
    // puts no bound.
    if (bytes == 0) {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        bytes = pages > 0 && pageSize > 0
                    ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
                    : UINT64_MAX;
    }
    rlimit limit{};
    // The soft limit on address space caps the result when one is set.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        bytes = std::min<std::uint64_t>(bytes, limit.rlim_cur);
    }
    return bytes;
}

int errnoOfSystemFailure(int code) {
    // POSIX calls already report errno values.
    return code;
}

int writeDenial(const std::string& path) {
    // access checks against the real user's ids; a missing path gives ENOENT.
    return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

int syncFileToDisk(const std::string& path) {
    return syncOpened(path, O_RDONLY);
}

int syncFolderToDisk(const std::string& folder) {
    // An empty folder means the current one.
    return syncOpened(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
}

std::FILE* openAnonymousFile(int& error) {
    const char* folder = std::getenv("TMPDIR");
    // TMPDIR when it is set and not empty, else /tmp.
    std::string pattern = folder != nullptr && *folder != '\0' ? folder : "/tmp";
    pattern += "/strikeout-report-XXXXXX";
    // mkstemp replaces the six X's in place and creates the file exclusively, readable and
    // writable by the owner only.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    // Nothing else needs its name: the file goes with the last descriptor.
    unlink(pattern.c_str());
    // If fdopen fails, the descriptor is closed here, since no stream owns it.
    std::FILE* file = fdopen(fd, "w+");
    if (file == nullptr) {
        error = errno;
        ::close(fd);
    }
    return file;
}

long currentProcessId() {
    return static_cast<long>(::getpid());
}

bool processHasEnded(long pid) {
    // Signal 0 only checks for the process: ESRCH means no process has the number, while EPERM
    // means one runs that may not be signalled, which counts as running.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void* loadSharedLibrary(const char* name, std::string& why) {
    // RTLD_NOW resolves every symbol at load, so a missing one fails here; RTLD_LOCAL keeps the
    // library's symbols out of later lookups by other libraries.
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = dlerror();
        // dlerror can return null; the library's name is the reason then.
        why = error != nullptr ? error : name;
    }
    return handle;
}

void* sharedLibrarySymbol(void* library, const char* symbol, std::string& why) {
    void* address = dlsym(library, symbol);
    if (address == nullptr) {
        const char* error = dlerror();
        // The reason starts with the symbol's name.
        why = std::string(symbol) + ": " + (error != nullptr ? error : "");
    }
    return address;
}

// The output code page exists only on Windows, so nothing is changed or restored here.
ConsoleText::ConsoleText() = default;
ConsoleText::~ConsoleText() = default;

std::vector<std::string> ConsoleText::arguments(int argc, char** argv) {
    // argv as it stands, one string for each argument.
    return std::vector<std::string>(argv, argv + argc);
}

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

Result<std::string> convertText(std::string_view input, TextEncoding from, TextEncoding to) {
    const char* toName = iconvName(to);
    const char* fromName = iconvName(from);
    // iconv_open takes the target encoding first.
    iconv_t cd = iconv_open(toName, fromName);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return Error{std::string("cannot convert from ") + fromName + " to " + toName};
    }
    std::string output;
    std::vector<char> buffer(4096);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    bool failed = false;
    while (inLeft > 0) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        // iconv moves in, inLeft, out and outLeft past what it converted.
        std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        // What was converted is kept before the result is checked, so a full buffer loses nothing.
        output.append(buffer.data(), buffer.size() - outLeft);
        // E2BIG only means the buffer filled, and the loop starts a fresh one. Any other failure
        // stops the conversion: a sequence that is no character of `from`, one cut off by the end,
        // or a character `to` lacks.
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            failed = true;
            break;
        }
    }
    // The descriptor is closed on both paths. Empty input never enters the loop and gives an empty
    // string.
    iconv_close(cd);
    if (failed) {
        return Error{std::string("text cannot be written as ") + toName};
    }
    return output;
}

}  // namespace strikeout
