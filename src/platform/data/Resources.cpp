/*
 * Owns the loaded assets in one list shared by the whole program, keyed by type and path, and
 * reads the JSON they are filled from. The header's Load searches with Find, checks the name with
 * IsSafePath, builds the object through a loader or ReadJson, and hands it to Keep. The list then
 * owns it until Destroy or UnloadAll.
 */
#include "platform/data/Resources.h"

#include <SDL.h>

#include "platform/core/Assets.h"
#include "platform/data/backend/ResourceJson.h"

#include <algorithm>
#include <vector>

namespace Platform {
namespace {

struct Entry {
    std::type_index type;
    std::string path;
    std::unique_ptr<Object> asset;
};

struct State {
    std::vector<Entry> loaded;
    Resources::JsonReader reader;
    std::string folder;  // empty: the default next to the program
};

// Built on first use, so it is ready even for calls made during static initialization.
State& state() {
    static State s;
    return s;
}

std::string Folder() {
    if (!state().folder.empty()) return state().folder;
    return Assets::Root() + "resources/";
}

// Whole file through SDL_RWops, which also reads from an Android package.
bool ReadFile(const std::string& file, std::string& text, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        error = std::string("cannot open: ") + SDL_GetError();
        return false;
    }
    constexpr Sint64 kMaxBytes = 16 * 1024 * 1024;  // data assets are small; refuse anything absurd
    Sint64 size = SDL_RWsize(rw);
    // SDL reports an unknown size as a negative number, so this is tested before the cast to
    // size_t.
    if (size < 0 || size > kMaxBytes) {
        SDL_RWclose(rw);
        error = "unreadable or larger than 16 MB";
        return false;
    }
    text.resize(static_cast<size_t>(size));
    // An empty file skips the read and succeeds with empty text; judging its content is left to
    // the JSON reader.
    size_t got = size > 0 ? SDL_RWread(rw, text.data(), 1, text.size()) : 0;
    SDL_RWclose(rw);
    if (got != text.size()) {
        error = "short read";
        return false;
    }
    return true;
}

}  // namespace

// Checks each part between slashes: "maps/Challenge" passes, while "/a", "a//b" and "a/../b" fail.
// The `<=` in the loop also rejects "a/", whose last part is empty.
bool Resources::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string_view::npos ||
            part.find('\0') != std::string_view::npos || part.find(':') != std::string_view::npos)
            return false;
        start = end + 1;
    }
    return true;
}

// Both type and path must match, so one path can hold separate assets of different types.
Object* Resources::Find(std::type_index type, const std::string& path) {
    for (const Entry& e : state().loaded)
        if (e.type == type && e.path == path) return e.asset.get();
    return nullptr;
}

// Does not look for an existing entry; Load calls Find first. The returned pointer survives growth
// of the list, because only the owning pointers move.
Object* Resources::Keep(std::type_index type, const std::string& path, std::unique_ptr<Object> asset) {
    state().loaded.push_back(Entry{type, path, std::move(asset)});
    return state().loaded.back().asset.get();
}

void Resources::Destroy(Object* asset) {
    auto& list = state().loaded;
    auto it =
        std::find_if(list.begin(), list.end(), [asset](const Entry& e) { return e.asset.get() == asset; });
    if (it == list.end()) return;
    std::unique_ptr<Object> dying = std::move(it->asset);
    list.erase(it);
    dying.reset();  // after the erase: a destructor that loads again finds a consistent list
}

// The list is emptied by the swap before any asset dies, so destructors that run at the end of
// this function do not see half-freed entries.
void Resources::UnloadAll() {
    std::vector<Entry> dying;
    dying.swap(state().loaded);
}

void Resources::SetJsonReader(JsonReader reader) {
    state().reader = std::move(reader);
}

void Resources::SetFolder(std::string folder) {
    // ReadJson joins folder and name directly, so "data" must become "data/" to give
    // "data/x.json".
    if (!folder.empty() && folder.back() != '/') folder += '/';
    state().folder = std::move(folder);
}

// Does not check `path` itself; Load does so before calling. An open or read failure returns
// before any field is touched.
bool Resources::ReadJson(const std::string& path, const std::function<void(FieldVisitor&)>& fields,
                         std::string& error) {
    std::string text;
    if (!ReadFile(Folder() + path + ".json", text, error)) return false;
    if (!state().reader) return Data::ReadResourceJson(text, fields, error);
    return state().reader(text, fields, error);
}

}  // namespace Platform
