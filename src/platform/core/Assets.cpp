/*
 * Locates the assets root and reads whole files, reporting failures as text in the returned
 * AssetData. Read checks the form of the path, puts Root() in front and passes it to ReadWhole;
 * ReadUserFile goes to ReadWhole directly. The root lives in one state shared by all callers
 * behind a mutex, where an override wins over a default worked out on first use.
 */
#include "platform/core/Assets.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace Platform {
namespace {

// The override is kept apart from the cached default, so clearing it brings the default back.
// hasCached is needed because an empty default is a valid result.
struct RootState {
    std::mutex mutex;
    std::string override;
    std::string cached;
    bool hasCached = false;
};

// Built on first use, so it also works when called from another file's static initialiser.
RootState& rootState() {
    static RootState s;
    return s;
}

std::string WithSlash(std::string dir) {
    // An empty name stays empty; adding a slash would turn it into the filesystem root.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Assets are small enough to read whole; a cap keeps a corrupt size from exhausting memory.
constexpr Sint64 kMaxAssetBytes = 256LL * 1024 * 1024;

AssetData ReadWhole(const std::string& file, const std::string& label) {
    AssetData out;
    // A folder opens for reading on Linux and reports an endless size.
    std::error_code ec;
    // With an error code this does not throw; a missing file gives false and is reported by the
    // open below.
    if (std::filesystem::is_directory(file, ec)) {
        out.error = "'" + label + "' is a folder, not a file";
        return out;
    }
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        out.error = "cannot open '" + label + "': " + SDL_GetError();
        return out;
    }
    Sint64 size = SDL_RWsize(rw);
    if (size > kMaxAssetBytes) {
        SDL_RWclose(rw);
        out.error = "'" + label + "' is too large";
        return out;
    }
    // The size is only a hint, as SDL gives a negative one when it is unknown; the loop reads on
    // regardless.
    if (size > 0) out.data.reserve(static_cast<size_t>(size));
    char buffer[16384];
    for (;;) {
        size_t n = SDL_RWread(rw, buffer, 1, sizeof buffer);
        if (n == 0) break;
        out.data.append(buffer, n);
        // Checked again for files whose size was unknown or grew meanwhile.
        if (static_cast<Sint64>(out.data.size()) > kMaxAssetBytes) {
            SDL_RWclose(rw);
            out.data.clear();
            out.error = "'" + label + "' is too large";
            return out;
        }
    }
    SDL_RWclose(rw);
    out.ok = true;
    return out;
}

}  // namespace

bool Assets::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter
    size_t start = 0;
    // Uses <= so that a trailing slash yields an empty last part: "a/" is refused, as is "a/../b",
    // while "a..b" passes.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        size_t end = slash == std::string::npos ? path.size() : slash;
        std::string part = path.substr(start, end - start);
        if (part.empty() || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string Assets::Root() {
    RootState& s = rootState();
    std::lock_guard lock(s.mutex);
    if (!s.override.empty()) return s.override;
    if (!s.hasCached) {
        // An empty variable counts as unset.
        if (const char* env = std::getenv("LONGARM_ASSETS"); env && *env) {
            s.cached = WithSlash(env);
        } else if (char* base = SDL_GetBasePath()) {
            s.cached = std::string(base) + "assets/";
            SDL_free(base);
        }
        // Set even when no folder was found, so the lookup is not repeated.
        s.hasCached = true;
    }
    return s.cached;
}

void Assets::SetRoot(const std::string& dir) {
    std::lock_guard lock(rootState().mutex);
    rootState().override = dir.empty() ? std::string() : WithSlash(dir);
}

std::string Assets::FullPath(const std::string& path) {
    return Root() + path;
}

AssetData Assets::Read(const std::string& path) {
    if (!IsSafePath(path)) {
        AssetData out;
        out.error = "refused asset path '" + path + "' (absolute, '..' or empty parts are not allowed)";
        return out;
    }
    return ReadWhole(FullPath(path), path);
}

bool Assets::Exists(const std::string& path) {
    if (!IsSafePath(path)) return false;
    // Opening through SDL also finds files inside an Android package.
    SDL_RWops* rw = SDL_RWFromFile(FullPath(path).c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

AssetData Assets::ReadUserFile(const std::string& fsPath) {
    return ReadWhole(fsPath, fsPath);
}

}  // namespace Platform
