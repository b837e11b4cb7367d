/*
 * Keeps entries in append-only segment files until a consumer has taken them. Append submits items
 * to the writer thread, which writes the items of many callers as one round and queues it for the
 * sync thread; that one syncs, moves the segment's readable end forward and wakes the callers.
 * Read collects entries without moving the cursor, and Delivered then makes that reading final and
 * deletes spent segments. The two must be called in turn by one consumer. segmentsMutex_ guards
 * the segment list, syncMutex_ the queue of written rounds.
 */
#include "Spool.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace Services {
namespace {

// Header layout, little-endian: CRC of bytes 4 to 23 at 0, payload length at 4, sequence number at
// 8, table at 16, zeros at 17 to 19, payload CRC at 20.
constexpr std::size_t kHeader = 24;
// 4 MiB. It must hold the largest entry with its header, or ScanSegment would read the same full
// chunk again without getting on.
constexpr std::size_t kReadChunk = 4 << 20;

// Lowest byte first on any machine: 0x01020304 is stored as 04 03 02 01.
void Put32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(v >> (8 * i));
}
void Put64(char* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<char>(v >> (8 * i));
}
std::uint32_t Get32(const char* p) {
    std::uint32_t v = 0;
    // The cast keeps bytes from 0x80 up from being sign-extended over the higher ones.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}
std::uint64_t Get64(const char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}
std::uint32_t Crc(const char* p, std::size_t n) {
    return static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(p), static_cast<uInt>(n)));
}

// NeedMore means the entry may go on behind the bytes at hand; Bad means no intact entry starts
// here.
enum class Parse { Entry, NeedMore, Bad };

// The entry at p[0, n); `more` tells whether the file goes on after these n bytes.
Parse ParseEntry(const char* p, std::size_t n, bool more, std::size_t& size, Spool::Entry* out) {
    if (n < kHeader) return more ? Parse::NeedMore : Parse::Bad;
    // Checked before the length is used, so a damaged length does not make the scan wait for bytes
    // that are not there.
    if (Get32(p) != Crc(p + 4, kHeader - 4)) return Parse::Bad;
    const std::uint32_t length = Get32(p + 4);
    if (length > Spool::kMaxPayload || p[17] || p[18] || p[19]) return Parse::Bad;
    if (kHeader + length > n) return more ? Parse::NeedMore : Parse::Bad;
    if (Crc(p + kHeader, length) != Get32(p + 20)) return Parse::Bad;
    size = kHeader + length;
    if (out) {
        out->seq = Get64(p + 8);
        out->table = static_cast<std::uint8_t>(p[16]);
        out->payload.assign(p + kHeader, length);
    }
    return Parse::Entry;
}

// Reads the intact entries of `path` from `offset` up to `end` (at most `max` of them), calling
// take(entry) for each; returns the offset reached. Bytes that are no intact entry are counted in
// `skipped` and passed over one at a time until an intact entry starts again.
template <class Take>
std::int64_t ScanSegment(const std::string& path, std::int64_t offset, std::int64_t end, std::size_t max,
                         std::int64_t& skipped, Take take) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // No progress is reported, so Read stops at this segment instead of passing over it.
    if (fd < 0) return offset;
    std::string chunk;
    std::size_t taken = 0;
    while (offset < end && taken < max) {
        // Reading ends at `end`, so bytes behind it that are not yet synced are not looked at.
        const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(end - offset, kReadChunk));
        chunk.resize(want);
        const ssize_t got = ::pread(fd, chunk.data(), want, offset);
        if (got <= 0) break;
        const std::size_t n = static_cast<std::size_t>(got);
        std::size_t at = 0;
        bool needMore = false;
        while (at < n && taken < max) {
            std::size_t size = 0;
            Spool::Entry entry;
            const bool more = offset + static_cast<std::int64_t>(n) < end;
            const Parse p = ParseEntry(chunk.data() + at, n - at, more, size, &entry);
            if (p == Parse::NeedMore) {
                needMore = true;
                break;
            }
            if (p == Parse::Bad) {
                // A damaged header gives no usable length to jump by, so the next entry is
                // searched byte by byte.
                ++skipped;
                ++at;
                continue;
            }
            take(std::move(entry));
            ++taken;
            at += size;
        }
        if (at == 0 && needMore && n < want) break;  // the file is shorter than it was said to be
        // An entry cut by the chunk's end starts the next one: with entries of 60 and 50 bytes in
        // a chunk of 100, `at` stays at 60 and the next read begins there.
        offset += static_cast<std::int64_t>(at);
    }
    ::close(fd);
    return offset;
}

// Syncing a file does not make its name durable; on Linux the folder needs its own fsync.
bool SyncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool WriteAll(int fd, const char* p, std::size_t n) {
    // write may take only part of the bytes or be interrupted by a signal; both go on from where
    // it stopped.
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// The segments of a folder, oldest first: (first sequence number, path).
std::vector<std::pair<std::uint64_t, std::string>> ListSegments(const std::string& dir) {
    std::vector<std::pair<std::uint64_t, std::string>> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        // 20 digits and ".seg" make 24 characters; other files, such as "delivered", are passed
        // over.
        if (name.size() != 24 || name.compare(20, 4, ".seg") != 0 ||
            name.find_first_not_of("0123456789") != 20)
            continue;
        out.emplace_back(std::stoull(name.substr(0, 20)), e.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string SegmentPath(const std::string& dir, std::uint64_t firstSeq) {
    char name[32];
    // 20 digits hold the largest 64-bit number, and the padding makes names sort as numbers do.
    std::snprintf(name, sizeof name, "%020llu.seg", static_cast<unsigned long long>(firstSeq));
    return dir + "/" + name;
}

}  // namespace

// The payload's CRC is taken here, by whoever makes the item, so the single writer thread need not
// go over the bytes for it.
Spool::Item Spool::MakeItem(std::uint8_t table, std::string payload) {
    Item item;
    item.table = table;
    item.crc = Crc(payload.data(), payload.size());
    item.payload = std::move(payload);
    return item;
}

Spool::~Spool() {
    Close();
}

bool Spool::Open(const std::string& dir, std::string& error) {
    dir_ = dir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot make the spool folder";
        return false;
    }
    // Earlier segments are sealed: read again from their start, never written to again (their tail may be
    // torn). The next sequence number follows every one seen, and every segment's name.
    segments_.clear();
    std::int64_t count = 0, skipped = 0;
    deliveredSeq_ = 0;
    // A missing or unreadable file counts as nothing delivered, and numbering then starts at 1.
    if (std::ifstream in(dir + "/delivered"); !(in >> deliveredSeq_)) deliveredSeq_ = 0;
    nextSeq_ = deliveredSeq_ + 1;
    for (const auto& [first, path] : ListSegments(dir)) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) continue;
        if (st.st_size == 0) {  // nothing in it: no need to keep it
            ::unlink(path.c_str());
            nextSeq_ = std::max(nextSeq_, first);
            continue;
        }
        // Each earlier segment is scanned whole, to find the highest number used and count what is
        // still to be delivered.
        ScanSegment(path, 0, st.st_size, SIZE_MAX, skipped, [&](Entry&& e) {
            count += e.seq > deliveredSeq_ ? 1 : 0;
            nextSeq_ = std::max(nextSeq_, e.seq + 1);
        });
        // Matters when no intact entry is left: a damaged segment named 42 gives at least 43,
        // since StartSegment refuses an existing name.
        nextSeq_ = std::max(nextSeq_, first + 1);  // a new file never takes an old one's name
        segments_.push_back({path, static_cast<std::int64_t>(st.st_size), true});
    }
    unsent_ = count;
    skipped_ = 0;  // counted when the consumer has read past them
    cursor_ = 0;
    pendingSegments_ = 0;
    pendingOffset_ = pendingCount_ = pendingSkipped_ = 0;
    broken_ = false;
    if (!StartSegment(nextSeq_)) {
        error = "cannot write in the spool folder";
        return false;
    }
    // The threads start last, once the state they use is ready, and the syncer before the writer
    // that feeds it.
    syncStopping_ = false;
    syncer_ = std::thread([this] {
        NameThread("spool-sync");
        SyncLoop();
    });
    writer_.Start(GroupCommit<std::vector<Item>>::HandOver(
                      [this](std::vector<std::vector<Item>>& batch, std::shared_ptr<RoundTicket> ticket) {
                          WriteRound(batch, std::move(ticket));
                      }),
                  "spool-writer");
    return true;
}

// The writer stops first: the other way round, a round could be queued with no syncer left to
// answer its callers. The file is closed last because the syncer uses it.
void Spool::Close() {
    writer_.Stop();  // every round written and handed to the syncer
    {
        std::lock_guard<std::mutex> lock(syncMutex_);
        syncStopping_ = true;
    }
    syncWake_.notify_all();
    if (syncer_.joinable()) syncer_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool Spool::StartSegment(std::uint64_t firstSeq) {
    const std::string path = SegmentPath(dir_, firstSeq);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    // The new name must be durable before anything in the file is acknowledged.
    if (fd < 0 || !SyncFolder(dir_)) {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(path.c_str());
        }
        return false;
    }
    // The old file is given up only once the new one is ready, so after a failure the current
    // segment stays in place.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    written_ = 0;
    std::lock_guard<std::mutex> lock(segmentsMutex_);
    // Lets Read go on to the next segment; the old one's end must be final by now.
    if (!segments_.empty()) segments_.back().sealed = true;
    segments_.push_back({path, 0, false});
    return true;
}

// Sizes are checked before queueing, so an oversized item fails its own call alone and none of
// that call's items are written.
bool Spool::Append(std::vector<Item> items) {
    for (const Item& item : items)
        if (item.payload.size() > kMaxPayload) return false;
    if (items.empty()) return true;
    return writer_.Submit(std::move(items));
}

// Runs on the writer thread. It answers the ticket itself on failure; otherwise SyncLoop does,
// while the next round is already being written.
void Spool::WriteRound(std::vector<std::vector<Item>>& batch, std::shared_ptr<RoundTicket> ticket) {
    if (broken_) return ticket->Set(false);
    // The wait also keeps StartSegment from closing fd_ during a sync. If the new segment cannot
    // be made, only this round fails: written_ is still over the limit, so the next one tries
    // again.
    if (written_ >= segmentBytes_) {
        WaitSynced();  // the full segment's end is final before the next one starts
        if (!StartSegment(nextSeq_)) return ticket->Set(false);
    }
    buffer_.clear();
    std::int64_t count = 0;
    for (const auto& items : batch)
        for (const Item& item : items) {
            char h[kHeader] = {};
            Put32(h + 4, static_cast<std::uint32_t>(item.payload.size()));
            Put64(h + 8, nextSeq_++);
            h[16] = static_cast<char>(item.table);
            Put32(h + 20, item.crc);
            // Computed last, as it covers the length, number, table and payload CRC set above.
            Put32(h, Crc(h + 4, kHeader - 4));
            buffer_.append(h, kHeader);
            buffer_ += item.payload;
            ++count;
        }
    if (!WriteAll(fd_, buffer_.data(), buffer_.size())) {
        // Cut the file back to the end of the last whole round; if even that fails, no more writes.
        if (::ftruncate(fd_, written_) != 0) broken_ = true;
        // Numbers given to a failed round are not used again; readers need them to rise, not to be
        // without gaps.
        return ticket->Set(false);
    }
    written_ += static_cast<std::int64_t>(buffer_.size());
    // After an unusually large round the swap frees the memory, which clear would keep.
    if (buffer_.capacity() > (16u << 20)) std::string().swap(buffer_);
    {
        std::lock_guard<std::mutex> lock(syncMutex_);
        toSync_.push_back({std::move(ticket), written_, count});
    }
    syncWake_.notify_one();
}

void Spool::WaitSynced() {
    std::unique_lock<std::mutex> lock(syncMutex_);
    // An empty queue is not enough: SyncLoop takes the rounds out before it syncs them, and
    // syncing_ stands for those.
    syncIdle_.wait(lock, [this] { return toSync_.empty() && !syncing_; });
}

void Spool::SyncLoop() {
    std::vector<Written> rounds;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(syncMutex_);
            syncWake_.wait(lock, [this] { return syncStopping_ || !toSync_.empty(); });
            if (toSync_.empty()) return;  // stopping with nothing left
            rounds.swap(toSync_);
            // Set under the same lock as the swap, so WaitSynced cannot find both idle in between.
            syncing_ = true;
        }
        // One sync for every round written so far; only then are they readable and answered.
        const bool ok = !broken_ && ::fdatasync(fd_) == 0;
        if (ok) {
            std::int64_t count = 0;
            for (const Written& w : rounds) count += w.count;
            {
                std::lock_guard<std::mutex> lock(segmentsMutex_);
                // The last round's end covers the earlier ones: ends of 100, 250 and 400 make 400
                // readable. They all lie in the last segment, as a new one starts only after
                // WaitSynced.
                segments_.back().end = rounds.back().end;
            }
            unsent_ += count;
        } else {
            broken_ = true;  // what a failed sync left in the file is unknown
        }
        {
            std::lock_guard<std::mutex> lock(syncMutex_);
            syncing_ = false;
        }
        syncIdle_.notify_all();
        // Callers are woken last, so their entries are already readable when Append returns true.
        for (Written& w : rounds) w.ticket->Set(ok);
        rounds.clear();
    }
}

// Changes only the pending values, so a second Read without Delivered starts from the same place
// and gives the same entries again.
std::vector<Spool::Entry> Spool::Read(std::size_t max) {
    std::vector<Entry> out;
    std::size_t index = 0;
    std::int64_t offset = cursor_, skipped = 0;
    for (;;) {
        Segment s;
        {
            std::lock_guard<std::mutex> lock(segmentsMutex_);
            if (index >= segments_.size()) break;
            // Copied, so that the disk is read without the lock and the writer and syncer are not
            // held up.
            s = segments_[index];
        }
        // Entries passed over here still count towards the limit, so the result may be short or
        // empty though more follow; Delivered moves the cursor past them all the same.
        offset = ScanSegment(s.path, offset, s.end, max - out.size(), skipped, [&](Entry&& e) {
            if (e.seq > deliveredSeq_) out.push_back(std::move(e));  // else delivered before a restart
        });
        // Goes on only from a sealed segment read to its end; the unsealed one is still growing.
        if (out.size() >= max || !s.sealed || offset < s.end) break;
        ++index;  // this sealed segment is read to its end
        offset = 0;
    }
    pendingSegments_ = index;
    pendingOffset_ = offset;
    pendingCount_ = static_cast<std::int64_t>(out.size());
    pendingSkipped_ = skipped;
    pendingSeq_ = out.empty() ? deliveredSeq_ : out.back().seq;
    return out;
}

void Spool::Delivered() {
    std::vector<std::string> spent;
    {
        std::lock_guard<std::mutex> lock(segmentsMutex_);
        for (std::size_t i = 0; i < pendingSegments_ && !segments_.empty(); ++i) {
            spent.push_back(segments_.front().path);
            segments_.pop_front();
        }
    }
    // Files are deleted outside the lock; the list no longer names them.
    for (const std::string& path : spent) ::unlink(path.c_str());
    if (pendingSeq_ > deliveredSeq_) {
        deliveredSeq_ = pendingSeq_;
        // Written aside and renamed, so the old number is replaced in one step. If the process
        // ends before that, the entries still on disk are read again after the next Open.
        const std::string path = dir_ + "/delivered";
        std::ofstream(path + ".tmp", std::ios::trunc) << deliveredSeq_ << "\n";
        std::error_code ec;
        std::filesystem::rename(path + ".tmp", path, ec);
    }
    // The offset belongs to the segment now in front: if Read ended at 500 in the third segment,
    // two were removed and the cursor is 500 in the new first one.
    cursor_ = pendingOffset_;
    unsent_ -= pendingCount_;
    skipped_ += pendingSkipped_;
    // Cleared so that another Delivered without a Read in between removes and counts nothing more.
    pendingSegments_ = 0;
    pendingCount_ = pendingSkipped_ = 0;
}

// Includes the segment being written, so it is at least 1 after a successful Open.
std::size_t Spool::segmentCount() {
    std::lock_guard<std::mutex> lock(segmentsMutex_);
    return segments_.size();
}

// Returns every intact entry it can read, delivered or not, and changes nothing in the folder; all
// of them are held in memory at once.
std::vector<Spool::Entry> Spool::ReadFolder(const std::string& dir) {
    std::vector<Entry> out;
    std::int64_t skipped = 0;
    for (const auto& [first, path] : ListSegments(dir)) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0)
            ScanSegment(path, 0, st.st_size, SIZE_MAX, skipped,
                        [&](Entry&& e) { out.push_back(std::move(e)); });
    }
    return out;
}

}  // namespace Services
