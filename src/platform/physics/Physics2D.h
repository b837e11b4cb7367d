#pragma once
// 2D physics queries over the scene's colliders: circle casts, ray casts, overlaps, layers by name.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Vector.h"

namespace Platform {

class Collider2D;

// One hit of a cast or an overlap.
struct RaycastHit2D {
    Collider2D* collider = nullptr;  // nullptr: no hit
    Vector2 point{};                 // contact point on the collider's surface, world units
    Vector2 normal{};       // surface normal at the contact, unit length, pointing out of the collider
    float distance = 0.0f;  // how far the shape travelled before the contact, world units
    float fraction = 0.0f;  // distance / cast length, 0..1
    Vector2 centroid{};     // centre of the cast shape at the contact
    explicit operator bool() const { return collider != nullptr; }
};

// Up to 32 physics layers, named in the project settings (assets/settings.json "physicsLayers").
// Layer 0 is "Default".
struct LayerMask {
    static constexpr int kAllLayers = -1;
    // Index of a layer name, or -1 when no such layer exists.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // Union of the bits of the named layers; names that are no layer add nothing.
    static int GetMask(const std::vector<std::string>& names);
    // Replaces the table of layer names (index = layer); the project settings loader calls it.
    static void SetLayerNames(const std::vector<std::string>& names);
};

class Physics2D {
  public:
    // First collider hit by a circle of `radius` moved from `origin` along `direction` over `distance`.
    // A cast that starts inside a collider reports that collider at fraction 0 with a usable normal.
    // Only enabled colliders on active objects whose layer bit is in `layerMask` are considered.
    // Details: the circle stops within 0.0025 units of the contact. "Inside" means overlapping by more
    // than 0.005 units; a cast that starts touching and moves in reports a fraction just above 0 (1e-6),
    // one that starts touching and moves away or along reports nothing. `direction` need not be unit
    // length; with no direction or a distance of 0 or less the cast is an overlap test at the origin
    // (fraction 0 when overlapping). An infinite distance is cut to 10000 units. Non-finite input or a
    // radius of 0 or less gives no hit and one log line.
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   int layerMask = LayerMask::kAllLayers);
    // Every collider hit along the cast, sorted by fraction. Clears `hits` first; returns the count.
    static int CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                             std::vector<RaycastHit2D>& hits, int layerMask = LayerMask::kAllLayers);
    // First collider hit by a ray (radius 0); a ray starting inside a collider reports it at fraction 0.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance,
                                int layerMask = LayerMask::kAllLayers);
    // A collider touching or overlapping the circle (the one that entered the world first), or nullptr.
    // The All form lists each collider once, in the order they entered the world.
    static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = LayerMask::kAllLayers);
    static int OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& out,
                                int layerMask = LayerMask::kAllLayers);
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::kAllLayers);

    // Moves every collider to its object's current transform; the engine calls it once per frame,
    // queries call it lazily when a transform changed since.
    static void SyncTransforms();
};

}  // namespace Platform
