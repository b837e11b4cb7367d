/*
 * Looks a path up in a process-wide map and, on a miss, reads and parses the asset and stores the
 * result, so later loads of that path share one object.
 */
#include "platform/anim/SkeletonLoader.h"

#include <unordered_map>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace Platform::Anim {

namespace {
// A function-local static is built on first use, so a load during another file's static
// initialisation still finds a constructed map.
std::unordered_map<std::string, std::shared_ptr<const SkeletonData>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<const SkeletonData> SkeletonLoader::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    AssetData file = Assets::Read(path);
    if (!file) {
        Log::Error("skeleton: " + file.error);
        return nullptr;
    }
    std::string error;
    auto data = Parse(file.data, path, error);
    if (!data) {
        Log::Error("skeleton " + error);
        return nullptr;
    }
    cache.emplace(path, data);
    return data;
}

void SkeletonLoader::ClearCache() {
    Cache().clear();
}

}  // namespace Platform::Anim
