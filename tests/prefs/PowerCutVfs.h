#pragma once
// A SQLite VFS over the default one that tracks what has reached the disk and can cut the power.

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace PrefsTest {

// Every write, truncate and delete goes through to the real file, but the VFS also keeps, per
// database, WAL and journal file, the image as of its last xSync plus the writes since. xSync is
// only recorded (no real fsync: the disk is modelled, not used). At the armed moment the power
// goes: that call and every later one fail, and Rebuild() rewrites the files as a disk would hold
// them after the reboot: the synced image plus some of the unsynced writes. The -shm file is lost
// (deleted or left as garbage), as shared memory is.
class PowerCutVfs {
  public:
    static constexpr const char* kName = "powercut";

    // How the unsynced writes of a file survive a cut.
    enum class Survival {
        Subset,  // each write kept or lost independently (the disk reorders)
        Prefix,  // the first n writes in order
        Torn,    // as Subset, and a kept write may keep only some of its 512-byte sectors
    };

    static PowerCutVfs& Instance();  // registered with SQLite on first use

    // Starts a round: what is on disk now counts as synced; no cut armed, writes succeed.
    void Reset();
    // Cuts the power at the n-th mutating call (write, truncate, sync, delete) from now on.
    void ArmCut(long n, Survival survival, uint32_t seed);
    bool IsCut() const { return cut; }
    // After a cut, once every connection is closed: writes the surviving images to the real files.
    void Rebuild();
    // While set, every write and truncate fails with SQLITE_FULL (a full disk).
    void SetDiskFull(bool full) { diskFull = full; }
    bool DiskFull() const { return diskFull; }
    // A medium that cannot be written: with Refuses, opening a file for writing fails (as it does on some
    // systems); with OpensReadOnly, it opens for reading only (as Linux gives it). Writes fail either way.
    enum class Medium { Writable, Refuses, OpensReadOnly };
    void SetMedium(Medium m) { medium = m; }
    Medium CurrentMedium() const { return medium; }

    long syncs = 0;   // xSync calls since Reset
    long writes = 0;  // xWrite calls since Reset

    // Internal state used by the VFS callbacks.
    struct Op {
        bool truncate = false;
        int64_t offset = 0;  // write offset, or the new size of a truncate
        std::vector<uint8_t> data;
    };
    struct Shadow {
        bool exists = false;
        std::vector<uint8_t> synced;
        std::vector<Op> pending;
        std::vector<uint8_t> survivor;  // image chosen at the cut
        bool survivorExists = false;
    };
    Shadow& Track(const std::string& path);
    // Counts one mutating call; false when the power is (now) off.
    bool Step();
    void Unlink(const std::string& path);

    std::map<std::string, Shadow> files;
    std::vector<std::string> mainDbs;

  private:
    PowerCutVfs() = default;
    void CutNow();

    bool cut = false;
    bool diskFull = false;
    Medium medium = Medium::Writable;
    long countdown = 0;
    Survival survival = Survival::Subset;
    std::mt19937 rng;
};

}  // namespace PrefsTest
