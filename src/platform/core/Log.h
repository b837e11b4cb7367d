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

}  // namespace Platform::Log
