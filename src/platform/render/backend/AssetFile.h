#pragma once
// Reads the game's read-only assets through SDL_RWops, relative to SDL_GetBasePath() + "assets/".

#include <string>
#include <vector>

namespace Platform::Backend {

// The assets folder with a trailing '/': SetAssetRoot's value, else SDL_GetBasePath() + "assets/".
std::string AssetRoot();
// Tests and tools point the assets elsewhere; an empty path restores the default.
void SetAssetRoot(const std::string& root);
// True for a relative path of plain names ("fonts/a.ttf"): no leading '/', no "..", no empty part.
bool IsSafeAssetPath(const std::string& relative);
// Whole file into `bytes`; false with error set when the path is unsafe, missing or unreadable.
bool ReadAsset(const std::string& relative, std::vector<unsigned char>& bytes, std::string& error);

}  // namespace Platform::Backend
