/*
 * Gives the rest of the game one place to set up, reset and query the rope, and holds the settings
 * the rope works from. Most calls are passed on to the Rope and MouseInput references; when a
 * reference is unset, queries return false, zero or a zero vector and commands do nothing. Startup
 * stores the points, camera and limit before it starts the hand and then the rope, so both can
 * read the new values from here.
 */
#include "rope/RopeControl.h"

#include <cmath>
#include <set>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"
#include "rope/MouseInput.h"
#include "rope/Rope.h"

namespace DrawRope {

using Platform::Vector2;

LONGARM_COMPONENT(RopeControl)

void RopeControl::Fields(Platform::FieldVisitor& f) {
    f("rope", rope);
    f("mouseInput", mouseInput);
    f("clipRopeMove", clipRopeMove);
    f("ropeSize", ropeSize);
    f("nutRadius", nutRadius);
    f("nutVelocity", nutVelocity);
    f("topArea", topArea);
    f("barrierLayers", barrierLayers);
    f("barrierMask", barrierMask);
    f("startPoint", startPoint);
    f("endPoint", endPoint);
    f("cam", cam);
    f("limitDistance", limitDistance);
}

namespace {
bool Finite(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Layer names from scene data are logged once each, cut to a sane length.
void WarnMissingLayer(const std::string& who, const std::string& name) {
    static std::set<std::string> warned;
    // The set keeps the full name and is shared by both callers, so a name reported by one is not
    // reported again by the other. Only the message is cut to 64 characters.
    if (!warned.insert(name).second) return;
    Platform::Log::Warn(who + ": physics layer \"" + name.substr(0, 64) +
                        "\" does not exist; it matches nothing");
}
}  // namespace

// Layer 3 gives 1 << 3 = 8. A result of 0 lets a caller skip its physics query.
int RopeControl::LayerBit(const char* layerName) {
    int layer = Platform::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        WarnMissingLayer("rope", layerName);
        return 0;
    }
    return 1 << layer;
}

int RopeControl::BarrierMask() {
    // Any value but -1 counts as resolved, so later edits to barrierLayers have no effect until
    // barrierMask is set back to -1.
    if (barrierMask != -1) return barrierMask;
    if (barrierLayers.empty())
        Platform::Log::Warn("RopeControl: no barrier layers; nothing stops the rope or the hand");
    // This pass only logs unknown names; GetMask below builds the mask.
    for (const std::string& name : barrierLayers)
        if (Platform::LayerMask::NameToLayer(name) < 0) WarnMissingLayer("RopeControl barrier layers", name);
    barrierMask = Platform::LayerMask::GetMask(barrierLayers);
    return barrierMask;
}

Platform::Camera* RopeControl::Cam() const {
    return cam ? cam.Get() : Platform::Camera::main();
}

Vector2 RopeControl::RopeNutPosition() const {
    return rope ? rope->Nut_GetPosition() : Vector2{};
}

bool RopeControl::RopeComplete() const {
    return rope && rope->IsComplete();
}
bool RopeControl::RopeDrag() const {
    return mouseInput && mouseInput->IsDrag();
}
float RopeControl::RopeDistance() const {
    return rope ? rope->Distance() : 0.0f;
}

bool RopeControl::RopeLockMove() const {
    return mouseInput && mouseInput->IsLockMove();
}
void RopeControl::SetRopeLockMove(bool value) {
    if (mouseInput) mouseInput->SetIsLockMove(value);
}
bool RopeControl::RopeLockInput() const {
    return mouseInput && mouseInput->IsLockInput();
}
void RopeControl::SetRopeLockInput(bool value) {
    if (mouseInput) mouseInput->SetIsLockInput(value);
}

// Leaves startPoint, endPoint and cam as they were; the next accepted Startup replaces them.
void RopeControl::ToDefault() {
    limitDistance = -1.0f;
    if (mouseInput) mouseInput->ToDefault();
    if (rope) rope->ToDefault();
}

void RopeControl::Startup(Vector2 start, Vector2 end, Vector2 ropeNut_StartPoint, Platform::Camera* camera,
                          float limit) {
    // Checked before the first write, so a refused call leaves every field unchanged.
    if (!Finite(start) || !Finite(end) || !Finite(ropeNut_StartPoint)) {
        Platform::Log::Error(
            "RopeControl.Startup: the start, end and hand points must be finite; the rope is not started");
        return;
    }
    cam = camera;
    startPoint = start;
    endPoint = end;
    // A NaN limit is stored as -1. A limit of 0 is stored as given, and LimitDistance() still
    // reports it as -1.
    limitDistance = std::isnan(limit) ? -1.0f : limit;
    if (mouseInput) mouseInput->Startup(ropeNut_StartPoint);
    if (rope) rope->Startup();
}

Vector2 RopeControl::Item_PointOfRope(float distance) const {
    return rope ? rope->Item_PointOfRope(distance) : Vector2{};
}

void RopeControl::TestRopeSize() {
    if (rope) rope->Test();
}

void RopeControl::DeleteTest() {
    if (rope) rope->DeleteTest();
}

}  // namespace DrawRope
