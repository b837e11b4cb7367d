#pragma once
// Data assets by name from the game's resources folder (<folder>/<path>.json), loaded once and kept until
// freed.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace Platform {

class Resources {
  public:
    // A loaded asset of type T named `path` ("SkinController", "maps/Challenge"), or nullptr when it cannot
    // be loaded (logged). The same T and path give the same object until it is freed. T is an Object with a
    // default constructor and Fields(FieldVisitor&); its JSON object is read through the installed reader.
    template <class T>
    static T* Load(const std::string& path);

    // Frees a loaded asset now: Refs to it read empty and the next Load reads it again. Others are ignored.
    static void Destroy(Object* asset);
    // Frees every loaded asset (tests, shutdown).
    static void UnloadAll();

    // Fills an object's fields from a JSON document; false with `error` set on bad input. By default the
    // data layer's field reader does it (one JSON object, field names as keys, no references); an empty
    // reader restores that default.
    using JsonReader = std::function<bool(
        const std::string& json, const std::function<void(FieldVisitor&)>& fields, std::string& error)>;
    static void SetJsonReader(JsonReader reader);

    // Builds assets of one type in code instead of reading JSON (tests, generated data); empty restores JSON.
    template <class T>
    static void SetLoader(std::function<std::unique_ptr<T>(const std::string& path)> loader) {
        LoaderFor<T>() = std::move(loader);
    }

    // The folder resources are read from; empty restores the default, Assets::Root() + "resources/".
    static void SetFolder(std::string folder);
    // True for a resource name of plain parts ("a/b"): no leading '/', no ".", "..", '\\' or empty part.
    static bool IsSafePath(const std::string& path);

  private:
    template <class T>
    static std::function<std::unique_ptr<T>(const std::string&)>& LoaderFor() {
        static std::function<std::unique_ptr<T>(const std::string&)> loader;
        return loader;
    }
    static Object* Find(std::type_index type, const std::string& path);
    static Object* Keep(std::type_index type, const std::string& path, std::unique_ptr<Object> asset);
    // Reads <folder>/<path>.json and fills `fields` from it; false with `error` set.
    static bool ReadJson(const std::string& path, const std::function<void(FieldVisitor&)>& fields,
                         std::string& error);
};

template <class T>
T* Resources::Load(const std::string& path) {
    static_assert(std::is_base_of_v<Object, T>, "resources are Platform::Object types");
    if (Object* found = Find(typeid(T), path)) return static_cast<T*>(found);
    if (!IsSafePath(path)) {
        Log::Error("resource name '" + path + "' is not a plain relative name");
        return nullptr;
    }
    std::unique_ptr<T> asset;
    if (auto& loader = LoaderFor<T>()) {
        asset = loader(path);
        if (!asset) Log::Error("resource '" + path + "' could not be built");
    } else {
        asset = std::make_unique<T>();
        std::string error;
        if (!ReadJson(
                path, [&](FieldVisitor& f) { asset->Fields(f); }, error)) {
            Log::Error("resource '" + path + "': " + error);
            asset.reset();
        }
    }
    if (!asset) return nullptr;
    return static_cast<T*>(Keep(typeid(T), path, std::move(asset)));
}

}  // namespace Platform
