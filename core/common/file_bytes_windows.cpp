// Whole files on Windows; the POSIX counterpart is file_bytes_posix.cpp. Paths are UTF-8 and
// reach the system as UTF-16.

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <utility>

#include <windows.h>

#include "core/common/file_bytes.h"
#include "core/common/file_failure.h"
#include "core/common/os_files.h"
#include "core/common/os_process.h"
#include "core/common/utf8_path.h"

namespace strikeout {
namespace {

// Closes a handle at the end of a scope unless taken back.
struct Handle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    HANDLE release() { return std::exchange(handle, INVALID_HANDLE_VALUE); }
};

int lastFailure() {
    return errnoOfSystemFailure(static_cast<int>(GetLastError()));
}

std::string tooLarge(const InputFileKind& kind) {
    return std::string("文件太大（") + kind.name + "至多 " + std::to_string(kind.maxBytes >> 20) +
           " MB）";
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Writes all of `bytes`; the errno value of the first failed write, or 0.
int writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        DWORD wrote = 0;
        if (!WriteFile(file, bytes.data(), chunk, &wrote, nullptr)) {
            return lastFailure();
        }
        bytes.remove_prefix(wrote);
    }
    return 0;
}

// A new file beside `target` that no other file has: "名单.txt.partial-1234-0-5".
HANDLE createBeside(const std::filesystem::path& target, std::filesystem::path& created) {
    static std::atomic<unsigned> serial{0};
    std::wstring name = target.filename().wstring().substr(0, 200);
    const auto stamp = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0xffffff);
    for (int attempt = 0;; ++attempt) {
        created = target.parent_path() /
                  (name + L".partial-" + std::to_wstring(currentProcessId()) + L"-" +
                   std::to_wstring(serial++) + L"-" + std::to_wstring(stamp));
        const HANDLE file = CreateFileW(created.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS || attempt == 100) {
            return file;
        }
    }
}

// The file a link names (the path itself when it is no link).
std::filesystem::path finalPath(const std::filesystem::path& path) {
    Handle file{CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE) {
        return path;
    }
    wchar_t name[32768];
    const DWORD got = GetFinalPathNameByHandleW(file.handle, name, 32768, FILE_NAME_NORMALIZED);
    return got == 0 || got >= 32768 ? path : std::filesystem::path(std::wstring(name, got));
}

// The rename reaches the disk before the call returns. Windows replaces no file while a handle
// is open on it, and a reader holds one only for the moment of its read: the rename is tried
// again for up to a second before the file counts as held by another program, which is not
// replaced.
bool replaceWithPartial(const std::filesystem::path& partial, const std::filesystem::path& target) {
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(partial.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        const DWORD why = GetLastError();
        if ((why != ERROR_ACCESS_DENIED && why != ERROR_SHARING_VIOLATION) || attempt == 100) {
            SetLastError(why);
            return false;
        }
        Sleep(10);
    }
}

}  // namespace

Result<std::string> readFileBytes(const std::string& path, const InputFileKind& kind) {
    const auto refuse = [&](const std::string& reason) {
        return Error{fileReadFailure(path, reason)};
    };
    // Opened whatever it is (a folder too), and then asked what it is.
    Handle file{CreateFileW(pathFromUtf8(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE) {
        return refuse(systemReason(lastFailure()));
    }
    // A device (NUL, CON, a serial port) or a pipe is no file to read whole.
    BY_HANDLE_FILE_INFORMATION facts{};
    if (GetFileType(file.handle) != FILE_TYPE_DISK ||
        (GetFileInformationByHandle(file.handle, &facts) &&
         (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) {
        return refuse(kNotARegularFile);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.handle, &size)) {
        return refuse(systemReason(lastFailure()));
    }
    if (static_cast<std::uint64_t>(size.QuadPart) > kind.maxBytes) {
        return refuse(tooLarge(kind));
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.handle, buffer, sizeof buffer, &got, nullptr)) {
            return refuse(systemReason(lastFailure()));
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, got);
        // The file may grow while it is read.
        if (bytes.size() > kind.maxBytes) {
            return refuse(tooLarge(kind));
        }
    }
    return bytes;
}

Status writeFileBytes(const std::string& path, std::string_view bytes) {
    const auto refuse = [&](const std::string& reason) {
        return Error{fileWriteFailure(path, reason)};
    };
    if (path.empty()) {
        return refuse(systemReason(ENOENT));
    }
    std::filesystem::path target = pathFromUtf8(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    if (replacing) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return refuse(kNotARegularFile);
        }
        // A file its owner made read-only stays as it is, as it would when written in place.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            return refuse(systemReason(EACCES));
        }
        // A link stays a link: the file it names is replaced.
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            target = finalPath(target);
        }
        // Open for writing as a writer in place would: a device, a file this user may not
        // write, or one another program holds shut against writers is refused before anything
        // is made.
        Handle old{CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr)};
        if (old.handle == INVALID_HANDLE_VALUE) {
            return refuse(systemReason(lastFailure()));
        }
        if (GetFileType(old.handle) != FILE_TYPE_DISK) {
            return refuse(kNotARegularFile);
        }
    } else if (const DWORD why = GetLastError();
               why != ERROR_FILE_NOT_FOUND && why != ERROR_PATH_NOT_FOUND) {
        return refuse(systemReason(errnoOfSystemFailure(static_cast<int>(why))));
    }

    std::filesystem::path partial;
    Handle file{createBeside(target, partial)};
    if (file.handle == INVALID_HANDLE_VALUE) {
        return refuse(systemReason(lastFailure()));
    }
    int error = writeAll(file.handle, bytes);
    // A full disk may show only at the flush or the close.
    if (error == 0 && !FlushFileBuffers(file.handle)) {
        error = lastFailure();
    }
    if (!CloseHandle(file.release()) && error == 0) {
        error = lastFailure();
    }
    if (error == 0 && !replaceWithPartial(partial, target)) {
        error = lastFailure();
    }
    if (error != 0) {
        DeleteFileW(partial.c_str());
        return refuse(systemReason(error));
    }
    return success();
}

}  // namespace strikeout
