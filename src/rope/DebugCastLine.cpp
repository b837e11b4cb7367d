/*
 * Starts the rope rig with fixed values, then on request sweeps one segment between four reference
 * objects and turns the resulting path into coloured lines.
 */
#include "rope/DebugCastLine.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "rope/RopeControl.h"

namespace DrawRope {

using Platform::Vector2;

LONGARM_COMPONENT(DebugCastLine)

void DebugCastLine::Fields(Platform::FieldVisitor& f) {
    f("ropeControl", ropeControl);
    f("oldStart", oldStart);
    f("oldEnd", oldEnd);
    f("newStart", newStart);
    f("newEnd", newEnd);
    f("isCastLine", isCastLine);
}

namespace {
Vector2 PositionOf(const Platform::Ref<Platform::GameObject>& o) {
    // An unset reference counts as the world origin, so a sweep still runs with objects missing.
    return o ? o->transform().position().XY() : Vector2{};
}
}  // namespace

void DebugCastLine::Start() {
    RopeControl* rc = ropeControl.Get();
    if (!rc) return;
    rc->ToDefault();
    rc->Startup({0.0f, 1.0f}, {0.0f, -1.0f}, {1.0f, 1.0f}, Platform::Camera::main(), 20.0f);
}

RopeCast::Path DebugCastLine::LineCast() {
    // 0x7FFFFFFF has the low 31 bits set, which leaves out layer 31 alone.
    RopeCast::Path path = RopeCast::LineCast(PositionOf(oldStart), PositionOf(oldEnd), PositionOf(newStart),
                                             PositionOf(newEnd), 0.05f, 0x7FFFFFFF);
    DebugPoints(path);
    return path;
}

void DebugCastLine::DebugPoints(const RopeCast::Path& points) {
    static constexpr Platform::Color kColors[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    lines.clear();
    // Writing i + 1 < size() keeps an empty path from wrapping the unsigned count; four points
    // give three lines.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        lines.push_back({points[i].point, points[i + 1].point, kColors[i % 3]});
}

}  // namespace DrawRope
