/*
 * Enters a renderer in one shared list while it is enabled, and takes it out again on disable or
 * destruction.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/SpriteOutline.h"

namespace Platform {

LONGARM_COMPONENT(SpriteRenderer)

namespace {
RenderList<SpriteRenderer>& List() {
    static RenderList<SpriteRenderer> list;
    return list;
}
}  // namespace

SpriteRenderer::~SpriteRenderer() {
    List().Remove(this);
    // The outline holds a raw pointer back to this renderer; Unlink clears both ends.
    if (outline_) outline_->Unlink(this);
}

void SpriteRenderer::OnEnable() {
    List().Add(this);
}
void SpriteRenderer::OnDisable() {
    List().Remove(this);
}
const RenderList<SpriteRenderer>& SpriteRenderer::Live() {
    return List();
}

}  // namespace Platform
