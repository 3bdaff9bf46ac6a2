#pragma once
// A test VFS in the manner of SQLite's own fault tests: it wraps the default VFS, becomes the
// default itself, and counts the write points of every connection — each write, sync, truncate
// and lock request. Armed with k, it makes the k-th point and every later one fail (a full disk
// stays full). A full disk strikes writes, syncs and truncates (SQLITE_FULL); an I/O error any
// point (SQLITE_IOERR_*); a busy lock only the lock requests of a writer (SQLITE_BUSY). Only the
// points the fault can strike are counted. Syncs are counted but not passed on.

namespace strikeout::testing {

enum class Fault { Full, IoError, Busy };

class FaultVfs {
public:
    // Registers the VFS as the default (once per process); later opens go through it.
    static void install();
    // Counts from zero again; from the k-th counted point on, every one fails with `fault`.
    static void arm(long long k, Fault fault);
    // Counts from zero again and fails nothing (counting as for a full disk).
    static void disarm();
    // The points counted since the last arm() or disarm().
    static long long points();
    // Whether an armed fault has been injected.
    static bool fired();
};

// Disarms the VFS at the end of a scope.
struct FaultVfsGuard {
    ~FaultVfsGuard() { FaultVfs::disarm(); }
};

}  // namespace strikeout::testing
