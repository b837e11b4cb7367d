#pragma once
// Holds the rope rig's tunable settings; the level flow resets, starts and queries the rope through it.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/render/Camera.h"

namespace DrawRope {

class Rope;
class MouseInput;

class RopeControl : public Platform::Component {
  public:
    Platform::Ref<Rope> rope;
    Platform::Ref<MouseInput> mouseInput;
    std::string clipRopeMove;                // asset path of the rope-movement clip; nothing plays it
    float ropeSize = 0.5f;                   // rope thickness, world units, above 0; half is the cast radius
    float nutRadius = 0.5f;                  // radius of the hand cast against barriers, world units
    float nutVelocity = 20.0f;               // hand's top speed, world units per second, at least 1
    float topArea = 200.0f;                  // top band the hand may not enter, pixels of a 1920-high screen
    std::vector<std::string> barrierLayers;  // layers whose colliders stop the hand and the rope
    int barrierMask = -1;                    // mask of barrierLayers; -1: not resolved yet
    Platform::Vector2 startPoint{};          // the fixed anchor (the thief's shoulder)
    Platform::Vector2 endPoint{};            // where the hand rests; the rope is complete while it ends here
    Platform::Ref<Platform::Camera> cam;     // for screen-to-world conversion; set by Startup
    float limitDistance = -1.0f;             // greatest total rope length; 0 or less: no limit

    void Fields(Platform::FieldVisitor& f) override;

    const std::string& ClipRopeMove() const { return clipRopeMove; }
    float RopeSize() const { return ropeSize; }
    float NutRadius() const { return nutRadius; }
    float MouseInputVelocity() const { return nutVelocity; }
    float TopArea() const { return topArea; }
    // Resolved once from barrierLayers on the first read (unknown names add nothing, and are logged).
    int BarrierMask();
    Platform::Vector2 StartPoint() const { return startPoint; }
    Platform::Vector2 EndPoint() const { return endPoint; }
    Platform::Vector2 RopeNutPosition() const;
    // `cam` when set, otherwise the main camera (none when there is no camera).
    Platform::Camera* Cam() const;
    float LimitDistance() const { return limitDistance > 0.0f ? limitDistance : -1.0f; }
    bool RopeComplete() const;
    bool RopeDrag() const;
    float RopeDistance() const;
    bool RopeLockMove() const;
    void SetRopeLockMove(bool value);
    bool RopeLockInput() const;
    void SetRopeLockInput(bool value);

    // No length limit, then the hand and the chain back to their defaults (no segments, hand at the origin).
    void ToDefault();
    // Stores the points, camera and limit, places the hand, then builds the first segment to it.
    // Non-finite points are logged and refused; the rope keeps its shape.
    void Startup(Platform::Vector2 startPoint, Platform::Vector2 endPoint,
                 Platform::Vector2 ropeNut_StartPoint, Platform::Camera* cam, float limitDistance);
    Platform::Vector2 Item_PointOfRope(float distance) const;
    void TestRopeSize();
    void DeleteTest();

    // The bit of a named physics layer, or 0 (logged once per name) when no such layer exists.
    static int LayerBit(const char* layerName);
};

}  // namespace DrawRope
