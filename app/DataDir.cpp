/*
 * Works out the folders the game uses: one for preferences that has to exist and be usable, and
 * two that are only put together as text and may not exist. PrepareDataDir is the one that checks
 * the disk and creates a missing folder.
 */
#include "DataDir.h"

#include <cstdlib>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace App {

namespace fs = std::filesystem;

bool PrepareDataDir(const std::string& requested, std::string& dir, bool& readOnly, std::string& error) {
    std::string path = requested;
    if (path.empty()) {
        char* pref = SDL_GetPrefPath("longarm-studio", "longarm");
        if (!pref) {
            error = std::string("cannot find a per-user data folder: ") + SDL_GetError() +
                    " (use --data-dir DIR)";
            return false;
        }
        path = pref;
        SDL_free(pref);
    }
    auto fail = [&](const std::string& why) {
        error = "data folder '" + path + "' is not usable: " + why;
        return false;
    };
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) {
        // create_directories also returns false when the folder turned up in the meantime, so only
        // a set ec counts as failure; the status is then read afresh.
        if (!fs::create_directories(path, ec) && ec) return fail(ec.message());
        status = fs::status(path, ec);
    }
    if (ec) return fail(ec.message());
    if (status.type() != fs::file_type::directory) return fail("not a folder");
    // Adding a file to a folder takes both write and search permission, so having just one of them
    // counts as read-only.
    readOnly = ::access(path.c_str(), W_OK | X_OK) != 0;
    if (readOnly && ::access(path.c_str(), R_OK | X_OK) != 0) return fail("neither writable nor readable");
    dir = path;
    if (dir.back() != '/') dir += '/';
    return true;
}

std::string CacheDir() {
    const char* off = std::getenv("LONGARM_CACHE");
    if (off && std::string(off) == "off") return {};
    // Only absolute folders: a relative one would follow whatever folder the game was started in.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // An empty or relative value falls through to HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/longarm/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/longarm/";
    return {};
}

std::string BakedRasterDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    // SDL's base path already ends in a separator; it is copied here before SDL's buffer is freed.
    std::string dir = std::string(base) + "rasters/";
    SDL_free(base);
    return dir;
}

}  // namespace App
