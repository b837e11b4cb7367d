#pragma once
// The engine's log: one line per call to stderr (and the data folder's log file once opened).

#include <string>
#include <string_view>

namespace Platform::Log {

enum class Level { Debug, Info, Warn, Error, Off };  // Off: only for SetLevel (silences the console)

void Write(Level level, std::string_view message);
inline void Debug(std::string_view m) {
    Write(Level::Debug, m);
}
inline void Info(std::string_view m) {
    Write(Level::Info, m);
}
inline void Warn(std::string_view m) {
    Write(Level::Warn, m);
}
inline void Error(std::string_view m) {
    Write(Level::Error, m);
}

// Also writes to this file (appending); returns false if it cannot be opened.
bool OpenFile(const std::string& path);
// Lines below this level are dropped (default Info; LONGARM_LOG=debug lowers it).
void SetLevel(Level level);

// Test hook: every line also goes to this sink while it is set (nullptr clears it).
using Sink = void (*)(Level, std::string_view, void* user);
void SetSink(Sink sink, void* user);

// Listeners (the debug console's record) see every line written, whatever its level and whichever thread
// writes it, in that thread while the log holds a lock: they must be quick. A line a listener writes itself
// reaches no listener, and a listener cannot add or remove listeners (0 / ignored). AddListener returns an
// id above 0 for RemoveListener; once RemoveListener returns, the listener is not running and is not called
// again.
int AddListener(Sink listener, void* user);
void RemoveListener(int id);

}  // namespace Platform::Log
