/*
 * Stores log lines in a ring of slots made at construction: first_ is the oldest line's slot, and
 * the held lines follow it, wrapping at the end. Attach registers OnLog, which forwards log lines
 * to Add. The mutex covers the ring and its counters, while listener_ is outside it, so Attach and
 * Detach are not meant to run at the same time.
 */
#include "platform/console/LogBuffer.h"

#include <algorithm>
#include <chrono>

namespace Platform {
namespace {

using Clock = std::chrono::steady_clock;

// The first call's time; the console's record makes that call while the program's statics start.
Clock::time_point Start() {
    static const Clock::time_point start = Clock::now();
    return start;
}

std::size_t IndexOf(Log::Level level) {
    // Keeps a level value above 3 inside the four counters.
    return std::min<std::size_t>(static_cast<std::size_t>(level), 3);
}

}  // namespace

LogBuffer::LogBuffer(std::size_t capacity) : slots_(std::max<std::size_t>(capacity, 1)) {
    Start();
}

LogBuffer::~LogBuffer() {
    Detach();
}

void LogBuffer::Add(Log::Level level, std::string_view text) {
    const double seconds = std::chrono::duration<double>(Clock::now() - Start()).count();
    if (level == Log::Level::Off) level = Log::Level::Error;
    std::lock_guard lock(mutex_);
    std::size_t slot;
    if (size_ < slots_.size()) {
        slot = (first_ + size_) % slots_.size();
        ++size_;
    } else {
        slot = first_;  // full: the oldest line's slot takes the new one
        // With capacity 3 holding A, B, C in slots 0 to 2, D overwrites slot 0 and first_ becomes
        // 1, so reading gives B, C, D.
        first_ = (first_ + 1) % slots_.size();
    }
    Line& line = slots_[slot];
    line.level = level;
    line.seconds = seconds;
    line.text.assign(text.data(), text.size());
    ++added_;
}

void LogBuffer::Clear() {
    std::lock_guard lock(mutex_);
    // The slots keep their strings, ready for reuse by Add.
    first_ = 0;
    size_ = 0;
}

void LogBuffer::OnLog(Log::Level level, std::string_view text, void* self) {
    static_cast<LogBuffer*>(self)->Add(level, text);
}

void LogBuffer::Attach() {
    // A nonzero id means already attached; a second registration would record lines twice.
    if (listener_ == 0) listener_ = Log::AddListener(&LogBuffer::OnLog, this);
}

void LogBuffer::Detach() {
    if (listener_ != 0) Log::RemoveListener(listener_);
    listener_ = 0;
}

std::size_t LogBuffer::Size() const {
    std::lock_guard lock(mutex_);
    return size_;
}

std::uint64_t LogBuffer::Added() const {
    std::lock_guard lock(mutex_);
    return added_;
}

std::array<std::size_t, 4> LogBuffer::Counts() const {
    std::array<std::size_t, 4> counts{};
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < size_; ++i) ++counts[IndexOf(slots_[(first_ + i) % slots_.size()].level)];
    return counts;
}

std::size_t LogBuffer::Copy(unsigned levelMask, std::vector<Line>& out) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (std::size_t i = 0; i < size_; ++i) {
        const Line& line = slots_[(first_ + i) % slots_.size()];
        if (!(levelMask & Bit(line.level))) continue;
        // Grows only when the matches outnumber the entries left from the last call; the resize
        // below drops any surplus.
        if (n == out.size()) out.emplace_back();
        Line& to = out[n++];
        to.level = line.level;
        to.seconds = line.seconds;
        to.text.assign(line.text);
    }
    out.resize(n);
    return n;
}

}  // namespace Platform
