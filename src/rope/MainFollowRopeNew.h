#pragma once
// The thief's body travelling along a drawn arm to its hand, each piece shrinking away under it, then a set
// of objects switched on and another off. Its arm and path are built from the level's hint path by an
// authoring step (Config, run by `levelcheck --config`) and stored with the level; the object starting plays
// the stored result.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"

namespace DrawRope {

class MainFollowRopeNew : public Platform::Component {
  public:
    Platform::Ref<Platform::SpriteRenderer> prefArm;             // one arm piece, drawn with an explicit size
    Platform::Ref<Platform::SpriteRenderer> hand;                // drawn at the end of the arm
    Platform::Ref<Platform::GameObject> body;                    // travels
    std::vector<Platform::Ref<Platform::GameObject>> objActive;  // switched on on arrival
    std::vector<Platform::Ref<Platform::GameObject>> objDeactive;  // switched off on arrival
    bool changeScale = false;
    float newScale = 1.0f;                                 // the body's final uniform scale
    float timeToMove = 1.0f;                               // seconds, the whole travel
    std::vector<Platform::Ref<Platform::GameObject>> arm;  // pieces in path order
    std::vector<float> range;                              // length of each leg
    std::vector<Platform::Ref<Platform::Transform>> pos;   // the points the body visits
    float t0 = 0.0f;                                       // seconds of the first leg

    void Start() override;
    void Fields(Platform::FieldVisitor& f) override;

    // The authoring step: Clear, SetPos, SetArm, SetRangeAndTime. False, with `why`, when the scene has no
    // hint path or the path's first leg has length 0 (nothing is then built).
    bool Config(std::string& why);
    void Clear();
    // The map controller's hint markers (children from the second on) become pos; the body moves to pos[0].
    bool SetPos(std::string& why);
    void SetArm();
    void SetRangeAndTime();
    void SetScale() {}
    void Moving(size_t count, float t, Platform::Vector2 newPos);
    void Finish();
};

}  // namespace DrawRope
