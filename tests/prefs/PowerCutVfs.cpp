/*
 * Simulates a power cut underneath SQLite by standing between it and the default VFS. Writes reach
 * the real files at once, so reads see them, but they also queue as pending in a per-path shadow
 * until a sync moves them into its synced image. Deletes and the writes, truncates and syncs of
 * tracked files pass through Step, which counts down to an armed cut, where CutNow picks the
 * pending operations that survive. Rebuild then puts that outcome on disk, so connections must be
 * closed before it, and Reset clears the state for the next run.
 */
#include "PowerCutVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace PrefsTest {
namespace {

namespace fs = std::filesystem;

// SQLite passes this VFS to each method, but the default VFS must receive its own pointer, which
// Instance stored in pAppData.
sqlite3_vfs* Real(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

// SQLite allocates this block and knows it only as a sqlite3_file, so base must stay the first
// member for the casts to hold.
struct ShimFile {
    sqlite3_file base;
    PowerCutVfs::Shadow* shadow;  // nullptr: not tracked (temporary files)
    sqlite3_file* real;           // the default VFS's file, allocated right after this struct
};

sqlite3_file* RealFile(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}
PowerCutVfs& Vfs() {
    return PowerCutVfs::Instance();
}

// A file that cannot be opened yields an empty image.
std::vector<uint8_t> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replays one operation on an image in memory. A write beyond the end fills the gap with zeros: 24
// bytes at offset 4096 on a 100-byte image give 4120 bytes, with 100 to 4095 zero. Such gaps arise
// when an earlier write is lost and a later one survives.
void Apply(std::vector<uint8_t>& image, const PowerCutVfs::Op& op) {
    if (op.truncate) {
        image.resize(static_cast<size_t>(op.offset));
        return;
    }
    size_t end = static_cast<size_t>(op.offset) + op.data.size();
    if (image.size() < end) image.resize(end, 0);
    std::memcpy(image.data() + op.offset, op.data.data(), op.data.size());
}

// The shadow is left alone: closing is not a sync, so pending operations stay at risk in a cut
// that comes later.
int Close(sqlite3_file* f) {
    sqlite3_file* real = RealFile(f);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}

int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return RealFile(f)->pMethods->xRead(RealFile(f), buf, n, off);
}

int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    // Counts attempts, so writes refused below are included.
    ++Vfs().writes;
    if (Vfs().CurrentMedium() != PowerCutVfs::Medium::Writable) return SQLITE_READONLY;
    if (Vfs().DiskFull()) return SQLITE_FULL;
    // Step comes before the real write, so the write that triggers the cut reaches neither the
    // real file nor the pending queue. Untracked files do not advance the countdown.
    if (shim->shadow && !Vfs().Step()) return SQLITE_IOERR_WRITE;
    int rc = shim->real->pMethods->xWrite(shim->real, buf, n, off);
    if (rc == SQLITE_OK && shim->shadow) {
        const auto* bytes = static_cast<const uint8_t*>(buf);
        // The bytes are copied because SQLite may reuse its buffer once this call returns.
        shim->shadow->pending.push_back({false, off, std::vector<uint8_t>(bytes, bytes + n)});
    }
    return rc;
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    if (Vfs().CurrentMedium() != PowerCutVfs::Medium::Writable) return SQLITE_READONLY;
    if (Vfs().DiskFull()) return SQLITE_FULL;
    if (shim->shadow && !Vfs().Step()) return SQLITE_IOERR_TRUNCATE;
    int rc = shim->real->pMethods->xTruncate(shim->real, size);
    if (rc == SQLITE_OK && shim->shadow) shim->shadow->pending.push_back({true, size, {}});
    return rc;
}

// Makes the pending operations durable by replaying them in order onto the synced image; the real
// xSync is not called, since durability is modelled in the shadow alone. When the cut falls on
// this step, the queue is still full and CutNow decides what is left of it.
int Sync(sqlite3_file* f, int) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    ++Vfs().syncs;
    if (!shim->shadow) return SQLITE_OK;
    if (!Vfs().Step()) return SQLITE_IOERR_FSYNC;
    for (const auto& op : shim->shadow->pending) Apply(shim->shadow->synced, op);
    shim->shadow->pending.clear();
    return SQLITE_OK;
}

int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return RealFile(f)->pMethods->xFileSize(RealFile(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return RealFile(f)->pMethods->xLock(RealFile(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return RealFile(f)->pMethods->xUnlock(RealFile(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return RealFile(f)->pMethods->xCheckReservedLock(RealFile(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return RealFile(f)->pMethods->xFileControl(RealFile(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return RealFile(f)->pMethods->xSectorSize(RealFile(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return RealFile(f)->pMethods->xDeviceCharacteristics(RealFile(f));
}
// Shared memory goes straight to the default VFS and has no shadow, which is why Rebuild treats
// the -shm file separately.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return RealFile(f)->pMethods->xShmMap(RealFile(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return RealFile(f)->pMethods->xShmLock(RealFile(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    RealFile(f)->pMethods->xShmBarrier(RealFile(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return RealFile(f)->pMethods->xShmUnmap(RealFile(f), deleteFlag);
}

// No memory-mapped I/O: every page goes through xRead/xWrite, where the shim can see it.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until the
    // real open has succeeded.
    shim->base.pMethods = nullptr;
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->shadow = nullptr;
    using Medium = PowerCutVfs::Medium;
    // Without a writable medium, a read-write open fails if the medium refuses or the file is
    // missing; otherwise it is downgraded to read-only and the caller learns that through
    // outFlags.
    if (Vfs().CurrentMedium() != Medium::Writable && name && (flags & SQLITE_OPEN_READWRITE)) {
        int exists = 0;
        Real(vfs)->xAccess(Real(vfs), name, SQLITE_ACCESS_EXISTS, &exists);
        if (Vfs().CurrentMedium() == Medium::Refuses || !exists) return SQLITE_CANTOPEN;
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        if (outFlags) *outFlags = flags;
    }
    const bool tracked = name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL));
    if (tracked) {
        if (Vfs().IsCut()) return SQLITE_CANTOPEN;
        PowerCutVfs::Shadow& shadow = Vfs().Track(name);
        if (!shadow.exists && (flags & SQLITE_OPEN_CREATE)) shadow.exists = true;  // creation is durable
        shim->shadow = &shadow;
        // One entry per database however often it is opened, so that Rebuild handles each -shm
        // file once.
        if ((flags & SQLITE_OPEN_MAIN_DB) &&
            std::find(Vfs().mainDbs.begin(), Vfs().mainDbs.end(), name) == Vfs().mainDbs.end()) {
            Vfs().mainDbs.push_back(name);
        }
    }
    int rc = Real(vfs)->xOpen(Real(vfs), name, shim->real, flags, outFlags);
    if (rc == SQLITE_OK && shim->real->pMethods) {
        shim->base.pMethods = &kMethods;
    } else if (shim->real->pMethods) {
        // The shim has no methods here, so SQLite will not close this file; the real handle has to
        // be closed on the spot.
        shim->real->pMethods->xClose(shim->real);
    }
    return rc;
}

// A deletion counts as durable at once, whatever syncDir says. It advances the countdown for
// untracked names too, and still works on a full disk.
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    if (Vfs().CurrentMedium() != PowerCutVfs::Medium::Writable) return SQLITE_IOERR_DELETE;
    if (!Vfs().Step()) return SQLITE_IOERR_DELETE;
    int rc = Real(vfs)->xDelete(Real(vfs), name, syncDir);
    Vfs().Unlink(name);
    return rc;
}

int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return Real(vfs)->xAccess(Real(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return Real(vfs)->xFullPathname(Real(vfs), name, n, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
    return Real(vfs)->xDlOpen(Real(vfs), name);
}
void DlError(sqlite3_vfs* vfs, int n, char* out) {
    Real(vfs)->xDlError(Real(vfs), n, out);
}
void (*DlSym(sqlite3_vfs* vfs, void* h, const char* sym))(void) {
    return Real(vfs)->xDlSym(Real(vfs), h, sym);
}
void DlClose(sqlite3_vfs* vfs, void* h) {
    Real(vfs)->xDlClose(Real(vfs), h);
}
int Randomness(sqlite3_vfs* vfs, int n, char* out) {
    return Real(vfs)->xRandomness(Real(vfs), n, out);
}
int Sleep(sqlite3_vfs* vfs, int us) {
    return Real(vfs)->xSleep(Real(vfs), us);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
    return Real(vfs)->xCurrentTime(Real(vfs), out);
}
int GetLastError(sqlite3_vfs* vfs, int n, char* out) {
    return Real(vfs)->xGetLastError(Real(vfs), n, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return Real(vfs)->xCurrentTimeInt64(Real(vfs), out);
}

}  // namespace

PowerCutVfs& PowerCutVfs::Instance() {
    static PowerCutVfs self;
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        sqlite3_vfs v{};
        v.iVersion = 2;
        // Room for the shim and, right behind it, the default VFS's own file object, where Open
        // places it.
        v.szOsFile = static_cast<int>(sizeof(ShimFile)) + real->szOsFile;
        v.mxPathname = real->mxPathname;
        v.zName = kName;
        v.pAppData = real;
        v.xOpen = Open;
        v.xDelete = Delete;
        v.xAccess = Access;
        v.xFullPathname = FullPathname;
        v.xDlOpen = DlOpen;
        v.xDlError = DlError;
        v.xDlSym = DlSym;
        v.xDlClose = DlClose;
        v.xRandomness = Randomness;
        v.xSleep = Sleep;
        v.xCurrentTime = CurrentTime;
        v.xGetLastError = GetLastError;
        v.xCurrentTimeInt64 = CurrentTimeInt64;
        return v;
    }();
    // The 0 keeps the default VFS in place, so a connection must ask for this one by kName. SQLite
    // keeps the pointer, hence the static vfs.
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    (void)registered;
    return self;
}

// Destroys the shadows that open files point to, so close the connections first.
void PowerCutVfs::Reset() {
    files.clear();
    mainDbs.clear();
    cut = false;
    diskFull = false;
    medium = Medium::Writable;
    countdown = 0;
    syncs = writes = 0;
}

// The n-th counted operation from now fails and triggers the cut: 1 hits the very next one, 0 arms
// nothing. The seed makes the choice of survivors repeatable for the same operations.
void PowerCutVfs::ArmCut(long n, Survival how, uint32_t seed) {
    countdown = n;
    survival = how;
    rng.seed(seed);
}

// On first sight of a path, what is on disk is taken as already synced. Later calls return the
// same shadow with its pending queue intact.
PowerCutVfs::Shadow& PowerCutVfs::Track(const std::string& path) {
    auto [it, added] = files.try_emplace(path);
    if (added) {
        std::error_code ec;
        it->second.exists = fs::exists(path, ec);
        if (it->second.exists) it->second.synced = ReadWhole(path);
    }
    return it->second;
}

// False means the caller must fail without touching the file, both on the operation that triggers
// the cut and on those after it.
bool PowerCutVfs::Step() {
    if (cut) return false;
    if (countdown > 0 && --countdown == 0) {
        CutNow();
        return false;
    }
    return true;
}

// The entry is kept, not erased, so open files keep a valid shadow and Rebuild knows to remove the
// path.
void PowerCutVfs::Unlink(const std::string& path) {
    auto it = files.find(path);
    if (it == files.end()) return;
    it->second.exists = false;
    it->second.synced.clear();
    it->second.pending.clear();
}

void PowerCutVfs::CutNow() {
    cut = true;
    std::bernoulli_distribution coin(0.5);
    for (auto& [path, shadow] : files) {
        shadow.survivorExists = shadow.exists;
        shadow.survivor = shadow.synced;
        if (!shadow.exists) continue;
        size_t keep = shadow.pending.size();
        // With 3 pending operations this keeps the first 0, 1, 2 or 3; the other modes go through
        // the whole queue and draw for each operation.
        if (survival == Survival::Prefix) keep = std::uniform_int_distribution<size_t>(0, keep)(rng);
        for (size_t i = 0; i < keep; ++i) {
            const Op& op = shadow.pending[i];
            if (survival == Survival::Prefix) {
                Apply(shadow.survivor, op);
            } else if (survival == Survival::Torn && !op.truncate && op.data.size() > 512 && coin(rng)) {
                for (size_t s = 0; s < op.data.size(); s += 512) {
                    if (!coin(rng)) continue;
                    Op part{false, op.offset + static_cast<int64_t>(s), {}};
                    part.data.assign(op.data.begin() + s,
                                     op.data.begin() + std::min(op.data.size(), s + 512));
                    Apply(shadow.survivor, part);
                }
            } else if (coin(rng)) {
                Apply(shadow.survivor, op);
            }
        }
    }
}

// Needs a cut to have happened, because only CutNow fills in the survivors written here.
void PowerCutVfs::Rebuild() {
    std::error_code ec;
    for (auto& [path, shadow] : files) {
        if (!shadow.survivorExists) {
            fs::remove(path, ec);
            continue;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(shadow.survivor.data()),
                  static_cast<std::streamsize>(shadow.survivor.size()));
    }
    // Shared memory does not survive: the -shm file is gone or holds garbage.
    std::bernoulli_distribution coin(0.5);
    for (const std::string& db : mainDbs) {
        const std::string shm = db + "-shm";
        if (!fs::exists(shm, ec)) continue;
        if (coin(rng)) {
            fs::remove(shm, ec);
        } else {
            std::ofstream out(shm, std::ios::binary | std::ios::trunc);
            for (int i = 0; i < 32768; ++i) out.put(static_cast<char>(rng()));
        }
    }
}

}  // namespace PrefsTest
