#pragma once
// A full disk (or another failing file system) under one folder, for the tests of the program's
// file writes, in the manner of the fault VFS for the database. Linking this object into a test
// program puts its own open, write, fsync, close and rename (and the stdio ones) in front of the C
// library's for the whole process; they pass every call through unless armed. Armed with a folder,
// they count the write points on files under it — each open for writing (or of the folder
// itself), each write, sync and close of such a file, each rename into or out of the folder — and
// make the k-th point and every later one fail with the error given (a full disk stays full).
// Reads and files elsewhere are never touched. Armed from any thread; the calls it counts may come
// from any thread.

#include <cerrno>
#include <string>

namespace strikeout::testing {

class FullDisk {
public:
    // Counts from zero under `folder` (an absolute path); from the k-th point on, each fails with
    // `error` (0: none fails, the points are only counted).
    static void arm(const std::string& folder, long long k, int error = ENOSPC);
    // Counts nothing and fails nothing.
    static void disarm();
    // The points counted since the last arm().
    static long long points();
};

// Disarms at the end of a scope.
struct FullDiskGuard {
    ~FullDiskGuard() { FullDisk::disarm(); }
};

}  // namespace strikeout::testing
