#pragma once
// The thief's arm: a chain of straight segments from the anchor to the hand. It keeps the running length and
// completion, and moves its free end each frame by writing the path the cast routines return.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/render/SpriteRenderer.h"
#include "rope/RopeCast.h"

namespace DrawRope {

class RopeControl;
class RopeItemCreater;
class RopeItem;
class MouseInput;

class Rope : public Platform::Component {
  public:
    Platform::Ref<RopeControl> ropeControl;
    Platform::Ref<RopeItemCreater> ropeItemCreater;
    Platform::Ref<MouseInput> mouseInput;
    Platform::Ref<Platform::SpriteRenderer> renderNut;     // the hand sprite at the tip
    std::vector<Platform::Ref<RopeItem>> items;            // index 0 starts at the anchor
    float distance = 0.0f;                                 // running total length, world units
    bool isComplete = false;                               // the last segment ends at RopeControl.EndPoint
    Platform::Color currentColor{1.0f, 1.0f, 1.0f, 1.0f};  // given to the segments when isComplete changes
    Platform::Ref<RopeItem> newItemTest;
    std::string newItemTestName = "super(Clone)";

    void Fields(Platform::FieldVisitor& f) override;

    float Distance() const { return distance; }
    bool IsComplete() const { return isComplete; }
    int Count() const { return static_cast<int>(items.size()); }
    RopeItem* Item(int index) const;

    // Hands every segment back to the factory; no segments, length 0, not complete.
    void ToDefault();
    // One segment from RopeControl.StartPoint to the hand's position; the nut placed.
    void Startup();
    // Moves the free end to newEndPoint, bending round or unwrapping from barriers. Non-finite input is
    // logged and ignored (the rope keeps its shape).
    void Update_EndPoint(Platform::Vector2 newEndPoint);

    Platform::Vector2 Nut_GetPosition() const;
    // Scales the nut so that it is drawn 2 x nutRadius wide and high.
    void Nut_SetSize();
    void Nut_SetSelect(bool isSelect);
    // Colours the sprite on each segment's object and on its first child.
    void Item_SetColor(Platform::Color color);
    // The point at arc length `distance` from the anchor; (0, 0) with no segment.
    Platform::Vector2 Item_PointOfRope(float d) const;

    // Authoring aids: a black test segment across the map's points, and its removal.
    void Test();
    void DeleteTest();

    RopeItem* Item_Add(Platform::Vector2 startPoint, Platform::Vector2 endPoint);
    void Item_Remove(int index);
    void MoveLastItem(const RopeCast::Path& points, float minDistance);
    void CheckComplete();
    void Nut_SetPosition();

  private:
    bool warnedBadEnd_ = false;
    // The frame's cast path and its scratch copy, kept so that a frame allocates nothing.
    RopeCast::Path castPath_, castScratch_;
};

}  // namespace DrawRope
