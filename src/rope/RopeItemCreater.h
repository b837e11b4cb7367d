#pragma once
// Hands out rope segments and keeps up to trashMax spare ones, so bending the rope every frame reuses
// objects.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace DrawRope {

class RopeItem;

class RopeItemCreater : public Platform::Component {
  public:
    // The segment template. Until scene templates can be cloned, an unset template means a segment built in
    // code: an object with the outline strip and RopeItem, and a first child "Rope" with the inner strip.
    Platform::Ref<RopeItem> prefabRopeItem;
    std::uint32_t trashMax = 10;                 // the pool's capacity
    std::vector<Platform::Ref<RopeItem>> trash;  // inactive segments kept for reuse, oldest first

    void Fields(Platform::FieldVisitor& f) override;

    // The oldest pooled segment (still inactive; the caller activates it), or a new one under this object.
    RopeItem* CreateItem();
    // Pools the segment (deactivated), or destroys its object when the pool already holds trashMax.
    void DestroyItem(RopeItem* item);

  private:
    RopeItem* BuildItem();
};

}  // namespace DrawRope
