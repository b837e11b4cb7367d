#pragma once
// A durable queue of lines on disk: append-only segment files of checksummed entries. Appends from many
// threads share one write and one fdatasync per round; an append returns true only once its entries are
// synced. One consumer reads the entries in order and marks what it read as delivered; a segment whose
// entries are all delivered is removed. An entry torn by a crash mid-write or spoilt on disk fails its
// checksum and is passed over: the reader resumes at the next intact entry.
//
// Entry: 24-byte header (little-endian: u32 header checksum of the next 20 bytes, u32 payload length,
// u64 sequence number, u8 table, 3 zero bytes, u32 payload checksum), then the payload. Checksums are
// CRC-32. Files: NNNNNNNNNNNNNNNNNNNN.seg, named by the first sequence number they may hold; `delivered`:
// the sequence number of the last entry delivered (not synced: after a power cut a few entries may be read
// twice, never lost).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GroupCommit.h"

namespace Services {

class Spool {
  public:
    struct Item {
        std::uint8_t table = 0;
        std::string payload;
        std::uint32_t crc = 0;
    };
    // An item to append; its checksum is computed here, on the caller's thread.
    static Item MakeItem(std::uint8_t table, std::string payload);

    struct Entry {
        std::uint64_t seq = 0;
        std::uint8_t table = 0;
        std::string payload;
    };

    // A segment is closed for new entries once it holds `segmentBytes`.
    explicit Spool(std::int64_t segmentBytes = kSegmentBytes) : segmentBytes_(segmentBytes) {}
    ~Spool();
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    // Opens (creating) the folder and what it holds: earlier segments are read again from their start, new
    // entries go to a new segment. False with `error` when it cannot.
    bool Open(const std::string& dir, std::string& error);
    void Close();

    // Blocks until the items are written and synced (true) or the write failed (false: they are not read
    // in this run; after a restart they may be, as after a crash). Any thread.
    bool Append(std::vector<Item> items);

    // The consumer (one thread at a time): up to `max` entries after the last delivered one, in order.
    std::vector<Entry> Read(std::size_t max);
    // Everything the last Read returned has been taken: it leaves the spool.
    void Delivered();

    // Entries appended since Open and not delivered yet.
    std::int64_t unsent() const { return unsent_; }
    // Bytes passed over because they were no intact entry (a torn tail after a crash, a spoilt disk).
    std::int64_t skippedBytes() const { return skipped_; }
    // Segment files on disk.
    std::size_t segmentCount();

    // Every intact entry in the folder's segments, oldest first (tests and tools).
    static std::vector<Entry> ReadFolder(const std::string& dir);

    static constexpr std::int64_t kSegmentBytes = 8 << 20;
    static constexpr std::uint32_t kMaxPayload = 1 << 20;

  private:
    struct Segment {
        std::string path;
        std::int64_t end = 0;  // bytes durable (a sealed segment: its size)
        bool sealed = false;
    };
    // The writer writes a round and hands it to the syncer, which syncs everything written so far with one
    // fdatasync and then answers those rounds: the next round is written while the last one syncs.
    void WriteRound(std::vector<std::vector<Item>>& batch, std::shared_ptr<RoundTicket> ticket);
    void SyncLoop();
    void WaitSynced();
    bool StartSegment(std::uint64_t firstSeq);

    const std::int64_t segmentBytes_;
    std::string dir_;
    std::mutex segmentsMutex_;  // segments_ is shared by the writer (back) and the consumer (front)
    std::deque<Segment> segments_;
    // Writer only (fd_ also the syncer's, which is idle whenever the writer changes it).
    int fd_ = -1;
    std::int64_t written_ = 0;  // bytes written to the active segment
    std::uint64_t nextSeq_ = 1;
    std::string buffer_;
    std::atomic<bool> broken_{false};  // a write or sync failed and could not be undone: no more writes
    // Rounds written, waiting for the syncer.
    struct Written {
        std::shared_ptr<RoundTicket> ticket;
        std::int64_t end = 0, count = 0;
    };
    std::mutex syncMutex_;
    std::condition_variable syncWake_, syncIdle_;
    std::vector<Written> toSync_;
    bool syncing_ = false, syncStopping_ = false;
    std::thread syncer_;
    // Consumer only: where the last Read ended, as (segments from the front, offset).
    std::int64_t cursor_ = 0;                          // offset in the front segment
    std::uint64_t deliveredSeq_ = 0, pendingSeq_ = 0;  // entries up to it are delivered (kept in a file)
    std::size_t pendingSegments_ = 0;
    std::int64_t pendingOffset_ = 0, pendingCount_ = 0, pendingSkipped_ = 0;
    std::atomic<std::int64_t> unsent_{0}, skipped_{0};
    GroupCommit<std::vector<Item>> writer_;
};

}  // namespace Services
