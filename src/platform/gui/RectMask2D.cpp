#include "platform/gui/RectMask2D.h"

#include "platform/core/ComponentRegistry.h"

namespace Platform {

LONGARM_COMPONENT(RectMask2D)

}  // namespace Platform
