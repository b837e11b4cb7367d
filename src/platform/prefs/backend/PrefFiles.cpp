#include "platform/prefs/backend/PrefFiles.h"

#include "platform/prefs/backend/PrefDatabase.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>
#include <vector>

namespace Platform::PrefFiles {
namespace {

namespace fs = std::filesystem;
const char* const kWalSuffixes[] = {"-wal", "-shm", "-journal"};

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

// Makes a rename or a new file in dir durable.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Moves path and its -wal/-shm/-journal aside to path.corrupt-<time>; returns the new name, or ""
// with error set. The log files move first: a stale -wal next to a fresh file would be replayed
// into it.
std::string MoveAside(const std::string& path, std::string& error) {
    std::error_code ec;
    std::string aside = path + ".corrupt-" + UtcStamp();
    for (int n = 2; fs::exists(aside, ec) && n < 1000; ++n)
        aside = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    std::vector<std::string> moved;
    for (const char* suffix : kWalSuffixes) {
        if (!fs::exists(path + suffix, ec)) continue;
        fs::rename(path + suffix, aside + suffix, ec);
        if (ec) {
            error = "cannot move " + path + suffix + ": " + ec.message();
            for (const std::string& s : moved) fs::rename(aside + s, path + s, ec);
            return {};
        }
        moved.push_back(suffix);
    }
    fs::rename(path, aside, ec);
    if (ec) {
        error = "cannot move it: " + ec.message();
        for (const std::string& s : moved) fs::rename(aside + s, path + s, ec);
        return {};
    }
    SyncDirectory(fs::path(path).parent_path());
    return aside;
}

// Makes a fresh, empty store at `path` when nothing of one is there (no file, no -wal, -shm or -journal).
// The file is made in memory, marked for write-ahead logging in its header (bytes 18 and 19, as the switch
// to that mode marks them), written under a side name, synced once and renamed into place: a crash leaves
// either no store (made again next time) or a whole one. Creating it in place syncs it about ten times.
// False when it did not (the caller then creates it in place); a side file left by a crash is replaced.
bool CreateFresh(const std::string& path) {
    std::error_code ec;
    if (fs::exists(path, ec) || ec) return false;
    for (const char* suffix : kWalSuffixes)
        if (fs::exists(path + suffix, ec) || ec) return false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    PrefDatabase::Harden(db);
    const std::string sql = std::string(PrefDatabase::kCreateTable) +
                            "; PRAGMA user_version=" + std::to_string(PrefDatabase::kFormatVersion) + ";";
    sqlite3_int64 size = 0;
    unsigned char* image = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK
                               ? sqlite3_serialize(db, "main", &size, 0)
                               : nullptr;
    sqlite3_close_v2(db);
    const std::string side = path + ".new";
    bool made = image && size >= 100;
    if (made) {
        image[18] = image[19] = 2;
        for (const char* suffix : kWalSuffixes) fs::remove(side + suffix, ec);
        const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        made = fd >= 0;
        for (sqlite3_int64 done = 0; made && done < size;) {
            const ssize_t n = ::write(fd, image + done, static_cast<size_t>(size - done));
            if (n < 0 && errno == EINTR) continue;
            made = n > 0;
            done += n > 0 ? n : 0;
        }
        made = made && ::fdatasync(fd) == 0;
        if (fd >= 0) made = ::close(fd) == 0 && made;
    }
    sqlite3_free(image);
    if (made) {
        fs::rename(side, path, ec);
        made = !ec;
    }
    if (!made) {
        fs::remove(side, ec);
        return false;
    }
    SyncDirectory(fs::path(path).parent_path());
    return true;
}

}  // namespace Platform::PrefFiles
