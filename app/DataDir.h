#pragma once
// Finds or creates the folder that keeps preferences and the log; checks it without writing into it.

#include <string>

namespace App {

// Uses `requested` when given, else SDL's per-user folder for the game. On success `dir` is the folder
// with a trailing '/'; otherwise false with a one-line reason naming the path in `error`.
bool PrepareDataDir(const std::string& requested, std::string& dir, std::string& error);

}  // namespace App
