/*
 * Keeps one owner for a lit block: the first segment to touch it stores its key, further touches
 * change nothing, and a release counts when its key matches the stored one.
 */
#include "level/BlockOutline.h"

#include "platform/core/ComponentRegistry.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(BlockOutline)

void BlockOutline::Start() {
    check = false;
    key.clear();
    outlineAlpha = 0.0f;
}

void BlockOutline::TurnOutline(const std::string& newKey, bool value) {
    if (!enabled()) return;
    if (check && value) return;  // already lit
    if (check) {
        // Only the owner may turn it off.
        if (newKey != key) return;
        outlineAlpha = 0.0f;
        check = false;
        key.clear();
        return;
    }
    key = newKey;
    check = true;
    outlineAlpha = value ? 1.0f : 0.0f;
}

}  // namespace Assets::Larkspan::Script
