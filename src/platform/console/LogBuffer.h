#pragma once
// A bounded, thread-safe record of the latest log lines (level, seconds since start, text); when it is full
// the oldest line gives way.

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace Platform {

class LogBuffer {
  public:
    struct Line {
        Log::Level level = Log::Level::Info;
        double seconds = 0.0;  // since the program started
        std::string text;
    };
    // Bit of a level in a level mask (Debug, Info, Warn, Error).
    static constexpr unsigned Bit(Log::Level level) { return 1u << static_cast<unsigned>(level); }
    static constexpr unsigned kAllLevels = 0xFu;

    // Holds at most `capacity` lines (at least 1); the slots are made once, and a line reuses its slot's
    // string (no allocation once the texts have grown).
    explicit LogBuffer(std::size_t capacity = 1000);
    ~LogBuffer();
    LogBuffer(const LogBuffer&) = delete;
    LogBuffer& operator=(const LogBuffer&) = delete;

    // Any thread. `Off` is recorded as Error.
    void Add(Log::Level level, std::string_view text);
    void Clear();
    // Starts / stops recording every line of the engine log; detaching also happens on destruction.
    void Attach();
    void Detach();

    std::size_t Capacity() const { return slots_.size(); }
    std::size_t Size() const;
    // Lines added since construction (a change counter: Clear does not reset it).
    std::uint64_t Added() const;
    // Held lines per level (Debug, Info, Warn, Error).
    std::array<std::size_t, 4> Counts() const;
    // Copies the held lines whose level is in `levelMask`, oldest first, into `out` (resized to them; the
    // strings it keeps are reused). Returns how many.
    std::size_t Copy(unsigned levelMask, std::vector<Line>& out) const;

  private:
    static void OnLog(Log::Level level, std::string_view text, void* self);

    mutable std::mutex mutex_;
    std::vector<Line> slots_;
    std::size_t first_ = 0;  // slot of the oldest line
    std::size_t size_ = 0;
    std::uint64_t added_ = 0;
    int listener_ = 0;
};

}  // namespace Platform
