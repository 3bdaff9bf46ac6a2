// Built without _FORTIFY_SOURCE and _FILE_OFFSET_BITS (see CMakeLists.txt), so that the C
// library's headers declare these functions under their own names, as plain functions.

#include "tests/support/full_disk.h"

#include <atomic>
#include <cstdarg>
#include <mutex>
#include <set>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace strikeout::testing {
namespace {

// Everything here is read and changed only under the mutex. gArmed lives outside it so that
// unarmed calls pass without locking.
struct State {
    std::mutex mutex;
    std::string folder;
    long long failFrom = 0;
    int error = 0;
    long long points = 0;
    std::set<int> descriptors;  // of files (and the folder) under `folder`
    std::set<FILE*> streams;
};

std::atomic<bool> gArmed{false};

State& state() {
    // Heap-allocated and leaked on purpose, so interposed calls made during static destruction
    // still find a live object.
    static State* s = new State;  // never destroyed: calls may come during exit
    return *s;
}

// The folder matches only itself or a path continuing with '/'. With folder "/tmp/a", "/tmp/a/x"
// is under it but "/tmp/ab" is not. A relative path never matches an absolute folder.
bool under(const State& s, const char* path) {
    if (path == nullptr) {
        return false;
    }
    const std::string text(path);
    return text == s.folder ||
           (text.size() > s.folder.size() && text.compare(0, s.folder.size(), s.folder) == 0 &&
            text[s.folder.size()] == '/');
}

// Counts a point; true when it is to fail (errno is then set).
bool strike(State& s) {
    ++s.points;
    // A failFrom of 0 only counts. Otherwise, with failFrom 2, the first point passes and the
    // second and every later one fail.
    if (s.failFrom > 0 && s.points >= s.failFrom) {
        errno = s.error;
        return true;
    }
    return false;
}

template <class F>
F next(const char* name) {
    // RTLD_NEXT finds the next definition after this object, usually the C library's, so calls
    // pass through without recursing into these wrappers.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool writes(int flags) {
    // Any flag that can create or change a file makes the open a point.
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0;
}

// What to do with the open of `path` with `flags`: pass it on, pass it on and follow what it
// opened, or fail it.
enum class Opening { Pass, Keep, Fail };
Opening opening(const char* path, int flags) {
    // A write open under the folder is a point and, if it passes, is followed. A read-only open of
    // the folder with O_DIRECTORY is followed without being counted, so its later fsync and close
    // become points. Any other read passes untouched.
    if (!gArmed) {
        return Opening::Pass;
    }
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!under(s, path)) {
        return Opening::Pass;
    }
    if (writes(flags)) {
        return strike(s) ? Opening::Fail : Opening::Keep;
    }
    return (flags & O_DIRECTORY) != 0 ? Opening::Keep : Opening::Pass;
}

void keep(int fd) {
    // A failed open (negative fd) records nothing.
    if (fd >= 0) {
        State& s = state();
        std::lock_guard lock(s.mutex);
        s.descriptors.insert(fd);
    }
}

// Whether a call on `fd` is a point that fails; `forget` for a close.
bool strikesDescriptor(int fd, bool forget = false) {
    if (!gArmed) {
        return false;
    }
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Only descriptors recorded at open are points, so reads and files elsewhere are never
    // counted.
    const auto found = s.descriptors.find(fd);
    if (found == s.descriptors.end()) {
        return false;
    }
    // A close forgets the descriptor even when it fails, so a later file reusing the number is not
    // mistaken for this one.
    if (forget) {
        s.descriptors.erase(found);
    }
    return strike(s);
}

bool strikesStream(FILE* stream, bool forget = false) {
    if (!gArmed) {
        return false;
    }
    State& s = state();
    std::lock_guard lock(s.mutex);
    const auto found = s.streams.find(stream);
    if (found == s.streams.end()) {
        return false;
    }
    if (forget) {
        s.streams.erase(found);
        // fopen recorded the stream's descriptor as well, so closing the stream drops both.
        s.descriptors.erase(::fileno(stream));
    }
    return strike(s);
}

bool strikesRename(const char* from, const char* to) {
    if (!gArmed) {
        return false;
    }
    State& s = state();
    std::lock_guard lock(s.mutex);
    // A rename counts when either side is under the folder, so moving a file in or out is one
    // point.
    return (under(s, from) || under(s, to)) && strike(s);
}

mode_t modeOf(int flags, va_list& rest) {
    // The mode argument exists only with O_CREAT or O_TMPFILE, so it is read only then.
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(rest, int)) : 0;
}

int openAt(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
    using OpenAt = int (*)(int, const char*, int, ...);
    static const auto real = next<OpenAt>(name);
    // Only a path the folder test can judge is checked. A path relative to another directory
    // descriptor passes, and a relative path from the working directory never matches the absolute
    // folder.
    const Opening how = dirfd == AT_FDCWD || (path != nullptr && path[0] == '/')
                            ? opening(path, flags)
                            : Opening::Pass;
    if (how == Opening::Fail) {
        return -1;
    }
    // The real open runs only when no failure was chosen, and its descriptor is followed only on
    // Keep.
    const int fd = real(dirfd, path, flags, mode);
    if (how == Opening::Keep) {
        keep(fd);
    }
    return fd;
}

FILE* openStream(const char* name, const char* path, const char* mode) {
    using Open = FILE* (*)(const char*, const char*);
    static const auto real = next<Open>(name);
    // Any 'w', 'a' or '+' in the mode makes the open a write, which is then judged like O_WRONLY.
    const bool writing = std::string(mode).find_first_of("wa+") != std::string::npos;
    const Opening how = opening(path, writing ? O_WRONLY : O_RDONLY);
    if (how == Opening::Fail) {
        return nullptr;
    }
    FILE* stream = real(path, mode);
    if (how == Opening::Keep && stream != nullptr) {
        State& s = state();
        std::lock_guard lock(s.mutex);
        s.streams.insert(stream);
        // Both the stream and its descriptor are recorded, so fwrite on the stream and write or
        // fsync on its descriptor are points.
        s.descriptors.insert(::fileno(stream));
    }
    return stream;
}

}  // namespace

void FullDisk::arm(const std::string& folder, long long k, int error) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Starting afresh: descriptors and streams opened before arm() are not followed.
    s.folder = folder;
    s.failFrom = k;
    s.error = error;
    s.points = 0;
    s.descriptors.clear();
    s.streams.clear();
    gArmed = true;
}

void FullDisk::disarm() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // The flag drops under the lock, so no call can count while the records are being cleared.
    gArmed = false;
    s.failFrom = 0;
    s.descriptors.clear();
    s.streams.clear();
}

long long FullDisk::points() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.points;
}

}  // namespace strikeout::testing

using namespace strikeout::testing;

extern "C" {

int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    // Each open form is routed into openAt with the current directory, so the folder test and the
    // following of descriptors work the same for all of them.
    return openAt("openat", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    return openAt("openat64", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    return openAt("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    return openAt("openat64", dirfd, path, flags, mode);
}

int creat(const char* path, mode_t mode) {
    // Uses the flags creat is defined to mean, so it always counts as a write open.
    return openAt("openat", AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

FILE* fopen(const char* path, const char* mode) {
    return openStream("fopen", path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    return openStream("fopen64", path, mode);
}

ssize_t write(int fd, const void* bytes, size_t size) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    // A failing write returns -1 with the errno set by strike(), and nothing reaches the file.
    return strikesDescriptor(fd) ? -1 : real(fd, bytes, size);
}

ssize_t pwrite(int fd, const void* bytes, size_t size, off_t at) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return strikesDescriptor(fd) ? -1 : real(fd, bytes, size, at);
}

ssize_t pwrite64(int fd, const void* bytes, size_t size, off64_t at) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return strikesDescriptor(fd) ? -1 : real(fd, bytes, size, at);
}

size_t fwrite(const void* bytes, size_t size, size_t count, FILE* stream) {
    static const auto real = next<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
    // A failing fwrite reports that none of the items were written.
    return strikesStream(stream) ? 0 : real(bytes, size, count, stream);
}

int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    return strikesDescriptor(fd) ? -1 : real(fd);
}

int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    return strikesDescriptor(fd) ? -1 : real(fd);
}

// A close that fails has still released the descriptor, as the system's does.
int close(int fd) {
    static const auto real = next<int (*)(int)>("close");
    // The failure is decided before the real close, and errno is saved and restored because the
    // real close may overwrite it.
    const bool fail = strikesDescriptor(fd, true);
    const int error = errno;
    const int closed = real(fd);
    if (fail) {
        errno = error;
        return -1;
    }
    return closed;
}

int fclose(FILE* stream) {
    static const auto real = next<int (*)(FILE*)>("fclose");
    // Same order as close(): the stream is always really closed, and only the result reports the
    // failure.
    const bool fail = strikesStream(stream, true);
    const int error = errno;
    const int closed = real(stream);
    if (fail) {
        errno = error;
        return EOF;
    }
    return closed;
}

int rename(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    return strikesRename(from, to) ? -1 : real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    // Paths are compared as given, so relative ones beside directory descriptors never count.
    return strikesRename(from, to) ? -1 : real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    static const auto real =
        next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return strikesRename(from, to) ? -1 : real(fromDir, from, toDir, to, flags);
}

}  // extern "C"
