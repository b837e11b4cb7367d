#pragma once
// Game time (scaled by timeScale) and real time, advanced once per frame by the engine.

namespace Platform {

struct Time {
    static inline float deltaTime = 0.0f;          // seconds of game time in this frame (scaled)
    static inline float unscaledDeltaTime = 0.0f;  // seconds of real time in this frame
    static inline float timeScale = 1.0f;          // 0 freezes game time; at least 0
    static inline double time = 0.0;               // game seconds since start
    static inline double unscaledTime = 0.0;       // real seconds since start
    static inline long long frameCount = 0;        // frames completed
    // When above 0, every frame advances real time by exactly this many seconds (headless runs, replays).
    static inline double fixedStep = 0.0;
};

}  // namespace Platform
