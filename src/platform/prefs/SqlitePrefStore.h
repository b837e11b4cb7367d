#pragma once
// The preference store kept in one SQLite file; every write is on disk before the call returns.

#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefStore.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

// Reads are answered from memory (loaded at open); each write is one autocommit statement in a WAL
// database with synchronous=FULL, so an acknowledged value survives a crash, a kill or a power cut.
// A write that does not land (a full disk, another process holding the lock: a write never waits for it)
// is kept and written again with the next write, by Retry and at close, until it lands.
class SqlitePrefStore final : public PrefStore {
  public:
    struct Options {
        std::string vfs;             // SQLite VFS name; empty = the platform default
        bool syncOff = false;        // tests only: synchronous=OFF, to show what the syncs protect
        int checkpointPages = 1000;  // WAL pages that trigger an automatic checkpoint
    };

    // What an image of a preference file holds: its cleanly readable values, and why it is not a
    // clean store (empty problem = clean or empty).
    struct Readout {
        MemoryPrefStore::Map values;
        std::string problem;
    };

    // Opens or creates the store at path. A damaged file is moved aside to path.corrupt-<UTC time>
    // (with its -wal/-shm) and its readable values go into a fresh file, with one log line. When the
    // file cannot be opened for writing (a read-only medium, an I/O error, an unusable folder), logs one
    // line and returns a store holding what could be read through a read-only connection: every change is
    // kept (Unsaved) and the file is opened again for writing by later writes and Retry. Never nullptr.
    static std::unique_ptr<PrefStore> Open(const std::string& path, const Options& options);
    static std::unique_ptr<PrefStore> Open(const std::string& path) { return Open(path, Options{}); }

    // Checks and reads a file image in memory, through the same checks and salvage as Open, without
    // touching any file (a WAL-mode image is read as if its log were empty). For fuzzing and tools.
    static Readout ReadImage(const unsigned char* data, std::size_t size);

    ~SqlitePrefStore() override;

    int GetInt(std::string_view key, int def) const override;
    float GetFloat(std::string_view key, float def) const override;
    std::string GetString(std::string_view key, std::string_view def) const override;

    bool SetInt(std::string_view key, int value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;

    bool Unsaved() const override;
    bool Retry() override;
    // True while the file is open for writing.
    bool Persistent() const override;

    struct Impl;

  private:
    explicit SqlitePrefStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace Platform
