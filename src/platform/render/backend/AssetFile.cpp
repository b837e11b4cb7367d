/*
 * Turns a relative asset name into bytes in memory. ReadAsset checks the name with
 * IsSafeAssetPath, puts AssetRoot in front of it and reads the whole file through SDL. The root
 * override is shared state, touched only under rootMutex.
 */
#include "platform/render/backend/AssetFile.h"

#include <SDL.h>

#include <mutex>

namespace Platform::Backend {
namespace {

std::mutex rootMutex;
std::string rootOverride;

}  // namespace

std::string AssetRoot() {
    {
        // Returned as a copy made under the lock, so a later SetAssetRoot can't change it in the
        // caller's hands.
        std::lock_guard lock(rootMutex);
        if (!rootOverride.empty()) return rootOverride;
    }
    std::string root;
    if (char* base = SDL_GetBasePath()) {
        root = base;
        SDL_free(base);
    }
    return root + "assets/";
}

void SetAssetRoot(const std::string& root) {
    std::lock_guard lock(rootMutex);
    rootOverride = root;
    if (!rootOverride.empty() && rootOverride.back() != '/') rootOverride += '/';
}

bool IsSafeAssetPath(const std::string& relative) {
    if (relative.empty() || relative.front() == '/' || relative.back() == '/') return false;
    size_t start = 0;
    // Walks the parts between slashes: "a//b" gives "a", then an empty part at index 2, and is
    // refused.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        std::string part = relative.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string::npos ||
            part.find('\0') != std::string::npos)
            return false;
        start = end + 1;
    }
    return true;
}

bool ReadAsset(const std::string& relative, std::vector<unsigned char>& bytes, std::string& error) {
    if (!IsSafeAssetPath(relative)) {
        error = "asset path '" + relative + "' is not a plain relative path";
        return false;
    }
    std::string path = AssetRoot() + relative;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = "cannot open asset '" + relative + "': " + SDL_GetError();
        return false;
    }
    Sint64 size = SDL_RWsize(rw);
    // SDL_RWsize is negative when the size is unknown; the upper limit of 1 GiB bounds the
    // allocation below.
    if (size < 0 || size > (Sint64{1} << 30)) {
        SDL_RWclose(rw);
        error = "cannot read asset '" + relative + "': bad size";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    size_t got = size > 0 ? SDL_RWread(rw, bytes.data(), 1, bytes.size()) : 0;
    SDL_RWclose(rw);
    // On a short read `bytes` keeps its new size, so callers must go by the result.
    if (got != bytes.size()) {
        error = "cannot read asset '" + relative + "': short read";
        return false;
    }
    return true;
}

}  // namespace Platform::Backend
