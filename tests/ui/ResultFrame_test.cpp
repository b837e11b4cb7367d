// The result pop-ups frame the whole level: every shipped level, won along its hint path and lost by a drag
// into an enemy, at each screen shape the layout is made for. Once the framing has settled, the frame's
// window holds the level's ten units of height with the thief, the enemies and the reward, and the frame
// keeps clear of the ribbon, the remark and the buttons. With LONGARM_SHOTS=<folder> the pictures of a few
// levels are kept there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "GameWorld.h"
#include "level/HintController.h"
#include "level/LevelBot.h"
#include "level/MapController.h"
#include "platform/core/Screen.h"
#include "platform/gui/RectTransform.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/VariableController.h"
#include "ui/PanelLose.h"
#include "ui/PanelWin.h"

using namespace GameTest;
using namespace Assets::Larkspan::Script;

namespace {

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Holds(const Box& o, float slack) const {
        return o.x0 >= x0 - slack && o.x1 <= x1 + slack && o.y0 >= y0 - slack && o.y1 <= y1 + slack;
    }
    bool Meets(const Box& o) const { return o.x0 < x1 && o.x1 > x0 && o.y0 < y1 && o.y1 > y0; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.x0 << ", " << b.y0 << " .. " << b.x1 << ", " << b.y1 << "]";
}

// The world box round a rectangle of `size` placed at a transform by `pivot` (rotation included).
Box Placed(const Platform::Transform& t, Vector2 size, Vector2 pivot) {
    const Platform::Vector3 s = t.lossyScale();
    const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    const float rad = t.rotation() * 0.017453292519943295f;
    const float c = std::cos(rad), n = std::sin(rad);
    const Vector2 at = t.position().XY();
    Box b{1e30f, 1e30f, -1e30f, -1e30f};
    for (float u : {-pivot.x * w, (1.0f - pivot.x) * w})
        for (float v : {-pivot.y * h, (1.0f - pivot.y) * h}) {
            const float x = at.x + u * c - v * n, y = at.y + u * n + v * c;
            b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
        }
    return b;
}

Box OfSprite(const Platform::SpriteRenderer& r) {
    return Placed(r.transform(), r.size, r.pivot);
}

// World box to screen pixels (origin bottom-left) through the main camera.
Box OnScreen(const Box& w) {
    Platform::Camera* cam = Platform::Camera::main();
    const Platform::Vector3 a = cam->WorldToScreenPoint({w.x0, w.y0, 0.0f});
    const Platform::Vector3 b = cam->WorldToScreenPoint({w.x1, w.y1, 0.0f});
    return {a.x, a.y, b.x, b.y};
}

class ResultFrame : public GameWorld, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    bool ShippedLevels() const override { return true; }
    void SetUp() override {
        GameWorld::SetUp();
        VariableController::SetIsRate(true);  // no rating prompt over the pop-ups
        Open(true, GetParam().first, GetParam().second);
        PlayFromHome();
    }

    std::string Shape() const {
        return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
    }

    void Start(int index) {
        gc().SetupMap(false, index, false);
        WaitForPlay();
    }

    // Drags as a player would; true when the drag ended with the finger lifted.
    bool Play(LevelBot& bot) {
        for (int f = 0; f < 3600 && bot.Step() == LevelBot::Status::running; ++f) Frames(1);
        return bot.status() == LevelBot::Status::released;
    }

    LevelBot Finger() const {
        return LevelBot(static_cast<float>(Platform::Screen::width),
                        static_cast<float>(Platform::Screen::height));
    }

    std::vector<Vector2> HintPath() {
        MapController* map = gc().mapController.Get();
        HintController* hint = map && map->objHint ? map->objHint->GetComponent<HintController>() : nullptr;
        return hint ? hint->PathPoints() : std::vector<Vector2>{};
    }

    // The level's enemies (its objects on the layer "Enemy").
    std::vector<Platform::GameObject*> Enemies() {
        std::vector<Platform::GameObject*> out;
        const int layer = Platform::LayerMask::NameToLayer("Enemy");
        std::vector<Platform::Transform*> todo{&gc().mapController->transform()};
        while (!todo.empty()) {
            Platform::Transform* t = todo.back();
            todo.pop_back();
            if (t->gameObject().activeInHierarchy() && t->gameObject().layer() == layer)
                out.push_back(&t->gameObject());
            for (Platform::Transform* child : t->children()) todo.push_back(child);
        }
        return out;
    }

    // Loses the level the way a player does: along the hint path as far as the k-th point, then at an enemy;
    // the first of these drags that touches one. False when none does (the level has no enemy in reach).
    bool LoseByDrag(int index) {
        const std::vector<Vector2> path = HintPath();
        std::vector<Vector2> enemies;  // positions: a restart replaces the objects
        for (Platform::GameObject* enemy : Enemies()) enemies.push_back(enemy->transform().position().XY());
        for (Vector2 enemy : enemies)
            for (size_t k = 0; k < path.size(); ++k) {
                std::vector<Vector2> points(path.begin(), path.begin() + static_cast<long>(k) + 1);
                points.push_back(enemy);
                LevelBot bot = Finger();
                bot.Follow(points);
                Play(bot);
                for (int f = 0; f < 30 && gc().gameState == GameState::play; ++f) Frames(1);
                if (gc().gameState == GameState::lose) return true;
                Start(index);
            }
        return false;
    }

    // Once the pop-up's framing has settled: the window holds the whole level and the frame meets none of the
    // pop-up's parts. `panel` is "Win" or "Lose".
    void CheckFraming(const std::string& panel, const std::vector<std::string>& popUpParts) {
        Platform::GameObject& mask = Object("ResultMask");
        const Platform::SpriteMask* sm = mask.GetComponent<Platform::SpriteMask>();
        ASSERT_NE(sm, nullptr);
        const Box window = Placed(mask.transform(), sm->size, sm->pivot);
        MapController* map = gc().mapController.Get();
        ASSERT_NE(map, nullptr);
        // The level's ten units of height: what a 9:16 screen shows of its room at play, root x -2.8 .. 2.8
        // and y -4.75 .. 5.25 (the room's art reaches further for taller and wider screens).
        const Vector2 root = map->transform().position().XY();
        const Box level{root.x - 2.8f, root.y - 4.75f, root.x + 2.8f, root.y + 5.25f};
        EXPECT_TRUE(window.Holds(level, 0.01f))
            << "the level " << level << " is cut by the window " << window;
        // The thief in either pose, shown or not.
        for (const char* part : {"Thief", "ThiefHappy", "ThiefSad"}) {
            Platform::Transform* t = map->transform().Find(part);
            auto* r = t ? t->gameObject().GetComponent<Platform::SpriteRenderer>() : nullptr;
            ASSERT_NE(r, nullptr) << part;
            EXPECT_TRUE(window.Holds(OfSprite(*r), 0.02f)) << part << " " << OfSprite(*r) << " " << window;
        }
        // The reward and every enemy figure, wherever it stands; their art has a little clear margin of its
        // own. Hazard strips (tiled) line walls and run on into the room's sides with them.
        std::vector<Platform::GameObject*> parts;
        if (map->objReward) parts.push_back(map->objReward.Get());
        for (Platform::GameObject* enemy : Enemies()) parts.push_back(enemy);
        for (Platform::GameObject* part : parts) {
            auto* r = part->GetComponent<Platform::SpriteRenderer>();
            if (r && r->drawMode != Platform::SpriteRenderer::DrawMode::Tiled) {
                EXPECT_TRUE(window.Holds(OfSprite(*r), 0.1f))
                    << part->name() << " " << OfSprite(*r) << " outside the window " << window;
            }
        }

        // The whole frame, its transparent edge included, against each part's rectangle on screen.
        Platform::GameObject& frame = Object("ResultMask/Frame");
        const auto* fr = frame.GetComponent<Platform::SpriteRenderer>();
        ASSERT_NE(fr, nullptr);
        const Box onScreen = OnScreen(OfSprite(*fr));
        EXPECT_GE(onScreen.y0, 0.0f);
        EXPECT_LE(onScreen.y1, static_cast<float>(Platform::Screen::height));
        for (const std::string& part : popUpParts) {
            auto* rect =
                Object("Canvas/" + panel + "/Content/" + part).GetComponent<Platform::RectTransform>();
            ASSERT_NE(rect, nullptr) << part;
            Vector2 c[4];
            rect->GetWorldCorners(c);
            const Box r{c[0].x, c[0].y, c[2].x, c[2].y};
            EXPECT_FALSE(onScreen.Meets(r))
                << panel << "/" << part << " " << r << " meets the frame " << onScreen;
        }
    }
};

}  // namespace

TEST_P(ResultFrame, HoldsTheWholeLevelWonAndLost) {
    int lost = 0;
    for (int index = 0; index < 12; ++index) {
        SCOPED_TRACE("level " + std::to_string(index + 1) + " at " + Shape());
        Start(index);
        const bool picture = index == 4 || index == 10;
        const std::string name = "frame_" + Shape() + "_" + std::to_string(index + 1);
        LevelBot bot = Finger();
        bot.Follow(HintPath());
        if (picture) {
            SaveFrame(name + "_start");
            // Past half of the path: the arm has bent round the first walls.
            const size_t half = bot.points().size() / 2 + 1;
            for (int f = 0; f < 3600 && bot.Step() == LevelBot::Status::running && bot.next() < half; ++f)
                Frames(1);
            Frames(1);
            SaveFrame(name + "_drag");
        }
        ASSERT_TRUE(Play(bot)) << bot.problem();
        for (int f = 0; f < 600 && gc().gameState != GameState::win; ++f) Frames(1);
        ASSERT_EQ(gc().gameState, GameState::win);
        // Two seconds to the pop-up, one of zoom, one more while the level slides into the frame.
        Seconds(4.2f);
        ASSERT_TRUE(PanelWin::instance->IsVisible());
        CheckFraming("Win", {"Ribbon", "Result", "Replay", "Next", "Levels"});
        if (picture) SaveFrame(name + "_win");
        Tap("Canvas/Win/Content/Replay");
        WaitForPlay();

        if (Enemies().empty()) continue;
        ASSERT_TRUE(LoseByDrag(index)) << "no drag reached an enemy";
        ++lost;
        Seconds(4.2f);
        ASSERT_TRUE(PanelLose::instance->IsVisible());
        CheckFraming("Lose", {"Ribbon", "Result", "Replay", "Skip", "Levels"});
        if (picture) SaveFrame(name + "_lose");
        Tap("Canvas/Lose/Content/Replay");
        WaitForPlay();
    }
    EXPECT_GE(lost, 5);
}

// 9:16, a tall phone near 9:19.5, the tallest (9:21) and a tablet (3:4).
INSTANTIATE_TEST_SUITE_P(Shapes, ResultFrame,
                         ::testing::Values(std::pair{540, 960}, std::pair{540, 1200}, std::pair{540, 1260},
                                           std::pair{720, 960}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });
