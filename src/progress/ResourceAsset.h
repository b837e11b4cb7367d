#pragma once
// A handle on a named data asset of the resources folder, loaded on first use (the skin catalogue, the
// challenge states).

#include <string>
#include <utility>

#include "platform/core/Object.h"
#include "platform/data/Resources.h"

namespace Assets::Larkspan::Script {

template <class T>
class ResourceAsset {
  public:
    explicit ResourceAsset(std::string resourcePath) : path(std::move(resourcePath)) {}

    // The asset named `path`, loaded when first asked for and again once the loaded one was destroyed;
    // nullptr (logged) when it cannot be loaded, and tried again on the next call.
    T* Value() {
        if (!asset) asset = Platform::Resources::Load<T>(path);
        return asset.Get();
    }

    const std::string path;

  private:
    Platform::Ref<T> asset;
};

}  // namespace Assets::Larkspan::Script
