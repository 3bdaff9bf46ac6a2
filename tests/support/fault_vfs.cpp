/*
 * Wraps SQLite's default VFS so that tests can make the k-th write point, and every later one,
 * fail. install() registers a VFS whose opens put a FaultFile header in front of the real file in
 * one block and point the handle at gMethods. Most methods pass straight to the real file, while
 * xWrite, xTruncate, xSync, xLock and the writer slots of xShmLock first ask injected(). The
 * atomics gFailAt, gFault, gPoints and gFired hold all the fault state; arm() and disarm() reset
 * them, and points() and fired() read them, from any thread. Files opened before install() do not
 * go through the wrapper.
 */
#include "tests/support/fault_vfs.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include <sqlite3.h>

namespace strikeout::testing {
namespace {

// The kinds of call that count as points; strikes() decides which of them the current fault
// reaches.
enum class Point { Write, Sync, Truncate, Lock };

// Points counted since the last arm() or disarm(); only points the current fault can strike are
// added.
std::atomic<long long> gPoints{0};
std::atomic<long long> gFailAt{0};  // 0: never
// disarm() sets Full, so plain counting follows the full-disk rule of writes, syncs and truncates.
std::atomic<Fault> gFault{Fault::Full};
// Set by the first failing point and kept until the next arm() or disarm().
std::atomic<bool> gFired{false};

// The VFS that was the default at install(); every call that is not failed is passed to it.
sqlite3_vfs* gReal = nullptr;
// Both are filled once in install(), and gMethods is shared by every file this VFS opens.
sqlite3_vfs gVfs;
sqlite3_io_methods gMethods;

// Whether `fault` can strike `point`: a full disk fails writes, syncs and truncates; an I/O error
// any point; a busy lock only lock requests.
bool strikes(Fault fault, Point point) {
    switch (fault) {
        case Fault::Full:
            return point != Point::Lock;
        case Fault::Busy:
            return point == Point::Lock;
        case Fault::IoError:
            return true;
    }
    // Reached only by a value outside the enum, which then counts as striking every point.
    return true;
}

// The code a point fails with, or SQLITE_OK.
int injected(Point point) {
    const Fault fault = gFault.load();
    if (!strikes(fault, point)) {
        return SQLITE_OK;
    }
    // The count goes up before the comparison. With gFailAt at 3, the first two counted points
    // pass, and the third (n equal to 3) and every later one fail.
    const long long n = ++gPoints;
    const long long failAt = gFailAt.load();
    if (failAt == 0 || n < failAt) {
        return SQLITE_OK;
    }
    gFired = true;
    // Full and Busy each have one code. An I/O error gets the extended code of its point, so a
    // failing sync returns SQLITE_IOERR_FSYNC.
    switch (fault) {
        case Fault::Full:
            return SQLITE_FULL;
        case Fault::Busy:
            return SQLITE_BUSY;
        case Fault::IoError:
            break;
    }
    switch (point) {
        case Point::Write:
            return SQLITE_IOERR_WRITE;
        case Point::Sync:
            return SQLITE_IOERR_FSYNC;
        case Point::Truncate:
            return SQLITE_IOERR_TRUNCATE;
        case Point::Lock:
            return SQLITE_IOERR_LOCK;
    }
    return SQLITE_IOERR;
}

// The head of every file handle. SQLite allocates szOsFile bytes, and the real VFS's file lies in
// the bytes after this struct, so base must stay first for the casts in real() and xOpen.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real;  // the wrapped file, stored right after this struct
};

// Every I/O method reaches the wrapped file through this cast.
sqlite3_file* real(sqlite3_file* file) {
    return reinterpret_cast<FaultFile*>(file)->real;
}

int xClose(sqlite3_file* file) {
    return real(file)->pMethods->xClose(real(file));
}
int xRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}
int xWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // A failing write returns before the real file is called, so none of its bytes land.
    if (int rc = injected(Point::Write); rc != SQLITE_OK) {
        return rc;
    }
    return real(file)->pMethods->xWrite(real(file), buffer, amount, offset);
}
int xTruncate(sqlite3_file* file, sqlite3_int64 size) {
    if (int rc = injected(Point::Truncate); rc != SQLITE_OK) {
        return rc;
    }
    return real(file)->pMethods->xTruncate(real(file), size);
}
int xSync(sqlite3_file* file, int flags) {
    // A counted point that reaches no disk: these tests are about what a failure leaves behind,
    // not about durability, and real syncs would make each run slow.
    (void)file;
    (void)flags;
    return injected(Point::Sync);
}
int xFileSize(sqlite3_file* file, sqlite3_int64* size) {
    return real(file)->pMethods->xFileSize(real(file), size);
}
int xLock(sqlite3_file* file, int level) {
    // Another connection can hold off a writer, never a reader of a write-ahead database: a busy
    // lock strikes only the locks of writing.
    const bool writing = level >= SQLITE_LOCK_RESERVED;
    // Under Busy, shared locks pass uncounted. Under Full, injected() passes every lock, and under
    // IoError every lock level is counted.
    if (gFault.load() == Fault::Busy && !writing) {
        return real(file)->pMethods->xLock(real(file), level);
    }
    if (int rc = injected(Point::Lock); rc != SQLITE_OK) {
        return rc;
    }
    return real(file)->pMethods->xLock(real(file), level);
}
int xUnlock(sqlite3_file* file, int level) {
    return real(file)->pMethods->xUnlock(real(file), level);
}
int xCheckReservedLock(sqlite3_file* file, int* out) {
    return real(file)->pMethods->xCheckReservedLock(real(file), out);
}
int xFileControl(sqlite3_file* file, int op, void* arg) {
    return real(file)->pMethods->xFileControl(real(file), op, arg);
}
int xSectorSize(sqlite3_file* file) {
    return real(file)->pMethods->xSectorSize(real(file));
}
int xDeviceCharacteristics(sqlite3_file* file) {
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}
int xShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    return real(file)->pMethods->xShmMap(real(file), page, size, extend, out);
}
int xShmLock(sqlite3_file* file, int offset, int n, int flags) {
    // The write lock of a write-ahead database is an exclusive lock on its shared index: the writer
    // (slot 0) and the checkpoint lock (slot 1); the reader slots are not counted.
    if ((flags & SQLITE_SHM_LOCK) != 0 && (flags & SQLITE_SHM_EXCLUSIVE) != 0 && offset <= 1) {
        // Busy is returned as it is. The I/O error code injected() chose for a lock point is
        // replaced by SQLITE_IOERR_SHMLOCK.
        if (int rc = injected(Point::Lock); rc != SQLITE_OK) {
            return rc == SQLITE_BUSY ? rc : SQLITE_IOERR_SHMLOCK;
        }
    }
    return real(file)->pMethods->xShmLock(real(file), offset, n, flags);
}
void xShmBarrier(sqlite3_file* file) {
    real(file)->pMethods->xShmBarrier(real(file));
}
int xShmUnmap(sqlite3_file* file, int deleteFlag) {
    return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}
int xFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return real(file)->pMethods->xFetch(real(file), offset, amount, out);
}
int xUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* p) {
    return real(file)->pMethods->xUnfetch(real(file), offset, p);
}

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapper = reinterpret_cast<FaultFile*>(file);
    // The real file starts right after the header, and the szOsFile set in install() reserved room
    // for both.
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    // The real file is zeroed first, so a real open that never sets pMethods leaves it null.
    std::memset(wrapper->real, 0, static_cast<std::size_t>(gReal->szOsFile));
    const int rc = gReal->xOpen(gReal, name, wrapper->real, flags, outFlags);
    // Mirrors the real open. SQLite calls xClose only on a file whose pMethods is set, so the
    // wrapper must have no methods when the real file has none.
    wrapper->base.pMethods = wrapper->real->pMethods != nullptr ? &gMethods : nullptr;
    return rc;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return gReal->xDelete(gReal, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gReal->xAccess(gReal, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return gReal->xFullPathname(gReal, name, size, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) {
    return gReal->xDlOpen(gReal, name);
}
void xDlError(sqlite3_vfs*, int size, char* out) {
    gReal->xDlError(gReal, size, out);
}
void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return gReal->xDlSym(gReal, handle, symbol);
}
void xDlClose(sqlite3_vfs*, void* handle) {
    gReal->xDlClose(gReal, handle);
}
int xRandomness(sqlite3_vfs*, int size, char* out) {
    return gReal->xRandomness(gReal, size, out);
}
int xSleep(sqlite3_vfs*, int microseconds) {
    // While a fault is armed, waiting for a lock to clear is pointless: it never clears.
    if (gFailAt.load() != 0) {
        // Reports the whole time as slept without sleeping, so busy handlers run through their
        // retries at once.
        return microseconds;
    }
    return gReal->xSleep(gReal, microseconds);
}
int xCurrentTime(sqlite3_vfs*, double* out) {
    return gReal->xCurrentTime(gReal, out);
}
int xGetLastError(sqlite3_vfs*, int size, char* out) {
    return gReal->xGetLastError(gReal, size, out);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return gReal->xCurrentTimeInt64(gReal, out);
}

}  // namespace

void FaultVfs::install() {
    static std::once_flag once;
    // Runs once per process, so tests may call install() as often as they like.
    std::call_once(once, [] {
        sqlite3_initialize();
        // nullptr asks for the current default, which this VFS then replaces.
        gReal = sqlite3_vfs_find(nullptr);
        gVfs = sqlite3_vfs{};
        // Version 2 reaches up to xCurrentTimeInt64; the system-call hooks of later versions are
        // left unset.
        gVfs.iVersion = 2;
        // Room for the header and the real file in one block, laid out as xOpen expects.
        gVfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + gReal->szOsFile;
        gVfs.mxPathname = gReal->mxPathname;
        gVfs.zName = "strikeout-fault";
        gVfs.xOpen = xOpen;
        gVfs.xDelete = xDelete;
        gVfs.xAccess = xAccess;
        gVfs.xFullPathname = xFullPathname;
        gVfs.xDlOpen = xDlOpen;
        gVfs.xDlError = xDlError;
        gVfs.xDlSym = xDlSym;
        gVfs.xDlClose = xDlClose;
        gVfs.xRandomness = xRandomness;
        gVfs.xSleep = xSleep;
        gVfs.xCurrentTime = xCurrentTime;
        gVfs.xGetLastError = xGetLastError;
        gVfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        gMethods = sqlite3_io_methods{};
        // Version 3 includes the shared-memory methods a write-ahead database needs and the fetch
        // methods for memory mapping.
        gMethods.iVersion = 3;
        gMethods.xClose = xClose;
        gMethods.xRead = xRead;
        gMethods.xWrite = xWrite;
        gMethods.xTruncate = xTruncate;
        gMethods.xSync = xSync;
        gMethods.xFileSize = xFileSize;
        gMethods.xLock = xLock;
        gMethods.xUnlock = xUnlock;
        gMethods.xCheckReservedLock = xCheckReservedLock;
        gMethods.xFileControl = xFileControl;
        gMethods.xSectorSize = xSectorSize;
        gMethods.xDeviceCharacteristics = xDeviceCharacteristics;
        gMethods.xShmMap = xShmMap;
        gMethods.xShmLock = xShmLock;
        gMethods.xShmBarrier = xShmBarrier;
        gMethods.xShmUnmap = xShmUnmap;
        gMethods.xFetch = xFetch;
        gMethods.xUnfetch = xUnfetch;
        // The 1 makes this the default VFS for every later open that names none.
        sqlite3_vfs_register(&gVfs, 1);
    });
}

void FaultVfs::arm(long long k, Fault fault) {
    // The fail count is cleared first and set last. While the other fields reset, a point counted
    // on another thread then finds nothing armed.
    gFailAt = 0;
    gFault = fault;
    gPoints = 0;
    gFired = false;
    gFailAt = k;
}

// Works like arm() with no count. Points are still counted under the full-disk rule, so points()
// after a clean run gives that run's number of writes, syncs and truncates.
void FaultVfs::disarm() {
    gFailAt = 0;
    gFault = Fault::Full;
    gPoints = 0;
    gFired = false;
}

long long FaultVfs::points() {
    return gPoints.load();
}

bool FaultVfs::fired() {
    return gFired.load();
}

}  // namespace strikeout::testing
