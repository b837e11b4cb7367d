#pragma once
// The files around a preference store: making a fresh one whole, moving a damaged one aside, syncing the
// folder after a rename.

#include <filesystem>
#include <string>

namespace Platform::PrefFiles {

// Makes a rename or a new file in dir durable.
void SyncDirectory(const std::filesystem::path& dir);

// Moves path and its -wal/-shm/-journal aside to path.corrupt-<UTC time>; returns the new name, or "" with
// error set.
std::string MoveAside(const std::string& path, std::string& error);

// Makes a fresh, empty store at `path` when nothing of one is there (no file, no -wal, -shm or -journal):
// made in memory, written beside, synced once and renamed into place. False when it did not.
bool CreateFresh(const std::string& path);

}  // namespace Platform::PrefFiles
