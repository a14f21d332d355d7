/*
 * Registers an SQLite file layer that passes each call on to the layer that was the default before
 * it, refusing calls that need more disk space while a switch is on. SQLite enters through the
 * open callback, which pairs each file with one of the usual layer and points it at a shared
 * method table. Write, truncate, size-hint and index-mapping calls check the switch first; the
 * rest forward directly. The switch, refusal count and usual layer are file-scope state shared by
 * all open files, and the constructor must set them up before SQLite opens anything through the
 * layer.
 */
#include "full_disk_vfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <atomic>
#include <string>

namespace engine::prefs_test {
namespace {

std::atomic<bool> g_full{false};
std::atomic<int> g_refusals{0};
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs{};
sqlite3_io_methods g_methods{};

// Our file comes first; the usual layer's file follows it in the same allocation.
struct File {
  // Must stay the first member: SQLite holds only this base pointer, and the callbacks cast it
  // back to File.
  sqlite3_file base;
  sqlite3_file* real;
  // Null for anything but a main database, such as a journal or write-ahead log.
  const char* name;  // the database file's path, which SQLite keeps for as long as the file is open
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int Refuse(int code) {
  ++g_refusals;
  return code;
}

// Compares the end of the write with the present size: in a 4096-byte file, 4096 bytes at offset 0
// fit, while the same write at 4096 ends at 8192 and grows it. If the size can't be read, the
// answer is true, so a full disk refuses.
bool Grows(sqlite3_file* f, sqlite3_int64 end) {
  sqlite3_int64 size = 0;
  if (Real(f)->pMethods->xFileSize(Real(f), &size) != SQLITE_OK) return true;
  return end > size;
}

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), p, n, at); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
  if (g_full && Grows(f, at + n)) return Refuse(SQLITE_FULL);
  return Real(f)->pMethods->xWrite(Real(f), p, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (g_full && Grows(f, size)) return Refuse(SQLITE_FULL);
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) {
  // A size hint makes the usual layer allocate the space ahead of the writes.
  if (g_full && op == SQLITE_FCNTL_SIZE_HINT && Grows(f, *static_cast<sqlite3_int64*>(arg)))
    return Refuse(SQLITE_FULL);
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// True when mapping `page` needs the index file beside the database to grow.
bool ShmGrows(sqlite3_file* f, int page, int pageSize) {
  const char* name = reinterpret_cast<File*>(f)->name;
  struct stat st {};
  if (!name || stat((std::string(name) + "-shm").c_str(), &st) != 0) return true;
  return st.st_size < static_cast<off_t>(page + 1) * pageSize;
}

// Without extend the caller only asks for what already exists, so the call goes through even on a
// full disk.
int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
  // Growing the index file is a write like any other; the usual layer answers this code for it.
  if (g_full && extend && ShmGrows(f, page, pageSize)) return Refuse(SQLITE_IOERR_SHMSIZE);
  return Real(f)->pMethods->xShmMap(Real(f), page, pageSize, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), at, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); }

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* ours = reinterpret_cast<File*>(f);
  ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
  ours->base.pMethods = nullptr;
  ours->name = (flags & SQLITE_OPEN_MAIN_DB) ? name : nullptr;
  const int rc = g_real->xOpen(g_real, name, ours->real, flags, outFlags);
  // The usual layer can set its methods even when opening fails, and SQLite then still calls
  // close. Ours are set in just that case, so the close reaches the real file.
  if (ours->real->pMethods) {
    // SQLite checks this version before using the shared-memory and mapping methods, so copying it
    // keeps calls within what the real file offers.
    g_methods.iVersion = ours->real->pMethods->iVersion;
    ours->base.pMethods = &g_methods;
  }
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g_real->xFullPathname(g_real, name, n, out); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int Sleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError ? g_real->xGetLastError(g_real, n, out) : 0; }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

}  // namespace

FullDiskVfs::FullDiskVfs() {
  // Has to come before registration; afterwards the default would be this layer, and forwarding
  // would call itself.
  g_real = sqlite3_vfs_find(nullptr);
  if (!g_real) {
    ADD_FAILURE() << "SQLite has no file layer";
    return;
  }
  g_methods = sqlite3_io_methods{3,     Close,       Read,     Write,    Truncate,   Sync,
                                 FileSize, Lock,     Unlock,   CheckReservedLock, FileControl, SectorSize,
                                 DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};
  g_vfs = sqlite3_vfs{};
  g_vfs.iVersion = 2;
  // SQLite allocates this many bytes per open file, enough for our struct and the real file placed
  // right behind it.
  g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
  g_vfs.mxPathname = g_real->mxPathname;
  g_vfs.zName = "skyhook-full-disk";
  g_vfs.xOpen = Open;
  g_vfs.xDelete = Delete;
  g_vfs.xAccess = Access;
  g_vfs.xFullPathname = FullPathname;
  g_vfs.xDlOpen = nullptr;
  g_vfs.xRandomness = Randomness;
  g_vfs.xSleep = Sleep;
  g_vfs.xCurrentTime = CurrentTime;
  g_vfs.xGetLastError = GetLastError;
  g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
  g_full = false;
  g_refusals = 0;
  EXPECT_EQ(sqlite3_vfs_register(&g_vfs, 1), SQLITE_OK);
}

// If no usual layer was found, nothing was registered and there is nothing to undo.
FullDiskVfs::~FullDiskVfs() {
  g_full = false;
  if (!g_real) return;
  sqlite3_vfs_unregister(&g_vfs);
  sqlite3_vfs_register(g_real, 1);  // the usual layer is the default again
}

// Takes effect at once for files already open, and leaves the refusal count as it is.
void FullDiskVfs::SetFull(bool full) { g_full = full; }
int FullDiskVfs::refusals() { return g_refusals; }

}  // namespace engine::prefs_test
