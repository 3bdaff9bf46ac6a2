// Whole files on Linux and other POSIX systems; Windows' counterpart is file_bytes_windows.cpp.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/common/file_bytes.h"
#include "core/common/file_failure.h"
#include "core/common/os_files.h"

namespace strikeout {
namespace {

// Closes a descriptor at the end of a scope unless taken back.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int release() { return std::exchange(fd, -1); }
};

std::string tooLarge(const InputFileKind& kind) {
    return std::string("文件太大（") + kind.name + "至多 " + std::to_string(kind.maxBytes >> 20) +
           " MB）";
}

// Writes all of `bytes`; the errno of the first failed write, or 0.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ::ssize_t wrote =
            ::write(fd, bytes.data(), std::min<std::size_t>(bytes.size(), 1 << 20));
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return 0;
}

// A new file beside `target` that no other file has: "名单.txt.partial-1234-0-5". A name that is
// long already is cut, so the new one stays within the longest name a folder takes.
int createBeside(const std::string& target, std::string& created) {
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path path(target);
    std::string name = path.filename().string().substr(0, 200);
    const auto stamp = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0xffffff);
    for (int attempt = 0;; ++attempt) {
        created = (path.parent_path() / (name + ".partial-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(serial++) + "-" + std::to_string(stamp)))
                      .string();
        const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST || attempt == 100) {
            return fd;
        }
    }
}

// Writes the list of names of the target's folder to the disk, so that a rename in it lasts.
void syncFolder(const std::string& target) {
    syncFolderToDisk(std::filesystem::path(target).parent_path().string());
}

}  // namespace

Result<std::string> readFileBytes(const std::string& path, const InputFileKind& kind) {
    const auto refuse = [&](const std::string& reason) {
        return Error{fileReadFailure(path, reason)};
    };
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return refuse(systemReason(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return refuse(kNotARegularFile);
    }
    // Without waiting, should a pipe have taken the file's place since.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        return refuse(systemReason(errno));
    }
    if (::fstat(file.fd, &status) != 0) {
        return refuse(systemReason(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return refuse(kNotARegularFile);
    }
    if (static_cast<std::uint64_t>(status.st_size) > kind.maxBytes) {
        return refuse(tooLarge(kind));
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ::ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return refuse(systemReason(errno));
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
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
    std::string target = path;
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing) {
        if (!S_ISREG(old.st_mode)) {
            return refuse(kNotARegularFile);
        }
        // A file its owner made read-only stays as it is, as it would when written in place.
        if (::access(path.c_str(), W_OK) != 0) {
            return refuse(systemReason(errno));
        }
        // A link stays a link: the file it names is replaced.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    } else if (errno != ENOENT) {
        return refuse(systemReason(errno));
    }

    std::string partial;
    Descriptor file{createBeside(target, partial)};
    if (file.fd < 0) {
        return refuse(systemReason(errno));
    }
    int error = 0;
    if (replacing) {
        // The owner too, where the system allows it (for the superuser, say); else the writer's.
        if (::fchown(file.fd, old.st_uid, old.st_gid) != 0) {
            errno = 0;
        }
        if (::fchmod(file.fd, old.st_mode & 07777) != 0) {
            error = errno;
        }
    }
    if (error == 0) {
        error = writeAll(file.fd, bytes);
    }
    // A full disk may show only at the flush or the close.
    if (error == 0 && ::fsync(file.fd) != 0) {
        error = errno;
    }
    if (::close(file.release()) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(partial.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(partial.c_str());
        return refuse(systemReason(error));
    }
    // Should this fail, a power cut could bring back the old name's file: whole, as the new one
    // is. The file is written either way.
    syncFolder(target);
    return success();
}

}  // namespace strikeout
