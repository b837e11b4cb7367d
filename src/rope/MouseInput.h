#pragma once
// The thief's hand: an invisible object with a circle collider that the player presses and drags. It moves
// towards the finger at its top speed without entering a barrier, hands the rope's free end its new place
// every frame, runs the contact tests that lose or win the level, turns the nut towards the drag, plays the
// stretch sound and shrinks the speech bubble while the hand is held.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector.h"
#include "platform/physics/Physics2D.h"
#include "platform/tween/Tween.h"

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
    Platform::Tween scaleChatBox;                 // read by nothing
    Platform::Vector2 originScaleChatBox{};       // the bubble's local scale at start-up
    Platform::Vector2 currentPos{};               // pointer position at the last drag event, pixels
    Platform::Vector2 lastPos{};                  // pointer position of the last drag step, pixels
    bool stretching = false;                      // the stretch sound has been considered for this drag
    float lastTime = 0.0f;                        // seconds; when the stretch sound last started
    bool hitReward = false;                       // the hand touched a reward in the last frame's test
    Platform::Color handColor{74.0f / 255.0f, 78.0f / 255.0f, 96.0f / 255.0f,
                              1.0f};          // the rope's normal colour
    bool mouseDown = false;                   // the pointer is pressed on the hand
    bool mouseUp = false;                     // the pointer was released since the last press
    Platform::RoutineHandle chatBoxToZero;    // pending shrink of the speech bubble
    Platform::RoutineHandle chatBoxToOrigin;  // pending restore of the speech bubble
    Platform::Tween rotateNut;                // read by nothing
    float lastAngle = 0.0f;                   // drag angle at the last turn of the nut, degrees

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

    // taget := the screen position converted (nothing calls it). SetRadius does nothing.
    void SetTaget(Platform::Vector2 position);
    void SetRadius() {}
    // A screen position (pixels) as a world point inside the camera's view, `radius` in from its edges and
    // below the top band; the input unchanged when there is no camera.
    Platform::Vector2 ScreenToWorldPoint(Platform::Vector2 position, float radius) const;

    // Where a hand of `radius` moving from start to end stops against `layerMask`: the first hit beyond its
    // start (contact + unit normal x radius), or `end`. Hits at fraction 0 are skipped so a hand inside a
    // barrier can leave it.
    Platform::Vector2 CircleCast(Platform::Vector2 startPoint, Platform::Vector2 endPoint, float radius,
                                 int layerMask);

    void Start() override;
    void Update() override;
    void OnPointerDown(const Platform::PointerEvent& e) override;
    void OnPointerDrag(const Platform::PointerEvent& e) override;
    void OnPointerUp(const Platform::PointerEvent& e) override;

    // Per-frame work: moving towards taget, the hand's enemy test, the reward test.
    void Move();
    void CheckLose();
    void CheckReward();

  private:
    // The first collider of `layerName` under the nut's circle, with the contact point.
    Platform::RaycastHit2D HitUnderHand(const char* layerName) const;

    std::vector<Platform::RaycastHit2D> hits_;  // reused by CircleCast
    float originScaleChatBoxZ_ = 1.0f;
};

}  // namespace DrawRope
