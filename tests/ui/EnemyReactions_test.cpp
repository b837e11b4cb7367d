// Every enemy of the shipped levels reacts when it catches the thief (its caught pose, a shake or a flash,
// through its own on-lose objects), and the patrolling guard walks, faces the way he goes and stops when
// he catches the thief.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "level/EnemyReaction.h"
#include "level/InteractableObjController.h"
#include "level/MapController.h"
#include "level/WalkCycle.h"
#include "platform/core/Screen.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/VariableController.h"
#include "ui/PanelHome.h"

using namespace GameTest;
using namespace Assets::Larkspan::Script;

namespace {

// Catches the thief with each enemy of the shipped levels and watches what the player would see. A
// test starts a level, finds the enemy under the map, records its sprite, colour or position at
// rest, calls Lose with that enemy, then samples the following frames against the record. Timing
// is shared by all the tests: the reaction begins 0.95 s after the touch, so every check of it
// waits at least that long. A last test looks at rendered pixels instead of objects.
class EnemyReactions : public GameWorld {
  protected:
    bool ShippedLevels() const override { return true; }
    void SetUp() override {
        GameWorld::SetUp();
        Open();
    }
    // The index is stored before home is shown, because home takes up the stored level when it
    // opens. Showing home again also lets the same level be started after a loss.
    void Play(int index) {
        VariableController::SetCurrentMapId(index);
        PanelHome::instance->Show(false);
        Frames(2);
        PlayFromHome();
    }
    // The level's enemies, by name.
    std::vector<std::string> Enemies() const {
        std::vector<std::string> names;
        const int layer = Platform::LayerMask::NameToLayer("Enemy");
        std::function<void(Platform::Transform&)> walk = [&](Platform::Transform& t) {
            // Both conditions are needed for an object to count: the Enemy layer and an
            // InteractableObjController. Children are visited whether or not their parent matched,
            // so nested enemies are listed too.
            if (t.gameObject().layer() == layer && t.gameObject().GetComponent<InteractableObjController>())
                names.push_back(t.gameObject().name());
            for (Platform::Transform* c : t.children()) walk(*c);
        };
        walk(gc().mapController->transform());
        return names;
    }
    Platform::GameObject* Enemy(const std::string& name) const {
        // Looks at the map's direct children and returns the first with that name. An enemy nested
        // deeper gives null, although Enemies() lists it.
        for (Platform::Transform* c : gc().mapController->transform().children())
            if (c->gameObject().name() == name) return &c->gameObject();
        return nullptr;
    }
};

}  // namespace

TEST_F(EnemyReactions, EveryEnemyOfTheShippedLevelsReactsWhenItCatchesTheThief) {
    int reacted = 0;
    for (int index = 0; index < 12; ++index) {
        Play(index);
        // Names are kept rather than pointers, since the level is started again between enemies
        // and its objects are then new ones.
        for (const std::string& name : Enemies()) {
            SCOPED_TRACE("level " + std::to_string(index + 1) + ", " + name);
            if (gc().gameState != GameState::play) Play(index);
            Platform::GameObject* enemy = Enemy(name);
            ASSERT_NE(enemy, nullptr);
            auto* sprite = enemy->GetComponent<Platform::SpriteRenderer>();
            ASSERT_NE(sprite, nullptr);
            Platform::Transform* reaction = enemy->transform().Find("Reaction");
            ASSERT_NE(reaction, nullptr) << "no reaction object";
            EXPECT_FALSE(reaction->gameObject().activeSelf());
            // Sprite, colour and position are recorded before the touch; each later check compares
            // with these values.
            const std::string idle = sprite->sprite;
            const Platform::Color colour = sprite->color;
            const float restX = enemy->transform().localPosition().x;
            gc().Lose(enemy->transform().position().XY(), enemy->GetComponent<InteractableObjController>());
            Frames(57);  // the reaction plays 0.95 s after the touch
            bool moved = false, flashed = false;
            // Sampled on every frame for half a second, because a shake or a flash returns to rest
            // and a single look at the end could miss it.
            for (int f = 0; f < 30; ++f) {
                Frames(1);
                moved = moved || std::abs(enemy->transform().localPosition().x - restX) > 0.01f;
                const Platform::Color c = sprite->color;
                // The change is summed over the four channels: from white to (1, 0.8, 0.7, 1) it
                // is 0 + 0.2 + 0.3 + 0 = 0.5, above the limit of 0.2.
                flashed = flashed || std::abs(c.r - colour.r) + std::abs(c.g - colour.g) +
                                             std::abs(c.b - colour.b) + std::abs(c.a - colour.a) >
                                         0.2f;
            }
            EXPECT_TRUE(reaction->gameObject().activeSelf());
            const bool posed = sprite->sprite != idle;
            EXPECT_TRUE(posed || moved || flashed) << "no visible reaction";
            // An enemy without a pose may answer with a shake or a flash alone, so the sprite is
            // compared only where a pose is set.
            if (auto* r = reaction->gameObject().GetComponent<EnemyReaction>(); r && !r->pose.empty()) {
                EXPECT_EQ(sprite->sprite, r->pose);
            }
            Seconds(1.0f);
            if (!enemy->GetComponent<WalkCycle>()) {  // a walker stops where he was caught
                EXPECT_NEAR(enemy->transform().localPosition().x, restX, 0.01f);  // the shake ends at rest
            }
            ++reacted;
            PanelHome::instance->Show(true);
            Frames(3);
        }
    }
    // Guards against an empty run: if no enemies were found, the loops above would check nothing
    // and still pass.
    EXPECT_GE(reacted, 10);
}

TEST_F(EnemyReactions, ThePatrollingGuardWalksFacesHisWayAndStopsWhenHeCatchesTheThief) {
    Play(10);  // level 11
    Platform::GameObject* guard = nullptr;
    for (const std::string& name : Enemies())
        if (Enemy(name)->GetComponent<WalkCycle>()) guard = Enemy(name);
    ASSERT_NE(guard, nullptr) << "no walking guard in level 11";
    auto* sprite = guard->GetComponent<Platform::SpriteRenderer>();
    auto* walk = guard->GetComponent<WalkCycle>();
    std::vector<std::string> seen;
    bool facedRight = false, facedLeft = false, wrongWay = false;
    float lastX = guard->transform().position().x;
    for (int f = 0; f < 300; ++f) {  // five seconds: there and back at least once
        Frames(1);
        const float x = guard->transform().position().x;
        if (std::find(seen.begin(), seen.end(), sprite->sprite) == seen.end()) seen.push_back(sprite->sprite);
        // Steps of up to a thousandth of a unit count as standing still, so a pause at a turn is
        // not taken for a direction. A move from 2.0 to 2.0005 sets no flag.
        if (x > lastX + 1e-3f) {
            facedRight = true;
            wrongWay = wrongWay || sprite->flipX;  // the art looks towards +x
        } else if (x < lastX - 1e-3f) {
            facedLeft = true;
            wrongWay = wrongWay || !sprite->flipX;
        }
        lastX = x;
    }
    EXPECT_GE(seen.size(), 2u) << "the walk shows at least two frames";
    EXPECT_TRUE(facedRight);
    EXPECT_TRUE(facedLeft);
    EXPECT_FALSE(wrongWay);
    // The ".svg" in the search text matters: "enemy_guard_awake.svg" does not contain
    // "enemy_guard.svg", so only the sleeping picture is caught.
    for (const std::string& s : seen)
        EXPECT_EQ(s.find("enemy_guard.svg"), std::string::npos) << "asleep: " << s;
    // Caught: he stops and turns to his caught pose.
    gc().Lose(guard->transform().position().XY(), guard->GetComponent<InteractableObjController>());
    Seconds(1.6f);  // the reaction and its shake are over
    // Two readings a second apart show that he stands still; the disabled WalkCycle shows that he
    // will not set off again.
    const float stopped = guard->transform().position().x;
    Seconds(1.0f);
    EXPECT_NEAR(guard->transform().position().x, stopped, 1e-4f);
    EXPECT_FALSE(walk->enabled());
    EXPECT_EQ(sprite->sprite, "sprites/enemy_guard_awake.svg");
}

namespace {
// Leaves opening the game to the test, which needs its own output size.
class EnemyReactionsLook : public GameWorld {
  protected:
    bool ShippedLevels() const override { return true; }
};
bool Red(Rgb c) {
    return c.r > 200 && c.g < 110 && c.b < 140;
}
}  // namespace

TEST_F(EnemyReactionsLook, TheCaughtGuardShowsHisMarkOnScreen) {
    Open(true, 540, 960);
    VariableController::SetCurrentMapId(6);  // level 7: a dog and a guard
    PlayFromHome();
    Platform::GameObject* guard = nullptr;
    for (Platform::Transform* c : gc().mapController->transform().children())
        if (c->gameObject().name() == "Guard") guard = &c->gameObject();
    ASSERT_NE(guard, nullptr);
    const std::string before = SaveFrame("reaction_before");
    // The mark's red over the guard's head, in output pixels (540 x 960 shows 1080 logical units).
    const Platform::Vector3 at = guard->transform().Find("Reaction")->position();
    const Platform::Vector3 s = Platform::Camera::main()->WorldToScreenPoint(at);
    // Screen points are in logical units with y going up, while the picture's rows go down from
    // the top, so y is turned over and both are halved. With a height of 1920, the point (540,
    // 1200) becomes pixel (270, 360).
    const int x = static_cast<int>(s.x * 0.5f), y = static_cast<int>((Platform::Screen::height - s.y) * 0.5f);
    // Red already in the box is counted first, so a red background cannot pass for the mark; at
    // least eleven more red pixels must appear.
    const int redBefore = Count(before, x - 12, y - 12, x + 12, y + 12, Red);
    gc().Lose(guard->transform().position().XY(), guard->GetComponent<InteractableObjController>());
    Seconds(1.5f);
    const std::string after = SaveFrame("reaction_guard");
    EXPECT_GT(Count(after, x - 12, y - 12, x + 12, y + 12, Red), redBefore + 10);
}
