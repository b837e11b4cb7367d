// The console's record of log lines: bounded (the oldest give way), safe to fill from two threads at once,
// fed by the engine log's listeners, filtered by level.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/console/LogBuffer.h"
#include "platform/core/Log.h"

using Platform::LogBuffer;
using Level = Platform::Log::Level;

namespace {

std::vector<std::string> Texts(const LogBuffer& buffer, unsigned mask = LogBuffer::kAllLevels) {
    std::vector<LogBuffer::Line> lines;
    buffer.Copy(mask, lines);
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.text);
    return out;
}

// Of the lines "<tag> <n>" held, the numbers of one tag, in order.
std::vector<int> Numbers(const std::vector<std::string>& texts, char tag) {
    std::vector<int> out;
    for (const std::string& t : texts)
        if (!t.empty() && t[0] == tag) out.push_back(std::stoi(t.substr(2)));
    return out;
}

// Checks that the held lines of each tag are its last ones, in order (a thread that finished early may have
// none left), that the newest line is held, and that they are `capacity` in all.
void ExpectNewestOfEach(const LogBuffer& buffer, std::size_t capacity, int perThread) {
    const std::vector<std::string> texts = Texts(buffer);
    ASSERT_EQ(texts.size(), capacity);
    std::size_t held = 0;
    for (char tag : {'A', 'B'}) {
        SCOPED_TRACE(tag);
        const std::vector<int> n = Numbers(texts, tag);
        held += n.size();
        if (n.empty()) continue;
        EXPECT_EQ(n.back(), perThread - 1);  // a thread's newest line goes last
        for (std::size_t i = 1; i < n.size(); ++i) EXPECT_EQ(n[i], n[i - 1] + 1) << "a gap or a reordering";
    }
    EXPECT_EQ(held, capacity);
    EXPECT_EQ(std::stoi(texts.back().substr(2)), perThread - 1);
}

TEST(LogBuffer, KeepsTheNewestLinesInOrder) {
    const struct Case {
        std::size_t capacity;
        int added;
        std::vector<std::string> held;
    } cases[] = {
        {3, 2, {"0", "1"}},      {3, 3, {"0", "1", "2"}}, {3, 5, {"2", "3", "4"}},
        {3, 7, {"4", "5", "6"}}, {1, 4, {"3"}},           {0, 2, {"1"}},  // a capacity of 0 holds one line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.capacity << " slots, " << c.added << " added");
        LogBuffer buffer(c.capacity);
        for (int i = 0; i < c.added; ++i) buffer.Add(Level::Info, std::to_string(i));
        EXPECT_EQ(Texts(buffer), c.held);
        EXPECT_EQ(buffer.Size(), c.held.size());
        EXPECT_EQ(buffer.Added(), static_cast<std::uint64_t>(c.added));
    }
}

TEST(LogBuffer, TwoThreadsFillItAtOnceAndTheBoundHolds) {
    constexpr std::size_t kCapacity = 100;
    constexpr int kPerThread = 5000;
    LogBuffer buffer(kCapacity);
    auto writer = [&buffer](char tag) {
        std::string text;
        for (int i = 0; i < kPerThread; ++i) {
            text = std::string(1, tag) + " " + std::to_string(i);
            buffer.Add(tag == 'A' ? Level::Info : Level::Warn, text);
        }
    };
    std::thread a(writer, 'A'), b(writer, 'B');
    // The reader copies while they write: every copy is whole lines, never more than the bound.
    std::vector<LogBuffer::Line> seen;
    for (int i = 0; i < 200; ++i) {
        ASSERT_LE(buffer.Copy(LogBuffer::kAllLevels, seen), kCapacity);
        for (const auto& l : seen) ASSERT_TRUE(l.text[0] == 'A' || l.text[0] == 'B') << l.text;
    }
    a.join();
    b.join();
    EXPECT_EQ(buffer.Added(), 2u * kPerThread);
    ExpectNewestOfEach(buffer, kCapacity, kPerThread);
}

TEST(LogBuffer, RecordsTheEngineLogFromTwoThreadsWhileAttached) {
    constexpr std::size_t kCapacity = 50;
    constexpr int kPerThread = 400;
    LogBuffer buffer(kCapacity);
    Platform::Log::SetLevel(Level::Off);  // quiet stderr; listeners still hear every line
    buffer.Attach();
    auto writer = [](char tag) {
        for (int i = 0; i < kPerThread; ++i)
            Platform::Log::Info(std::string(1, tag) + " " + std::to_string(i));
    };
    std::thread a(writer, 'A'), b(writer, 'B');
    a.join();
    b.join();
    buffer.Detach();
    Platform::Log::Info("after detaching");
    Platform::Log::SetLevel(Level::Info);
    ExpectNewestOfEach(buffer, kCapacity, kPerThread);
    EXPECT_EQ(buffer.Added(), 2u * kPerThread);
}

TEST(LogBuffer, LevelsAreKeptFilteredAndCounted) {
    LogBuffer buffer(10);
    buffer.Add(Level::Debug, "d");
    buffer.Add(Level::Info, "i");
    buffer.Add(Level::Warn, "w");
    buffer.Add(Level::Error, "e");
    buffer.Add(Level::Warn, "w2");
    const struct {
        unsigned mask;
        std::vector<std::string> shown;
    } cases[] = {
        {LogBuffer::kAllLevels, {"d", "i", "w", "e", "w2"}},
        {LogBuffer::Bit(Level::Warn), {"w", "w2"}},
        {LogBuffer::Bit(Level::Error) | LogBuffer::Bit(Level::Debug), {"d", "e"}},
        {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(Texts(buffer, c.mask), c.shown);
    }
    EXPECT_EQ(buffer.Counts(), (std::array<std::size_t, 4>{1, 1, 2, 1}));
    std::vector<LogBuffer::Line> lines;
    buffer.Copy(LogBuffer::kAllLevels, lines);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_GE(lines[i].seconds, lines[i - 1].seconds);
    EXPECT_GE(lines.front().seconds, 0.0);
    buffer.Clear();
    EXPECT_EQ(buffer.Size(), 0u);
    EXPECT_TRUE(Texts(buffer).empty());
    EXPECT_EQ(buffer.Added(), 5u);  // a change counter, not a size
}

// A listener that writes to the log itself: its own line reaches the log but no listener (no recursion,
// no deadlock), and the line it heard arrives once.
struct Echo {
    LogBuffer heard{10};
    int calls = 0;
};
void EchoListener(Level level, std::string_view text, void* user) {
    auto* echo = static_cast<Echo*>(user);
    ++echo->calls;
    echo->heard.Add(level, text);
    Platform::Log::Warn("echo of " + std::string(text));
}

TEST(LogListener, ALineAListenerWritesReachesNoListener) {
    Echo echo;
    Platform::Log::SetLevel(Level::Off);
    const int id = Platform::Log::AddListener(EchoListener, &echo);
    ASSERT_GT(id, 0);
    Platform::Log::Error("first");
    Platform::Log::RemoveListener(id);
    Platform::Log::Error("second");
    Platform::Log::SetLevel(Level::Info);
    EXPECT_EQ(echo.calls, 1);
    EXPECT_EQ(Texts(echo.heard), (std::vector<std::string>{"first"}));
}

}  // namespace
