/*
 * Supplies rope segments from a small pool and builds new ones when the pool has none to give.
 * DestroyItem deactivates a segment and appends it to trash; CreateItem takes from the front, and
 * falls back to BuildItem, which copies the template or assembles a plain segment.
 */
#include "rope/RopeItemCreater.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "rope/RopeItem.h"

namespace DrawRope {

LONGARM_COMPONENT(RopeItemCreater)

void RopeItemCreater::Fields(Platform::FieldVisitor& f) {
    f("prefabRopeItem", prefabRopeItem);
    f("trashMax", trashMax);
}

RopeItem* RopeItemCreater::CreateItem() {
    while (!trash.empty()) {
        RopeItem* item = trash.front().Get();
        trash.erase(trash.begin());
        // A pooled segment's object may have been destroyed in the meantime; such entries are
        // dropped and the next one is tried.
        if (item && !item->gameObject().destroyPending()) return item;
    }
    return BuildItem();
}

RopeItem* RopeItemCreater::BuildItem() {
    if (const RopeItem* t = prefabRopeItem.Get()) {
        Platform::GameObject* copy = Platform::GameObject::Instantiate(t->gameObject(), &transform());
        // A copy without a RopeItem is treated like a failed one: the error is logged and the
        // plain build below runs.
        if (RopeItem* item = copy ? copy->GetComponent<RopeItem>() : nullptr) return item;
        Platform::Log::Error(
            "RopeItemCreater: the segment template could not be copied; building a plain one");
    }
    // No template: an object with the outline strip and the segment, and a first child with the inner strip.
    Platform::GameObject* object = Platform::GameObject::Create("RopeItem(Clone)", gameObject().scene());
    object->transform().SetParent(&transform(), false);
    auto* outline = object->AddComponent<Platform::SpriteRenderer>();
    outline->drawMode = Platform::SpriteRenderer::DrawMode::Tiled;
    Platform::GameObject* inner = Platform::GameObject::Create("Rope", gameObject().scene());
    inner->transform().SetParent(&object->transform(), false);
    auto* strip = inner->AddComponent<Platform::SpriteRenderer>();
    strip->drawMode = Platform::SpriteRenderer::DrawMode::Tiled;
    // Draws the inner strip above the outline strip.
    strip->sortingOrder = outline->sortingOrder + 1;
    auto* item = object->AddComponent<RopeItem>();
    item->renderBonder = outline;
    item->renderRope = strip;
    return item;
}

void RopeItemCreater::DestroyItem(RopeItem* item) {
    if (!item) return;
    // With trashMax 10, a segment returned while ten are waiting is destroyed; a trashMax of 0
    // turns pooling off.
    if (trash.size() >= trashMax) {
        Platform::GameObject::Destroy(&item->gameObject());
        return;
    }
    item->SetIsActive(false);
    trash.emplace_back(item);
}

}  // namespace DrawRope
