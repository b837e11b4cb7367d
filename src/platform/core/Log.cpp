/*
 * Sends each log line to a spdlog logger, then to an optional sink, then to the registered
 * listeners, all in the calling thread. The level filter belongs to the logger alone, so the sink
 * and listeners also get lines it drops. One shared state object holds everything, and a
 * per-thread flag stops listeners from re-entering the listener lock.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform::Log {
namespace {

struct State {
    // Guards the sink and its user pointer, which must be read and changed as a pair.
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    Sink sink = nullptr;
    void* sinkUser = nullptr;
    struct Listener {
        int id;
        Sink fn;
        void* user;
    };
    std::mutex listenerMutex;  // held while listeners run, so removing one waits for its call to end
    std::vector<Listener> listeners;
    int nextListenerId = 1;

    State() {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger = std::make_shared<spdlog::logger>("longarm", console);
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // Values other than "debug" and "error", or no value, give the Info level.
        const char* env = std::getenv("LONGARM_LOG");
        if (env && std::strcmp(env, "debug") == 0)
            logger->set_level(spdlog::level::debug);
        else if (env && std::strcmp(env, "error") == 0)
            logger->set_level(spdlog::level::err);
        else
            logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::warn);
    }
};

State& state() {
    // Built on the first call, so logging works even from the constructors of other static
    // objects.
    static State s;
    return s;
}

// Set while this thread runs the listeners: a line they write themselves goes to the log only.
thread_local bool inListener = false;

spdlog::level::level_enum ToSpd(Level l) {
    switch (l) {
        case Level::Debug:
            return spdlog::level::debug;
        case Level::Info:
            return spdlog::level::info;
        case Level::Warn:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
        case Level::Off:
            return spdlog::level::off;
    }
    return spdlog::level::info;
}

}  // namespace

void Write(Level level, std::string_view message) {
    State& s = state();
    Sink sink;
    void* user;
    {
        // The pair is copied out and the lock released before the sink is called, so a sink may
        // call SetSink without waiting on its own thread.
        std::lock_guard lock(s.mutex);
        sink = s.sink;
        user = s.sinkUser;
    }
    // The message is passed as an argument, so braces in it are printed and not read as format
    // fields.
    s.logger->log(ToSpd(level), "{}", message);
    if (sink) sink(level, message, user);
    // This thread already holds `listenerMutex` here, and locking a std::mutex twice would
    // deadlock.
    if (inListener) return;
    std::lock_guard lock(s.listenerMutex);
    inListener = true;
    for (const State::Listener& l : s.listeners) l.fn(level, message, l.user);
    inListener = false;
}

bool OpenFile(const std::string& path) {
    try {
        // `false` means do not truncate, so existing contents stay. spdlog throws when the file
        // cannot be opened, which becomes the false result.
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        std::lock_guard lock(state().mutex);
        state().logger->sinks().push_back(file);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void SetLevel(Level level) {
    // Acts on the whole logger, so it governs the file as well as stderr.
    state().logger->set_level(ToSpd(level));
}

void SetSink(Sink sink, void* user) {
    std::lock_guard lock(state().mutex);
    state().sink = sink;
    state().sinkUser = user;
}

int AddListener(Sink listener, void* user) {
    if (!listener || inListener) return 0;  // the lock is held while listeners run
    State& s = state();
    std::lock_guard lock(s.listenerMutex);
    // Ids start at 1 and are not reused on removal, leaving 0 free to mean failure. Adding the
    // same function twice gives two ids and two calls per line.
    int id = s.nextListenerId++;
    s.listeners.push_back({id, listener, user});
    return id;
}

void RemoveListener(int id) {
    State& s = state();
    if (inListener) return;
    // Waits for another thread's pass over the listeners to finish. An unknown id then changes
    // nothing.
    std::lock_guard lock(s.listenerMutex);
    for (auto it = s.listeners.begin(); it != s.listeners.end(); ++it)
        if (it->id == id) {
            s.listeners.erase(it);
            return;
        }
}

}  // namespace Platform::Log
