#pragma once
// A headless game for level tests: the main scene (camera, flow controller, sound, panels) from JSON, level
// scenes written as JSON files under a temporary assets folder, the pointer driven through the real routing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "level/GameplayController.h"
#include "level/MapController.h"
#include "platform/core/Log.h"
#include "platform/core/Vector.h"
#include "rope/MouseInput.h"
#include "rope/Rope.h"
#include "rope/RopeControl.h"
#include "rope/RopeItem.h"

namespace LevelTest {

using namespace Assets::Larkspan::Script;
using Platform::Vector2;

// Collects log lines of one level or above while it lives.
class LogCapture {
  public:
    explicit LogCapture(Platform::Log::Level least = Platform::Log::Level::Error);
    ~LogCapture();
    std::vector<std::string> lines;
    Platform::Log::Level least;
};

// A level scene; the parts are JSON snippets so that a test can replace one of them.
struct LevelSpec {
    std::string mapFields =
        R"("objReward": "Map/Reward", "objPlayer": "Map/Thief", "objStartPoint": "Map/Start",
           "objEndPoint": "Map/End", "ropeControl": "Map/Rig", "chatBox": "Map/Chat", "sprMask": "Map/Mask",
           "objHint": "Map/Hint")";
    std::string reward =
        R"({"name": "Reward", "layer": "Reward", "position": [0, 3],
            "components": [{"type": "CircleCollider2D", "fields": {"radius": 0.5}},
                           {"type": "InteractableObjController"}]})";
    std::string rig =
        R"({"name": "Rig", "components": [{"type": "RopeControl", "fields": {
              "rope": "Map/Rig/Chain", "mouseInput": "Map/Rig/Hand", "barrierLayers": ["Wall"],
              "ropeSize": 0.2, "nutRadius": 0.3, "nutVelocity": 20, "topArea": 200}}],
            "children": [
              {"name": "Chain", "components": [{"type": "Rope", "fields": {"ropeControl": "Map/Rig",
                 "ropeItemCreater": "Map/Rig/Chain/Items", "mouseInput": "Map/Rig/Hand",
                 "renderNut": "Map/Rig/Chain/Nut"}}],
               "children": [{"name": "Items", "components": [{"type": "RopeItemCreater",
                              "fields": {"prefabRopeItem": {"template": "RopeItem"}}}]},
                            {"name": "Nut", "components": [{"type": "SpriteRenderer"}]}]},
              {"name": "Hand", "layer": "Hand", "components": [
                 {"type": "CircleCollider2D", "fields": {"radius": 0.3}},
                 {"type": "MouseInput", "fields": {"ropeControl": "Map/Rig", "rope": "Map/Rig/Chain"}}]}]})";
    std::string extra;  // more children of the map root, each followed by a comma
    std::string start = "[0, -3]";
    std::string end = "[0, -2]";
    bool withMapController = true;

    // The scene file: one map root named "Map".
    std::string Json() const;
    // The scene file's "templates" member (the rope segment).
    static std::string Templates();
    // The map root object alone, named `name` (its references follow the name).
    std::string MapObject(const std::string& name, bool active = true) const;
};

class LevelWorld : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "scenes/SceneMap <number>.json".
    void WriteLevel(int number, const LevelSpec& desc);
    void WriteFile(const std::string& relative, const std::string& text);
    // Runs frames of 1/60 s.
    static void Frames(int n = 1);
    static void Seconds(float s);
    // SetupMap(index) and frames until the level plays (or `limit` frames pass).
    void StartLevel(int index, int limit = 10);
    // Writes level 1 with `extra` children of its root (each followed by a comma) and starts it.
    void PlayWith(const std::string& extra);
    // A child of the playing level's root by path ("Door", "Follow/Body"); fails the test when missing.
    Platform::GameObject& InMap(const std::string& path) const;

    // The pointer in screen pixels (origin bottom-left), through the real routing.
    static void Down(Vector2 screen);
    static void Move(Vector2 screen);
    static void Up(Vector2 screen);
    static Vector2 ScreenOf(Vector2 world);

    GameplayController& gc() const { return *GameplayController::instance; }
    MapController& map() const { return *gc().mapController; }
    DrawRope::MouseInput& hand() const { return *map().ropeControl->mouseInput; }
    DrawRope::Rope& rope() const { return *map().ropeControl->rope; }
    Platform::Transform& nut() const { return rope().renderNut->transform(); }
    long Requests(const std::string& what) const;

    std::filesystem::path root;
};

}  // namespace LevelTest
