#include "platform/render/SpriteRenderer.h"

#include "platform/core/ComponentRegistry.h"

namespace Platform {
LONGARM_COMPONENT(SpriteRenderer)
}
