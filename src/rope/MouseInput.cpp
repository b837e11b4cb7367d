/*
 * Turns pointer drags into a target point and, on each frame in play, moves the hand towards it
 * until a barrier stops it. Move hands the resulting rope end to Rope, which in turn places the
 * nut on the hand. The enemy and reward tests then run at the nut, so they follow Move within
 * Update. The reward result stays in hitReward, and releasing the pointer over a reward ends play
 * and starts the rope's return. Startup or ToDefault must place the hand before the rope is built
 * from its position.
 */
#include "rope/MouseInput.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/SoundMusicController.h"
#include "level/GameplayController.h"
#include "level/InteractableObjController.h"
#include "level/MapController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/PointerEvent.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/ActionHelper.h"
#include "progress/VariableController.h"
#include "rope/Rope.h"
#include "rope/RopeCast.h"
#include "rope/RopeControl.h"
#include "rope/RopeItem.h"

namespace DrawRope {

using Assets::Larkspan::Script::ActionHelper;
using Assets::Larkspan::Script::GameplayController;
using Assets::Larkspan::Script::GameState;
using Assets::Larkspan::Script::InteractableObjController;
using Assets::Larkspan::Script::SoundMusicController;
using Assets::Larkspan::Script::VariableController;
using Platform::Vector2;
using Platform::Vector3;

LONGARM_COMPONENT(MouseInput)

namespace {

constexpr float kRad2Deg = static_cast<float>(180.0 / std::numbers::pi);
constexpr Platform::Color kRewardColor{0.0f, 1.0f, 1.0f, 1.0f};

bool InPlay() {
    GameplayController* gc = GameplayController::instance;
    return gc && gc->gameState == GameState::play;
}

// The unsigned angle between d and +x in degrees (0..180); 0 when the length product is below 1e-15.
float AngleToXAxis(Vector2 d) {
    float denominator = std::sqrt(d.SqrMagnitude() * 1.0f);
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1 or -1, where acos yields NaN; the clamp prevents
    // that.
    float cosine = std::clamp(d.x / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * kRad2Deg;
}

}  // namespace

void MouseInput::Fields(Platform::FieldVisitor& f) {
    f("ropeControl", ropeControl);
    f("rope", rope);
    f("handColor", handColor);
}

Vector2 MouseInput::Position() const {
    return transform().position().XY();
}

void MouseInput::ToDefault() {
    isDrag = false;
    isLockMove = false;
    isLockInput = false;
    transform().SetPosition({0.0f, 0.0f, 0.0f});
    // The target is taken after the hand has been moved, so Move finds no distance left to cover.
    taget = Position();
    // The previous hand point goes with its reset; the nut keeps exactly one.
    if (Platform::GameObject* old = handPoint.Get()) Platform::GameObject::Destroy(old);
    Platform::GameObject* point = Platform::GameObject::Create("handPoint", gameObject().scene());
    if (Rope* r = rope.Get())
        if (Platform::SpriteRenderer* nut = r->renderNut.Get())
            point->transform().SetParent(&nut->transform(), false);
    point->transform().SetLocalPosition({-0.2f, 0.0f, 0.0f});
    handPoint = point;
}

void MouseInput::Startup(Vector2 startPoint) {
    isDrag = false;
    isLockMove = false;
    isLockInput = false;
    Vector3 p = transform().position();
    transform().SetPosition({startPoint.x, startPoint.y, p.z});
    taget = Position();
    GameplayController* gc = GameplayController::instance;
    // Without a gameplay controller or map controller the bubble is null, and the pointer handlers
    // then leave it alone.
    chatBox = gc && gc->mapController ? gc->mapController->chatBox.Get() : nullptr;
    if (Platform::GameObject* bubble = chatBox.Get()) {
        Vector3 s = bubble->transform().localScale();
        // OnPointerUp restores the bubble to this scale, so it has to be read before a press can
        // shrink it.
        originScaleChatBox = {s.x, s.y};
        originScaleChatBoxZ_ = s.z;
    }
}

void MouseInput::Start() {
    if (Rope* r = rope.Get()) r->Item_SetColor(handColor);
    if (auto* circle = gameObject().GetComponent<Platform::CircleCollider2D>()) colRadius = circle->radius;
}

void MouseInput::SetTaget(Vector2 position) {
    taget = ScreenToWorldPoint(position, 0.0f);
}

Vector2 MouseInput::ScreenToWorldPoint(Vector2 position, float radius) const {
    Platform::Camera* cam = ropeControl ? ropeControl->Cam() : Platform::Camera::main();
    if (!cam) return position;
    Vector3 w = cam->ScreenToWorldPoint({position.x, position.y, 0.0f});
    const float screenW = static_cast<float>(Platform::Screen::width);
    const float screenH = static_cast<float>(Platform::Screen::height);
    const float H = cam->orthographicSize * 2.0f;
    // screenH / H is pixels per world unit. A 1080 x 1920 screen with orthographicSize 5 gives H =
    // 10, 192 pixels per unit and W = 5.625.
    const float W = screenW / (screenH / H);
    const Vector3 c = cam->transform().position();
    const float topArea = ropeControl ? ropeControl->TopArea() : 0.0f;
    Vector2 out;
    if (w.x < c.x - W / 2.0f + radius)
        out.x = c.x - W / 2.0f + radius;
    else
        out.x = std::min(w.x, c.x + W / 2.0f - radius);
    // The top edge is lowered by the reserved band, which is measured on a 1920-pixel-high layout.
    // The screen height cancels out, leaving H * topArea / 1920: with H = 10 and topArea = 192 the
    // band is 1 world unit.
    if (w.y < c.y - H / 2.0f + radius)
        out.y = c.y - H / 2.0f + radius;
    else
        out.y = std::min(w.y, c.y + H / 2.0f - radius - (H / screenH) * (topArea * screenH / 1920.0f));
    return out;
}

Vector2 MouseInput::CircleCast(Vector2 start, Vector2 end, float radius, int layerMask) {
    Vector2 d = end - start;
    Platform::Physics2D::CircleCastAll(start, radius, d, d.Magnitude(), hits_, layerMask);
    // The first entry that qualifies decides the stop, so the result depends on the order in which
    // hits_ is filled. Adding the normal times the radius turns the contact point into the
    // circle's centre.
    for (const Platform::RaycastHit2D& h : hits_)
        if (h.collider && h.fraction > 0.0f) return h.point + h.normal.Normalized() * radius;
    return end;
}

void MouseInput::Update() {
    GameplayController* gc = GameplayController::instance;
    if (!gc) return;
    // Moving comes first so that the contact tests below see this frame's rope and nut.
    if (gc->gameState == GameState::play) Move();
    if (gc->alreadyLose && gc->gameState == GameState::win) return;
    if (Rope* r = rope.Get()) {
        const float minLength = VariableController::RopeSize();
        std::vector<Platform::Ref<RopeItem>> chain = r->items;  // a loss may not change the list under us
        for (auto& ref : chain) {
            RopeItem* item = ref.Get();
            if (!item) continue;
            item->CheckLose();
            // CheckLose runs for each live item, but CheckBlock only for those drawn longer than
            // the RopeSize setting. The game state is read again per item because an earlier check
            // may have ended play.
            Platform::SpriteRenderer* outline = item->renderBonder.Get();
            if (outline && outline->size.x > minLength && gc->gameState == GameState::play)
                item->CheckBlock();
        }
    }
    CheckLose();
    CheckReward();
}

void MouseInput::Move() {
    RopeControl* rc = ropeControl.Get();
    Rope* r = rope.Get();
    if (!rc || !r) return;
    const Vector2 p0 = Position();
    // The step is speed times frame time: 10 units per second over 0.02 s asks for 0.2 units,
    // whatever the frame rate.
    const Vector2 t = RopeCast::PointTowards(p0, taget, rc->MouseInputVelocity() * Platform::Time::deltaTime);
    const Vector2 p1 = CircleCast(p0, t, rc->NutRadius(), rc->BarrierMask());
    const Vector3 p = transform().position();
    transform().SetPosition({p1.x, p1.y, p.z});
    // The nut still stands where the hand was, so the hand point belongs to p0.
    Platform::GameObject* point = handPoint.Get();
    if (!point) return;
    const Vector2 h = point->transform().position().XY();
    // Update_EndPoint also moves the nut, and the hand point with it, onto the hand's new
    // position. h therefore has to be read before the call, and the rope's end trails the hand by
    // one frame.
    if (!RopeCastResult::Coincide(h, p0)) r->Update_EndPoint(h);
}

Platform::RaycastHit2D MouseInput::HitUnderHand(const char* layerName) const {
    const int mask = RopeControl::LayerBit(layerName);
    // A zero mask or a missing rope gives an empty hit, which the callers treat as no contact.
    if (mask == 0 || !rope) return {};
    const Vector2 nut = rope->Nut_GetPosition();
    if (colRadius > 0.0f)
        return Platform::Physics2D::CircleCast(nut, colRadius, {0.0f, 0.0f}, 0.0f, mask);  // an overlap test
    // Without a collider radius the test shrinks to a single point. An overlap query returns only
    // a collider, so the nut's own position serves as the contact point.
    Platform::RaycastHit2D hit;
    hit.collider = Platform::Physics2D::OverlapPoint(nut, mask);
    hit.point = nut;
    return hit;
}

void MouseInput::CheckLose() {
    Platform::RaycastHit2D hit = HitUnderHand("Enemy");
    if (!hit || !GameplayController::instance) return;
    GameplayController::instance->Lose(hit.point,
                                       hit.collider->gameObject().GetComponent<InteractableObjController>());
}

void MouseInput::CheckReward() {
    hitReward = static_cast<bool>(HitUnderHand("Reward"));
    // hitReward is updated even outside play, but the reward colour is applied only in play.
    // Losing contact restores the normal colour in either case.
    if (hitReward && !InPlay()) return;
    if (Rope* r = rope.Get()) r->Item_SetColor(hitReward ? kRewardColor : handColor);
}

void MouseInput::OnPointerDown(const Platform::PointerEvent& e) {
    mouseDown = true;
    mouseUp = false;
    if (!InPlay()) return;
    lastPos = e.position;
    // A restore still pending from the last release would otherwise act against the shrink
    // scheduled here.
    if (chatBoxToOrigin) StopRoutine(chatBoxToOrigin);
    // The action runs later, so it captures a reference it can test again instead of a raw pointer
    // to a bubble that may be gone by then.
    Platform::Ref<Platform::GameObject> bubble = chatBox;
    chatBoxToZero = StartRoutine(ActionHelper::StartAction(
        [this, bubble] {
            if (Platform::GameObject* b = bubble.Get())
                scaleChatBox = Platform::Tween::Scale(b->transform(), 0.0f, 1.0f);
        },
        2.0f, false));
}

void MouseInput::OnPointerDrag(const Platform::PointerEvent& e) {
    if (!InPlay() || isLockMove || isLockInput) return;
    isDrag = true;
    currentPos = e.position;
    const Vector2 d = e.position - lastPos;
    // lastPos is not moved on this early return: two moves of 2 pixels in the same direction are
    // ignored once, then count as 4.
    if (d.Magnitude() < 3.0f) return;  // small moves add up until they reach 3 pixels
    const float a = AngleToXAxis(d);
    // The nut turns only when the angle differs by more than 20 degrees from the last turn, so
    // small wobbles start no new tween. The angle is unsigned and d.y supplies the sign: d = (0,
    // -5) gives a = 90 and a rotation value of -90.
    if (std::fabs(lastAngle - a) > 20.0f) {
        lastAngle = a;
        if (Rope* r = rope.Get())
            if (Platform::SpriteRenderer* nut = r->renderNut.Get())
                rotateNut = Platform::Tween::Rotate(nut->transform(), d.y < 0.0f ? -a : a, 0.1f)
                                .SetEase(Platform::Ease::Linear);
    }
    // The hand follows the finger's movement from wherever it stands.
    Vector2 handScreen = Position();
    if (Platform::Camera* cam = Platform::Camera::main())
        handScreen = cam->WorldToScreenPoint(transform().position()).XY();
    // A radius of 0 lets the target reach the very edge of the view; Move applies the barrier test
    // on the way there.
    taget = ScreenToWorldPoint(handScreen + d, 0.0f);
    lastPos = e.position;
    SoundMusicController* sound = SoundMusicController::instance;
    const float now = static_cast<float>(Platform::Time::time);
    // A new sound must wait for the length of the clip. With a 1.5 s clip started at 10.0, a drag
    // first tested at 11.0 stays silent and one at 11.5 plays.
    if (!stretching && sound && now - lastTime >= SoundMusicController::ClipLength(sound->clipStretch)) {
        lastTime = now;
        sound->PlaySoundStretch();
    }
    // Set even when the sound was skipped, so a drag gets one attempt until the release clears the
    // flag.
    stretching = true;
}

void MouseInput::OnPointerUp(const Platform::PointerEvent& /*e*/) {
    mouseDown = false;
    mouseUp = true;
    if (Rope* r = rope.Get()) r->Item_SetColor(handColor);
    if (!InPlay()) return;
    if (chatBoxToZero) StopRoutine(chatBoxToZero);
    Platform::Ref<Platform::GameObject> bubble = chatBox;
    const Vector3 origin{originScaleChatBox.x, originScaleChatBox.y, originScaleChatBoxZ_};
    chatBoxToOrigin = StartRoutine(ActionHelper::StartAction(
        [this, bubble, origin] {
            if (Platform::GameObject* b = bubble.Get())
                scaleChatBox = Platform::Tween::Scale(b->transform(), origin, 1.0f);
        },
        2.0f, false));
    stretching = false;
    isDrag = false;
    // Cancels the distance still to go; otherwise the hand would keep travelling after the
    // release.
    taget = Position();
    if (!hitReward) return;
    GameplayController* gc = GameplayController::instance;
    // Leaving play before the rope returns stops Move and makes the pointer handlers ignore
    // further drags.
    gc->gameState = GameState::over;
    if (gc->mapController)
        if (Platform::GameObject* hint = gc->mapController->objHint.Get()) hint->SetActive(false);
    Rope* r = rope.Get();
    // Passes the index of the last item: 3 for four items, and -1 for an empty or missing rope.
    gc->ReturnRope(r ? r->Count() - 1 : -1);
}

}  // namespace DrawRope
