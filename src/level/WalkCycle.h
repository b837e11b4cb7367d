#pragma once
// A walking enemy's steps: while its object moves sideways (a patrol tween moves it) the sprite runs through
// the walk frames and faces the way it goes; standing still it keeps its frame.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace Assets::Larkspan::Script {

class WalkCycle : public Platform::Component {
  public:
    std::vector<std::string> frames;  // sprite paths, shown in turn while walking
    float frameSeconds = 0.18f;       // game time each frame shows
    bool artFacesRight = true;        // the frames look towards +x (flipped to walk towards -x)

    void Start() override;
    void Update() override;
    void Fields(Platform::FieldVisitor& f) override;

    int frame() const { return frame_; }
    bool facingRight() const { return facingRight_; }

  private:
    void Show();
    float lastX_ = 0.0f;
    float clock_ = 0.0f;
    int frame_ = 0;
    bool facingRight_ = true;
};

}  // namespace Assets::Larkspan::Script
