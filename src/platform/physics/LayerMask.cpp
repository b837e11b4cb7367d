/*
 * Keeps one process-wide table of 32 layer names, indexed by layer number, and converts between
 * names, numbers and bit masks. Lookups read the table as it stands, so a mask built before
 * SetLayerNames keeps the old numbering.
 */
#include <array>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"

namespace Platform {
namespace {

constexpr int kLayerCount = 32;

// Used until the project settings name the layers.
std::array<std::string, kLayerCount>& Names() {
    // Built on the first call; the slots after "Barrier" start out empty.
    static std::array<std::string, kLayerCount> names{"Default", "TransparentFX", "IgnoreRaycast", "Water",
                                                      "UI",      "Enemy",         "Reward",        "Block",
                                                      "Hand",    "Wall",          "Barrier"};
    return names;
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    std::uint32_t mask = 0;
    for (const std::string& n : names) {
        int layer = NameToLayer(n);
        // Shifting an unsigned 1 keeps layer 31 well defined. With the built-in names, "Enemy" (5)
        // and "Wall" (9) give 32 + 512 = 544.
        if (layer >= 0) mask |= std::uint32_t{1} << layer;
    }
    return static_cast<int>(mask);
}

void LayerMask::SetLayerNames(const std::vector<std::string>& names) {
    if (names.size() > static_cast<size_t>(kLayerCount))
        Log::Warn("physics layers: " + std::to_string(names.size()) +
                  " names given, only the first 32 are used");
    auto& table = Names();
    // Visits all 32 slots, so a shorter list also clears the old names beyond its end.
    for (int i = 0; i < kLayerCount; ++i)
        table[static_cast<size_t>(i)] =
            static_cast<size_t>(i) < names.size() ? names[static_cast<size_t>(i)] : "";
}

}  // namespace Platform
