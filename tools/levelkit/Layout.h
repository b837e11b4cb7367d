#pragma once
// A level as the generator lays it out: the thief's side, the reward, the barriers and enemies, each with its
// collider in the level root's space, and the hint path; written out as a level scene in the shipped style.

#include <string>
#include <vector>

#include "platform/core/Vector.h"

namespace LevelKit {

using Platform::Vector2;

enum class Kind { wall, glass, pillar, guard, dog, camera, laser, spikes, patrol };

// Name of a kind as recipes write it ("wall", "patrol", ...), and back; false for an unknown name.
const char* KindName(Kind kind);
bool KindFromName(const std::string& name, Kind& kind);
bool IsEnemy(Kind kind);

// One collider shape in the level root's space: a box (centre, half extents) or a circle (centre, radius).
struct Shape {
    bool circle = false;
    Vector2 centre{};
    Vector2 half{};       // box half width and half height
    float radius = 0.0f;  // circle
    // Distance from p to the shape's outline; negative inside.
    float DistanceTo(Vector2 p) const;
};

struct Piece {
    Kind kind = Kind::wall;
    Vector2 position{};       // the object's local position under the level root
    Vector2 size{};           // box barriers, strips: the collider's full size; pillar, dog: diameter
    Vector2 patrolTo{};       // patrol: the far end of the walk
    float patrolSeconds = 0;  // patrol: one way
    bool flipX = false;
    std::string remark;  // enemies: the line of the result pop-up

    // The collider where the level starts (a patrol's where it stands).
    Shape Collider() const;
    // Everything the collider covers during the level: a patrol's whole walk, else the collider.
    Shape Reach() const;
};

struct Layout {
    std::string name;         // the scene's name, "SceneMap N"
    bool thiefRight = false;  // the thief stands on the right, mirrored
    Vector2 reward{};
    std::string rewardSprite = "sprites/reward_diamond.svg";
    std::string rewardRemark = "Good job, troublemaker!";
    std::string music = "sounds/music_gameplay_1.ogg";
    std::vector<Piece> pieces;
    std::vector<Vector2> hint;  // markers in the root's space, from the hand's rest point to the reward
    bool halloween = false;     // the event series' look: a night sky over the room, pumpkins and bats

    Vector2 Shoulder() const;  // the arm's anchor ("Start")
    Vector2 HandRest() const;  // where the hand rests ("End")
    Vector2 ThiefAt() const;
    Vector2 ChatAt() const;
    bool Moves() const;  // a piece moves (a timing element)

    // The scene file's text.
    std::string SceneJson() const;
};

// The level root stands this far below its authored place while a level plays (the flow lowers it).
constexpr float kRootDrop = -0.25f;
constexpr float kHandRadius = 0.35f;

}  // namespace LevelKit
