/*
 * SQLite's file calls pass through a shim that can refuse them. The constructor registers a copy
 * of the default VFS with only xOpen replaced, and Open gives each file the kMethods table, whose
 * functions forward to the real file behind ours. Read and Write first look at process-wide flags,
 * which therefore act on files already open as well as new ones. Truncation, syncing, locking and
 * shared memory are forwarded even while faults are on.
 */
#include "support/SqliteFaults.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {
// These are atomic because a connection may do its I/O on another thread than the test that sets
// them.
std::atomic<bool> failReads{false};
std::atomic<bool> failWrites{false};
std::atomic<int> failedCalls{0};

sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;

// Our file, with the real one right behind it in the same allocation.
struct ShimFile {
    // This must stay the first member: SQLite holds a sqlite3_file pointer, and the casts below
    // turn it back into a ShimFile.
    sqlite3_file base;
    sqlite3_file* real;
    bool faulty;   // a database, WAL or journal file: the ones whose reads and writes can fail
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file)->real; }
bool Faulty(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file)->faulty; }

int Close(sqlite3_file* f) {
    int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    if (failReads && Faulty(f)) {
        ++failedCalls;
        return SQLITE_IOERR_READ;
    }
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (failWrites && Faulty(f)) {
        ++failedCalls;
        return SQLITE_FULL;
    }
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) {
    // Memory-mapped reads would go around xRead.
    if (op == SQLITE_FCNTL_MMAP_SIZE) return SQLITE_NOTFOUND;
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;   // never memory-mapped: every read goes through xRead
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// The order is that of sqlite3_io_methods. Version 3 tells SQLite that the shared memory calls,
// which WAL needs, and Fetch and Unfetch are present.
const sqlite3_io_methods kMethods = {
    3,        Close,       Read,     Write,      Truncate,  Sync,       FileSize,   Lock,  Unlock,
    CheckReservedLock,     FileControl,          SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier,
    ShmUnmap, Fetch,       Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<ShimFile*>(file);
    // SQLite allocates szOsFile bytes per file, so the space just past our struct belongs to the
    // real file.
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    // Temporary files and other kinds carry none of these flags, so their reads and writes go
    // through even during a fault.
    ours->faulty = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    int rc = real->xOpen(real, name, ours->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so ours is set
    // exactly when the real one is.
    ours->base.pMethods = ours->real->pMethods ? &kMethods : nullptr;
    return rc;
}
}  // namespace

SqliteFaults::SqliteFaults() {
    // A static initialiser runs once, so later objects reuse the shim. A second run would find the
    // shim as the default and make it forward to itself.
    static bool installed = [] {
        sqlite3_initialize();
        real = sqlite3_vfs_find(nullptr);
        shim = *real;
        shim.zName = "tilestack-faults";
        // Room for both structs is asked for here; Open relies on it.
        shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + real->szOsFile;
        shim.pNext = nullptr;
        shim.xOpen = Open;
        return sqlite3_vfs_register(&shim, 1) == SQLITE_OK;
    }();
    if (!installed) std::abort();
}

// The shim stays registered and failedCalls keeps its count, so a later test should compare the
// count before and after.
SqliteFaults::~SqliteFaults() {
    failReads = false;
    failWrites = false;
}

void SqliteFaults::FailReads(bool on) { failReads = on; }
void SqliteFaults::FailWrites(bool on) { failWrites = on; }
int SqliteFaults::FailedCalls() { return failedCalls; }
