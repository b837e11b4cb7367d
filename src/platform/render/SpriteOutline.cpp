/*
 * Keeps an outline and the SpriteRenderer it belongs to pointing at each other: Target makes the
 * link on demand, and disabling the outline or destroying either side clears it through Unlink.
 */
#include "platform/render/SpriteOutline.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace Platform {

LONGARM_COMPONENT(SpriteOutline)

namespace {
RenderList<SpriteOutline>& List() {
    static RenderList<SpriteOutline> list;
    return list;
}
}  // namespace

SpriteOutline::~SpriteOutline() {
    List().Remove(this);
    Unlink(target_);
}

void SpriteOutline::OnEnable() {
    List().Add(this);
}

void SpriteOutline::OnDisable() {
    List().Remove(this);
    Unlink(target_);
}

const RenderList<SpriteOutline>& SpriteOutline::Live() {
    return List();
}

SpriteRenderer* SpriteOutline::Target() {
    if (target_) return target_;
    SpriteRenderer* r = gameObject().GetComponent<SpriteRenderer>();
    // A renderer that already has an outline keeps it, so a second outline on the object gets
    // nullptr until the first one unlinks.
    if (r && !r->outline_) {
        r->outline_ = this;
        target_ = r;
    }
    return target_;
}

void SpriteOutline::Unlink(SpriteRenderer* renderer) {
    if (!renderer || renderer != target_) return;
    if (renderer->outline_ == this) renderer->outline_ = nullptr;
    target_ = nullptr;
}

}  // namespace Platform
