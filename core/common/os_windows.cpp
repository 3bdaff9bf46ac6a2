// The system seam on Windows: the declarations of os_*.h, the data folders of data_location.h
// and machine_memory.h. Paths are UTF-8 inside the program and UTF-16 at every call here.

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include <fcntl.h>
#include <io.h>
// windows.h comes before the headers that build on it.
// clang-format off
#include <windows.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>
// clang-format on

#include "core/common/data_location.h"
#include "core/common/gb18030_four_byte.h"
#include "core/common/machine_memory.h"
#include "core/common/os_console.h"
#include "core/common/os_files.h"
#include "core/common/os_library.h"
#include "core/common/os_process.h"
#include "core/common/os_text.h"
#include "core/common/utf8_path.h"

namespace strikeout {
namespace {

// One row of the table errnoOfSystemFailure searches: a Windows error code and the errno value it
// becomes.
struct SystemFailure {
    DWORD code;
    int errorNumber;
};

// Windows' codes for the failures the program names, and the errno value that names them.
constexpr SystemFailure kSystemFailures[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_PRIVILEGE_NOT_HELD, EPERM},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_SHARING_VIOLATION, EBUSY},
    {ERROR_LOCK_VIOLATION, EBUSY},
    {ERROR_USER_MAPPED_FILE, EBUSY},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_NOT_SAME_DEVICE, EXDEV},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_INVALID_NAME, EINVAL},
    {ERROR_INVALID_PARAMETER, EINVAL},
    {ERROR_CRC, EIO},
    {ERROR_READ_FAULT, EIO},
    {ERROR_WRITE_FAULT, EIO},
    {ERROR_GEN_FAILURE, EIO},
    {ERROR_NOT_READY, ENXIO},
    {ERROR_DEV_NOT_EXIST, ENODEV},
};

// UTF-8 to UTF-16 in two calls: the first, with no buffer, returns the length in wide characters,
// and the second fills a string of exactly that length. Empty input returns early because the call
// refuses a length of 0.
std::wstring wideText(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

// The reverse, UTF-16 to UTF-8, measured and filled in the same way.
std::string utf8Text(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// The full path of the running program, or an empty path when the system gives none.
std::filesystem::path runningProgram() {
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD got = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (got == 0) {
            return {};
        }
        // A result shorter than the buffer is the whole path. One that fills the buffer may have
        // been cut off, so the buffer doubles (260, 520, ...) and the call is repeated.
        if (got < name.size()) {
            return std::filesystem::path(std::wstring(name.data(), got));
        }
        name.resize(name.size() * 2);
    }
}

// Windows code page numbers: 936 reads GBK and 54936 reads GB18030.
UINT codePage(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return CP_UTF8;
        case TextEncoding::Gbk:
            return 936;
        case TextEncoding::Gb18030:
            return 54936;
    }
    // Reached only for a value outside the enum.
    return CP_UTF8;
}

// The encoding's name for error messages.
const char* encodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return "UTF-8";
        case TextEncoding::Gbk:
            return "GBK";
        case TextEncoding::Gb18030:
            return "GB18030";
    }
    return "UTF-8";
}

// Appends the characters of `bytes` in code page `page`; false when a byte sequence is none.
bool appendWide(UINT page, std::string_view bytes, std::wstring& wide) {
    // An empty run succeeds with nothing appended, as the call refuses a length of 0 and
    // appendGb18030AsGbk can pass empty runs.
    if (bytes.empty()) {
        return true;
    }
    const int size = static_cast<int>(bytes.size());
    // MB_ERR_INVALID_CHARS makes the measuring call return 0 on any invalid sequence rather than
    // put U+FFFD in its place.
    const int length =
        MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length == 0) {
        return false;
    }
    // The new characters go after what `wide` already holds.
    const std::size_t at = wide.size();
    wide.resize(at + static_cast<std::size_t>(length));
    MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data() + at, length);
    return true;
}

// GB18030 where the system has no converter for it (Wine): its one- and two-byte characters are
// GBK's (code page 936) and its four-byte ones are decoded here. A lone 0x80 or 0xFF is no
// character of GB18030, though code page 936 reads the first as the euro sign; and the few
// two-byte codes GB18030 gave characters that GBK keeps private (the euro sign at A2E3, some
// radicals at FE50-FEA0) are read as GBK reads them.
bool appendGb18030AsGbk(std::string_view bytes, std::wstring& wide) {
    // runStart marks the first byte not yet converted. The one- and two-byte characters since the
    // last four-byte one are converted together by code page 936 when the next four-byte character
    // or the end is reached.
    std::size_t runStart = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // A lead byte of 0x80 or 0xFF begins no character, and neither does a lead byte at the
        // very end.
        if (lead == 0x80 || lead == 0xFF || i + 1 == bytes.size()) {
            return false;
        }
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // A second byte outside 0x30-0x39 makes a two-byte character. The pair is not checked here
        // but when its run goes through code page 936.
        if (second < 0x30 || second > 0x39) {
            i += 2;
            continue;
        }
        // A four-byte character must fit in the bytes that are left.
        if (i + 4 > bytes.size()) {
            return false;
        }
        const char32_t character =
            gb18030FourByteCharacter(reinterpret_cast<const unsigned char*>(bytes.data() + i));
        // The run before the character is appended first, so the characters keep their order; a 0
        // from the decoder means that the four bytes stand for no character.
        if (character == 0 || !appendWide(936, bytes.substr(runStart, i - runStart), wide)) {
            return false;
        }
        // A character above U+FFFF goes as a surrogate pair: U+20000 lies 0x10000 past U+10000,
        // giving high 0xD800 + 0x40 = 0xD840 and low 0xDC00 + 0 = 0xDC00.
        if (character < 0x10000) {
            wide.push_back(static_cast<wchar_t>(character));
        } else {
            wide.push_back(static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10)));
            wide.push_back(static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF)));
        }
        i += 4;
        // The next run starts after the four bytes.
        runStart = i;
    }
    // The last run, which may be empty.
    return appendWide(936, bytes.substr(runStart), wide);
}

}  // namespace

std::filesystem::path programFolder() {
    // An empty program path gives an empty folder.
    return runningProgram().parent_path();
}

std::filesystem::path userDataFolder() {
    std::filesystem::path folder;
    PWSTR roaming = nullptr;
    // The roaming application-data folder from the shell, or APPDATA when the shell call fails.
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &roaming) == S_OK) {
        folder = std::filesystem::path(roaming);
    } else if (const wchar_t* appData = _wgetenv(L"APPDATA"); appData != nullptr) {
        folder = std::filesystem::path(appData);
    }
    // The shell's string is freed whether or not the call succeeded; freeing null does nothing.
    CoTaskMemFree(roaming);
    // When neither source gives a folder, the result is the relative path "Strikeout".
    return folder / "Strikeout";
}

std::uint64_t availableMemoryBytes() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    // A failed query puts no bound.
    if (!GlobalMemoryStatusEx(&status)) {
        return UINT64_MAX;
    }
    // The smaller of the physical memory available and the free part of this process's virtual
    // address space.
    return std::min<std::uint64_t>(status.ullAvailPhys, status.ullAvailVirtual);
}

int errnoOfSystemFailure(int code) {
    // A linear search of the table; a code the table lacks is returned unchanged.
    for (const SystemFailure& failure : kSystemFailures) {
        if (failure.code == static_cast<DWORD>(code)) {
            return failure.errorNumber;
        }
    }
    return code;
}

int writeDenial(const std::string& path) {
    // A path whose attributes cannot be read fails with the mapped reason, ENOENT for a missing
    // file.
    const DWORD attributes = GetFileAttributesW(pathFromUtf8(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return errnoOfSystemFailure(static_cast<int>(GetLastError()));
    }
    // A folder's read-only mark means nothing to the files in it.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return EACCES;
    }
    return 0;
}

int syncFileToDisk(const std::string& path) {
    // FlushFileBuffers needs a handle with write access; the sharing flags keep the open from
    // failing against other handles that share the same way.
    const HANDLE file = CreateFileW(pathFromUtf8(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return errnoOfSystemFailure(static_cast<int>(GetLastError()));
    }
    const bool flushed = FlushFileBuffers(file) != 0;
    // The reason is read before CloseHandle, which may change the last error.
    const int error = flushed ? 0 : errnoOfSystemFailure(static_cast<int>(GetLastError()));
    CloseHandle(file);
    return error;
}

int syncFolderToDisk(const std::string&) {
    return 0;
}

std::FILE* openAnonymousFile(int& error) {
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    // GetTempFileNameW with 0 as its number creates an empty file under a new name in the
    // temporary folder, with the prefix sko.
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"sko", 0, name) == 0) {
        error = errnoOfSystemFailure(static_cast<int>(GetLastError()));
        return nullptr;
    }
    // The name is gone with the last handle.
    const HANDLE file =
        CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    // CREATE_ALWAYS opens the file just made again, now to be deleted when its last handle closes;
    // if that fails, the empty file is removed by name.
    if (file == INVALID_HANDLE_VALUE) {
        error = errnoOfSystemFailure(static_cast<int>(GetLastError()));
        DeleteFileW(name);
        return nullptr;
    }
    // The C runtime descriptor takes over the handle. When no descriptor can be made, the handle
    // is still this function's to close, and EMFILE is given as the reason.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
    if (fd < 0) {
        error = EMFILE;
        CloseHandle(file);
        return nullptr;
    }
    // If _fdopen fails, _close ends both the descriptor and the handle under it.
    std::FILE* stream = _fdopen(fd, "w+b");
    if (stream == nullptr) {
        error = errno;
        _close(fd);
    }
    return stream;
}

long currentProcessId() {
    return static_cast<long>(GetCurrentProcessId());
}

bool processHasEnded(long pid) {
    // A number of 0 or below is never reported as ended.
    if (pid <= 0) {
        return false;
    }
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) {
        // OpenProcess fails with ERROR_INVALID_PARAMETER when no process has the number; any other
        // failure, access denied among them, counts as running.
        return GetLastError() == ERROR_INVALID_PARAMETER;
    }
    DWORD exitCode = 0;
    // A running process reports STILL_ACTIVE as its exit code; a failed query counts as running.
    const bool ended = GetExitCodeProcess(process, &exitCode) != 0 && exitCode != STILL_ACTIVE;
    CloseHandle(process);
    return ended;
}

void* loadSharedLibrary(const char* name, std::string& why) {
    // The copy shipped beside the program first, then the system's search order.
    const std::filesystem::path beside = programFolder() / pathFromUtf8(name);
    HMODULE library = LoadLibraryExW(beside.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr) {
        library = LoadLibraryW(wideText(name).c_str());
    }
    if (library == nullptr) {
        // The message holds the name and the GetLastError number of the last attempt.
        why = std::string(name) + ": 系统错误 " + std::to_string(GetLastError());
    }
    return reinterpret_cast<void*>(library);
}

void* sharedLibrarySymbol(void* library, const char* symbol, std::string& why) {
    FARPROC address = GetProcAddress(static_cast<HMODULE>(library), symbol);
    if (address == nullptr) {
        why = std::string(symbol) + ": 系统错误 " + std::to_string(GetLastError());
    }
    return reinterpret_cast<void*>(address);
}

// GetConsoleOutputCP gives 0 when the process has no console; then nothing is switched and,
// through the same 0, nothing is restored.
ConsoleText::ConsoleText() : oldOutputCodePage_(GetConsoleOutputCP()) {
    if (oldOutputCodePage_ != 0) {
        SetConsoleOutputCP(CP_UTF8);
    }
}

ConsoleText::~ConsoleText() {
    if (oldOutputCodePage_ != 0) {
        SetConsoleOutputCP(oldOutputCodePage_);
    }
}

std::vector<std::string> ConsoleText::arguments(int argc, char** argv) {
    int count = 0;
    // The wide command line is split by the shell's rules, so each argument arrives as typed
    // rather than through the ANSI code page of argv; argc and argv are used only when splitting
    // fails.
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(utf8Text(wide[i]));
    }
    // The array is one block from CommandLineToArgvW, freed with LocalFree.
    LocalFree(wide);
    return arguments;
}

bool standardErrorIsTerminal() {
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle; a file or a pipe makes it fail.
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

Result<std::string> convertText(std::string_view input, TextEncoding from, TextEncoding to) {
    if (input.empty()) {
        // Empty in, empty out, since the Windows calls refuse a length of 0.
        return std::string();
    }
    // Large input is refused, keeping every length within the int the Windows calls take.
    if (input.size() > INT_MAX / 2) {
        return Error{std::string("text cannot be written as ") + encodingName(to)};
    }
    std::wstring wide;
    // Where the system lacks code page 54936, GB18030 is read through code page 936 and the
    // four-byte decoder.
    const bool read = from == TextEncoding::Gb18030 && IsValidCodePage(codePage(from)) == 0
                          ? appendGb18030AsGbk(input, wide)
                          : appendWide(codePage(from), input, wide);
    if (!read) {
        return Error{std::string("text cannot be written as ") + encodingName(to)};
    }
    const int length = static_cast<int>(wide.size());
    const UINT toPage = codePage(to);
    // UTF-8 has every character; a code page that lacks one would write a stand-in.
    BOOL usedDefault = FALSE;
    // For UTF-8, WC_ERR_INVALID_CHARS fails on an unpaired surrogate, and the used-default pointer
    // must be null. For a code page, WC_NO_BEST_FIT_CHARS stops a look-alike from being written,
    // and usedDefault reports a character replaced by the default.
    const DWORD flags = toPage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL* checkDefault = toPage == CP_UTF8 ? nullptr : &usedDefault;
    const int outLength =
        WideCharToMultiByte(toPage, flags, wide.data(), length, nullptr, 0, nullptr, checkDefault);
    // Either sign of a character that `to` cannot hold fails the whole conversion.
    if (outLength == 0 || usedDefault) {
        return Error{std::string("text cannot be written as ") + encodingName(to)};
    }
    std::string output(static_cast<std::size_t>(outLength), '\0');
    // The second call writes into a string of the measured length.
    WideCharToMultiByte(toPage, flags, wide.data(), length, output.data(), outLength, nullptr,
                        checkDefault);
    return output;
}

}  // namespace strikeout
