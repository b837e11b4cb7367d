#pragma once
// Finds or creates the folder that keeps preferences and the log; checks it without writing into it.

#include <string>

namespace App {

// Uses `requested` when given, else SDL's per-user folder for the game. On success `dir` is the folder
// with a trailing '/' and `readOnly` says whether it can only be read (a read-only medium: the stored
// progress still plays); otherwise false with a one-line reason naming the path in `error`.
bool PrepareDataDir(const std::string& requested, std::string& dir, bool& readOnly, std::string& error);

// The folder for disposable files kept between runs (rasterised art): $XDG_CACHE_HOME/longarm/, else
// ~/.cache/longarm/, with a trailing '/'; empty when neither is known or LONGARM_CACHE is "off".
std::string CacheDir();

// The read-only rasters made when the game was built (tools/bake_rasters), next to the program: the folder
// SDL_GetBasePath() gives + "rasters/"; empty when SDL does not know it.
std::string BakedRasterDir();

}  // namespace App
