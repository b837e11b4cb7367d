#pragma once
// Test components for scene loading, cloning and writing, and a log catcher.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Probes {

using namespace Platform;

// Lifecycle calls of every probe, in order ("Awake Rig", "OnEnable Rig", ...).
extern std::vector<std::string> journal;

struct Waypoint {
    Vector2 at{};
    float wait = 0.0f;
    Ref<Transform> marker;
    void Fields(FieldVisitor& f) {
        f("at", at);
        f("wait", wait);
        f("marker", marker);
    }
};

enum class Mode { Idle = 0, Patrol = 1, Chase = 2 };

class ProbeMark : public Component {
  public:
    int id = 0;
    void Awake() override;
    void OnEnable() override;
    void Fields(FieldVisitor& f) override { f("id", id); }
};

// Journals its Start and its first Update with the frame they ran in ("Start Starter 3").
class ProbeStart : public Component {
  public:
    void Start() override;
    void Update() override;

  private:
    bool updated_ = false;
};

class ProbeRig : public Component {
  public:
    int ropeSize = 3;
    float speed = 1.5f;
    double weight = 0.0;
    bool loop = false;
    std::uint32_t mask = 0;
    int layers = 0;
    std::string label = "x";
    Vector2 start{};
    Vector3 offset{};
    Color tint{};
    Mode mode = Mode::Idle;
    std::vector<float> weights;
    std::vector<std::string> tags;
    Ref<GameObject> hand;
    Ref<Transform> anchor;
    Ref<ProbeMark> mark;
    std::vector<Ref<Transform>> points;
    std::vector<Waypoint> route;
    Waypoint home;
    Ref<GameObject> coin;  // a template to copy at run time

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& f) override {
        f("ropeSize", ropeSize);
        f("speed", speed);
        f("weight", weight);
        f("loop", loop);
        f("mask", mask);
        f("layers", layers);
        f("label", label);
        f("start", start);
        f("offset", offset);
        f("tint", tint);
        f("mode", mode);
        f("weights", weights);
        f("tags", tags);
        f("hand", hand);
        f("anchor", anchor);
        f("mark", mark);
        f("points", points);
        f("route", route);
        f("home", home);
        f("coin", coin);
    }
};

// Collects log lines at warning level and above while it lives.
class LogCatcher {
  public:
    LogCatcher();
    ~LogCatcher();
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

  private:
    static void Sink(Log::Level level, std::string_view message, void* user);
};

// Resets the engine and points the assets root at the test fixtures.
void ResetWorld();

}  // namespace Probes
