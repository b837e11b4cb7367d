#include "rope/RopeItemCreater.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "rope/RopeItem.h"

namespace DrawRope {

LONGARM_COMPONENT(RopeItemCreater)

void RopeItemCreater::Fields(Platform::FieldVisitor& f) {
    f("prefabRopeItem", prefabRopeItem);
    f("trashMax", trashMax);
}

namespace {
void CopyLook(const Platform::SpriteRenderer* from, Platform::SpriteRenderer& to) {
    if (!from) return;
    to.sprite = from->sprite;
    to.color = from->color;
    to.sortingOrder = from->sortingOrder;
    to.drawMode = from->drawMode;
}
}  // namespace

RopeItem* RopeItemCreater::CreateItem() {
    while (!trash.empty()) {
        RopeItem* item = trash.front().Get();
        trash.erase(trash.begin());
        if (item && !item->gameObject().destroyPending()) return item;
    }
    return BuildItem();
}

RopeItem* RopeItemCreater::BuildItem() {
    Platform::GameObject* object = Platform::GameObject::Create("RopeItem(Clone)", gameObject().scene());
    object->transform().SetParent(&transform(), false);
    auto* outline = object->AddComponent<Platform::SpriteRenderer>();
    outline->drawMode = Platform::SpriteRenderer::DrawMode::Tiled;
    Platform::GameObject* inner = Platform::GameObject::Create("Rope", gameObject().scene());
    inner->transform().SetParent(&object->transform(), false);
    auto* strip = inner->AddComponent<Platform::SpriteRenderer>();
    strip->drawMode = Platform::SpriteRenderer::DrawMode::Tiled;
    strip->sortingOrder = outline->sortingOrder + 1;
    if (const RopeItem* t = prefabRopeItem.Get()) {
        // Take the template's authored look until it can be cloned whole.
        CopyLook(t->renderBonder.Get(), *outline);
        CopyLook(t->renderRope.Get(), *strip);
    }
    auto* item = object->AddComponent<RopeItem>();
    item->renderBonder = outline;
    item->renderRope = strip;
    if (const RopeItem* t = prefabRopeItem.Get()) item->bonderSize = t->bonderSize;
    return item;
}

void RopeItemCreater::DestroyItem(RopeItem* item) {
    if (!item) return;
    if (trash.size() >= trashMax) {
        Platform::GameObject::Destroy(&item->gameObject());
        return;
    }
    item->SetIsActive(false);
    trash.emplace_back(item);
}

}  // namespace DrawRope
