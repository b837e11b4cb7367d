/*
 * Keeps enabled masks in one shared list, adding them on enable and removing them on disable or
 * destruction, for drawing code to read through Live.
 */
#include "platform/render/SpriteMask.h"

#include "platform/core/ComponentRegistry.h"

namespace Platform {

LONGARM_COMPONENT(SpriteMask)

namespace {
RenderList<SpriteMask>& List() {
    static RenderList<SpriteMask> list;
    return list;
}
}  // namespace

SpriteMask::~SpriteMask() {
    List().Remove(this);
}
void SpriteMask::OnEnable() {
    List().Add(this);
}
void SpriteMask::OnDisable() {
    List().Remove(this);
}
const RenderList<SpriteMask>& SpriteMask::Live() {
    return List();
}

}  // namespace Platform
