#pragma once
// Read-only game assets (scenes, sprites, sounds, data) under the assets root, read through SDL so the
// Android build reads them from the package.

#include <string>
#include <vector>

namespace Platform {

// The outcome of a read: ok with the data, or a reason fit for a log line.
struct AssetData {
    bool ok = false;
    std::string data;   // file contents (text or bytes)
    std::string error;  // why it failed, naming the path
    explicit operator bool() const { return ok; }
};

class Assets {
  public:
    // Reads an asset by a '/'-separated path relative to the assets root ("scenes/MainScene.json").
    // Paths from data are checked: absolute paths, '..', '\\' and empty parts are refused.
    static AssetData Read(const std::string& path);
    static bool Exists(const std::string& path);
    // Reads a file the user named (command line), relative to the working directory or absolute; no checks.
    static AssetData ReadUserFile(const std::string& fsPath);

    // True when `path` is a safe relative asset path (see Read).
    static bool IsSafePath(const std::string& path);
    // The assets root, ending in '/': Assets::SetRoot, else $LONGARM_ASSETS, else SDL_GetBasePath() +
    // "assets/" (empty on Android, where relative paths name files in the package).
    static std::string Root();
    // Overrides the root (tests); an empty string restores the default.
    static void SetRoot(const std::string& dir);
    // Root() + path, for libraries that want a file name.
    static std::string FullPath(const std::string& path);
};

}  // namespace Platform
