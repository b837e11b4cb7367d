/*
 * Keeps one segment's name as the owner of the light, so segments touching the same block cannot
 * switch it off under each other. While A holds it, B's true and B's false both do nothing; once A
 * lets go, B has to report its touch again to light the block.
 */
#include "level/BlockOutline.h"

#include "level/LevelObjectKit.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(BlockOutline)

void BlockOutline::Start() {
    outline = gameObject().GetComponent<Platform::SpriteOutline>();
    if (!outline) LevelObjectKit::Inert(*this, "has no SpriteOutline to light");
    check = false;
    key.clear();
    SetAlpha(0.0f);
}

void BlockOutline::SetAlpha(float alpha) {
    outlineAlpha = alpha;
    if (outline) outline->color.a = alpha;
}

void BlockOutline::TurnOutline(const std::string& newKey, bool value) {
    if (!enabled()) return;
    if (check && value) return;  // already lit
    if (check) {
        // Only the owner may turn it off.
        if (newKey != key) return;
        SetAlpha(0.0f);
        check = false;
        key.clear();
        return;
    }
    key = newKey;
    check = true;
    SetAlpha(value ? 1.0f : 0.0f);
}

}  // namespace Assets::Larkspan::Script
