#pragma once
// The thief's hand: an invisible object with a circle collider that the player drags; the rope's free end
// follows its hand point. What is here: the data, the flags and locks, its position, the resets (ToDefault,
// Startup) and the hand's barrier cast. The drag itself (pointer handling, speed, top band, screen-to-world,
// the nut's turn, the speech bubble and sounds) and the per-frame contact tests come with the drag step.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/physics/Physics2D.h"

namespace DrawRope {

class RopeControl;
class Rope;

class MouseInput : public Platform::Component {
  public:
    Platform::Ref<RopeControl> ropeControl;
    Platform::Ref<Rope> rope;
    bool isDrag = false;        // a drag is under way
    bool isLockMove = false;    // drags are ignored
    bool isLockInput = false;   // drags are ignored
    Platform::Vector2 taget{};  // where the hand is heading, world units
    float colRadius =
        0.0f;  // radius of the reward and enemy tests: the hand's circle collider, read at start
    Platform::Ref<Platform::GameObject>
        handPoint;  // empty child of the nut at (-0.2, 0, 0); the rope follows it
    Platform::Ref<Platform::GameObject> chatBox;  // the level's speech bubble
    Platform::Vector2 originScaleChatBox{};       // the bubble's local scale at start-up
    Platform::Vector2 currentPos{};               // pointer position at the last drag event, pixels
    Platform::Vector2 lastPos{};                  // pointer position of the last drag step, pixels
    bool stretching = false;                      // the stretch sound has been considered for this drag
    float lastTime = 0.0f;                        // seconds; when the stretch sound last started
    bool hitReward = false;                       // the hand touched a reward in the last frame's test
    Platform::Color handColor{74.0f / 255.0f, 78.0f / 255.0f, 96.0f / 255.0f,
                              1.0f};  // the rope's normal colour
    bool mouseDown = false;           // the pointer is pressed on the hand
    bool mouseUp = false;             // the pointer was released since the last press
    float lastAngle = 0.0f;           // drag angle at the last turn of the nut, degrees

    void Fields(Platform::FieldVisitor& f) override;

    bool IsDrag() const { return isDrag; }
    void SetIsDrag(bool value) { isDrag = value; }
    bool IsLockMove() const { return isLockMove; }
    void SetIsLockMove(bool value) { isLockMove = value; }
    bool IsLockInput() const { return isLockInput; }
    void SetIsLockInput(bool value) { isLockInput = value; }
    // x and y of the hand's world position.
    Platform::Vector2 Position() const;

    // Flags off, hand at the world origin heading nowhere, and a fresh hand point under the nut.
    void ToDefault();
    // Flags off, hand at startPoint (z unchanged) heading nowhere.
    void Startup(Platform::Vector2 startPoint);

    // Where a hand of `radius` moving from start to end stops against `layerMask`: the first hit beyond its
    // start (contact + unit normal x radius), or `end`. Hits at fraction 0 are skipped so a hand inside a
    // barrier can leave it.
    Platform::Vector2 CircleCast(Platform::Vector2 startPoint, Platform::Vector2 endPoint, float radius,
                                 int layerMask);

  private:
    std::vector<Platform::RaycastHit2D> hits_;  // reused by CircleCast
};

}  // namespace DrawRope
