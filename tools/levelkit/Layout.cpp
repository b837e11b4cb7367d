/*
 * Gives a layout its measurements and its scene text. One table ties each kind to its name and to
 * whether it is an enemy, and the lookups search it. Collider and Reach turn a piece into a plain
 * shape whose DistanceTo tells the gap to a point, while SceneJson writes the same pieces out as
 * JSON by way of PieceJson. The two sides share no constants: sizes written into the scene and
 * those in Collider are separate numbers and must be changed together.
 */
#include "Layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace LevelKit {

namespace {

struct KindInfo {
    Kind kind;
    const char* name;
    bool enemy;
};

// A kind without a row here is named "?", cannot be read by name and counts as no enemy, so a new
// kind needs its row as well as its cases in PieceJson and Collider.
constexpr KindInfo kKinds[] = {
    {Kind::wall, "wall", false},  {Kind::glass, "glass", false},  {Kind::pillar, "pillar", false},
    {Kind::guard, "guard", true}, {Kind::dog, "dog", true},       {Kind::camera, "camera", true},
    {Kind::laser, "laser", true}, {Kind::spikes, "spikes", true}, {Kind::patrol, "patrol", true},
};

// "1.25" for 1.25, "-3.8" for -3.80: two decimals without trailing zeros.
std::string Num(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(std::round(v * 100.0f) / 100.0f));
    // Two decimals mean there is a point in the text, so trimming zeros stops there at the latest:
    // "10.00" becomes "10." and then "10", not "1".
    std::string s = buffer;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A small negative such as -0.004 rounds to minus zero, prints as "-0.00" and is trimmed to
    // "-0".
    return s == "-0" ? "0" : s;
}

std::string Pair(Vector2 v) {
    std::string s(1, '[');
    s += Num(v.x);
    s += ", ";
    s += Num(v.y);
    s += ']';
    return s;
}

// Quotes and backslashes get a backslash in front, so a remark that contains them stays one JSON
// string.
std::string Remark(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return "{\"type\": \"InteractableObjController\", \"fields\": {\"txtResult\": \"" + out + "\"}}";
}

// The text stops inside the components array: the caller either closes it with "]}" or first adds
// ", " and another component, as the laser and the spikes do.
std::string Sized(const char* prefab, const std::string& name, Vector2 at, Vector2 sprite, Vector2 box) {
    return std::string("{\"template\": \"prefabs/level/") + prefab + ".json\", \"name\": \"" + name +
           "\", \"position\": " + Pair(at) +
           ", \"components\": [{\"type\": \"SpriteRenderer\", \"fields\": {\"size\": " + Pair(sprite) +
           "}}, {\"type\": \"BoxCollider2D\", \"fields\": {\"size\": " + Pair(box) + "}}";
}

std::string PieceJson(const Piece& p, int index) {
    const std::string name = std::string(KindName(p.kind)) + " " + std::to_string(index);
    // Carries its own trailing comma because it is put in front of the remark; empty when the
    // piece is not flipped.
    const std::string flip =
        p.flipX ? "{\"type\": \"SpriteRenderer\", \"fields\": {\"flipX\": true}}, " : std::string();
    switch (p.kind) {
        case Kind::wall:
            return Sized("Wall", "Wall " + std::to_string(index), p.position, p.size, p.size) + "]}";
        case Kind::glass:
            return Sized("Glass", "Glass " + std::to_string(index), p.position, p.size, p.size) + "]}";
        case Kind::pillar: {
            // The diameter sets both the square sprite and the collider: 1.2 gives a 1.2 by 1.2
            // sprite and a radius of 0.6, as Collider() has it.
            const float d = p.size.x;
            return "{\"template\": \"prefabs/level/Pillar.json\", \"name\": \"Pillar " +
                   std::to_string(index) + "\", \"position\": " + Pair(p.position) +
                   ", \"components\": [{\"type\": \"SpriteRenderer\", \"fields\": {\"size\": " +
                   Pair({d, d}) +
                   "}}, {\"type\": \"CircleCollider2D\", \"fields\": {\"radius\": " + Num(d / 2.0f) + "}}]}";
        }
        // Only the length comes from the piece. The collider is thinner than the sprite, and its
        // 0.16 must stay twice the half height of 0.08 in Collider(); for the spikes it is 0.4 and
        // 0.2.
        case Kind::laser:
            return Sized("Laser", "Laser " + std::to_string(index), p.position, {p.size.x, 0.25f},
                         {p.size.x, 0.16f}) +
                   ", " + Remark(p.remark) + "]}";
        case Kind::spikes:
            return Sized("Spikes", "Spikes " + std::to_string(index), p.position, {p.size.x, 0.5f},
                         {p.size.x, 0.4f}) +
                   ", " + Remark(p.remark) + "]}";
        case Kind::guard:
        case Kind::dog:
        case Kind::camera:
        case Kind::patrol: {
            // A patrol is the guard's template with a tween added. No collider size is written for
            // these four kinds, so the shapes Collider() gives them have to agree with the
            // templates.
            const char* prefab = p.kind == Kind::dog ? "Dog" : p.kind == Kind::camera ? "Camera" : "Guard";
            std::string s = std::string("{\"template\": \"prefabs/level/") + prefab +
                            ".json\", \"name\": \"" + name + "\", \"position\": " + Pair(p.position) +
                            ", \"components\": [" + flip + Remark(p.remark);
            // The end value is in the same space as the position, which Reach() relies on when it
            // subtracts the two; the duration is for one way.
            if (p.kind == Kind::patrol)
                s += ", {\"type\": \"TweenAnimation\", \"fields\": {\"animationType\": 1, \"endValue\": [" +
                     Num(p.patrolTo.x) + ", " + Num(p.patrolTo.y) +
                     ", 0], \"duration\": " + Num(p.patrolSeconds) +
                     ", \"ease\": 3, \"loops\": -1, \"loopType\": 1}}";
            return s + "]}";
        }
    }
    return "{}";
}

}  // namespace

const char* KindName(Kind kind) {
    for (const KindInfo& k : kKinds)
        if (k.kind == kind) return k.name;
    return "?";
}

// The match is exact, and `kind` is left untouched when the name is unknown.
bool KindFromName(const std::string& name, Kind& kind) {
    for (const KindInfo& k : kKinds)
        if (name == k.name) {
            kind = k.kind;
            return true;
        }
    return false;
}

bool IsEnemy(Kind kind) {
    for (const KindInfo& k : kKinds)
        if (k.kind == kind) return k.enemy;
    return false;
}

float Shape::DistanceTo(Vector2 p) const {
    if (circle) return Vector2::Distance(p, centre) - radius;
    // How far p lies beyond the box's sides on each axis, negative within them. With dx = 3 and dy
    // = 4 the nearest point is a corner and the distance is 5.
    const float dx = std::fabs(p.x - centre.x) - half.x, dy = std::fabs(p.y - centre.y) - half.y;
    const float outside =
        std::sqrt(std::max(dx, 0.0f) * std::max(dx, 0.0f) + std::max(dy, 0.0f) * std::max(dy, 0.0f));
    // Inside the box `outside` is 0 and the nearer side counts: dx = -0.5 and dy = -0.1 give -0.1.
    return outside + std::min(std::max(dx, dy), 0.0f);
}

Shape Piece::Collider() const {
    Shape s;
    s.centre = position;
    switch (kind) {
        case Kind::pillar:
        case Kind::dog:
            s.circle = true;
            s.radius = size.x / 2.0f;
            break;
        case Kind::guard:
        case Kind::patrol:
            // The guard's box is 0.9 by 1.35 and sits a little below the object's position; `size`
            // plays no part for guards, patrols and cameras.
            s.centre = position + Vector2{0.0f, -0.05f};
            s.half = {0.45f, 0.675f};
            break;
        case Kind::camera:
            s.half = {0.4f, 0.2f};
            break;
        case Kind::laser:
            s.half = {size.x / 2.0f, 0.08f};
            break;
        case Kind::spikes:
            s.half = {size.x / 2.0f, 0.2f};
            break;
        default:
            s.half = size / 2.0f;
    }
    return s;
}

// Stretches the patrol's box over both ends of its walk: 2 units to the right move the centre by 1
// and widen the half width from 0.45 to 1.45. A slanted walk yields the whole rectangle around it,
// which is more than the guard really covers.
Shape Piece::Reach() const {
    Shape s = Collider();
    if (kind != Kind::patrol) return s;
    const Vector2 d = patrolTo - position;
    s.centre = s.centre + d / 2.0f;
    s.half = s.half + Vector2{std::fabs(d.x), std::fabs(d.y)} / 2.0f;
    return s;
}

Vector2 Layout::ThiefAt() const {
    return {thiefRight ? 1.75f : -1.75f, -3.75f};
}
Vector2 Layout::Shoulder() const {
    return {thiefRight ? 1.475f : -1.475f, -3.84f};
}
// The path search takes this as its first node.
Vector2 Layout::HandRest() const {
    return {thiefRight ? 0.8f : -0.8f, -3.8f};
}
Vector2 Layout::ChatAt() const {
    return {thiefRight ? 0.95f : -0.95f, -2.35f};
}

bool Layout::Moves() const {
    return std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.kind == Kind::patrol; });
}

std::string Layout::SceneJson() const {
    // Begins with a comma because it follows another field of the object; empty for a thief on the
    // left.
    const std::string flip =
        thiefRight ? ", \"components\": [{\"type\": \"SpriteRenderer\", \"fields\": {\"flipX\": true}}]" : "";
    std::string s = "{\n  \"name\": \"" + name + "\",\n  \"objects\": [\n    {\"name\": \"Map\",\n";
    // The controller finds its parts by these paths. Start, End and Mask get their names further
    // down, so renaming one means changing both places; the other parts are written without a name
    // of their own.
    s += "     \"components\": [{\"type\": \"MapController\", \"fields\": {\"objReward\": \"Map/Reward\", "
         "\"objPlayer\": \"Map/Thief\", \"objHint\": \"Map/Hint\", \"objStartPoint\": \"Map/Start\", "
         "\"objEndPoint\": \"Map/End\", \"ropeControl\": \"Map/Rig\", \"sprMask\": \"Map/Mask\", "
         "\"chatBox\": \"Map/Chat\", \"clipMusicLevel\": \"" +
         music + "\"}}],\n     \"children\": [\n";
    std::vector<std::string> children;
    children.push_back("{\"template\": \"prefabs/level/Backdrop.json\"}");
    for (const char* who : {"Thief", "ThiefHappy", "ThiefSad"})
        children.push_back(std::string("{\"template\": \"prefabs/level/") + who +
                           ".json\", \"position\": " + Pair(ThiefAt()) + flip + "}");
    children.push_back("{\"name\": \"Start\", \"position\": " + Pair(Shoulder()) + "}");
    children.push_back("{\"name\": \"End\", \"position\": " + Pair(HandRest()) + "}");
    // The flip comes after the children and so belongs to the bubble alone; the wished-for reward
    // inside is not given one.
    children.push_back("{\"template\": \"prefabs/level/SpeechBubble.json\", \"position\": " + Pair(ChatAt()) +
                       ", \"children\": [{\"name\": \"Wish\", \"position\": [0.02, 0.1], \"components\": "
                       "[{\"type\": \"SpriteRenderer\", \"fields\": {\"sprite\": \"" +
                       rewardSprite + "\", \"size\": [0.46, 0.46], \"sortingOrder\": 7}}]}]" + flip + "}");
    children.push_back("{\"name\": \"Mask\"}");
    if (halloween) {
        // Decorations only: no collider, drawn over the room and under everything that plays.
        children.push_back(
            "{\"name\": \"Night\", \"position\": [0, 0.25], \"components\": [{\"type\": "
            "\"SpriteRenderer\", \"fields\": {\"sprite\": \"sprites/event_night.svg\", \"size\": [7.6, "
            "13.5], \"color\": [1, 1, 1, 0.45], \"sortingOrder\": -90}}]}");
        // The pumpkin stands on the side away from the thief.
        const Vector2 pumpkin{thiefRight ? -2.2f : 2.2f, -4.35f};
        children.push_back("{\"name\": \"Pumpkin\", \"position\": " + Pair(pumpkin) +
                           ", \"components\": [{\"type\": \"SpriteRenderer\", \"fields\": {\"sprite\": "
                           "\"sprites/prop_pumpkin.svg\", \"size\": [0.7, 0.7], \"sortingOrder\": -80}}]}");
        // The height follows from x, so the two bats hang at 4.17 and 4.83.
        for (float x : {-1.9f, 1.4f})
            children.push_back("{\"name\": \"Bat\", \"position\": " + Pair({x, 4.55f + 0.2f * x}) +
                               ", \"components\": [{\"type\": \"SpriteRenderer\", \"fields\": {\"sprite\": "
                               "\"sprites/prop_bat.svg\", \"size\": [0.6, 0.3], \"sortingOrder\": -80}}]}");
    }
    std::string hintJson = "{\"template\": \"prefabs/level/Hint.json\", \"children\": [";
    // Markers are named P0, P1 and so on in path order; an empty hint leaves a valid empty list.
    for (size_t i = 0; i < hint.size(); ++i)
        hintJson += (i ? ", " : "") + std::string("{\"name\": \"P") + std::to_string(i) +
                    "\", \"position\": " + Pair(hint[i]) + "}";
    children.push_back(hintJson + "]}");
    // Numbers run from 1 across all kinds, so a laser that is the third piece is "Laser 3" even
    // when it is the only one.
    for (size_t i = 0; i < pieces.size(); ++i)
        children.push_back(PieceJson(pieces[i], static_cast<int>(i + 1)));
    children.push_back("{\"template\": \"prefabs/level/Reward.json\", \"position\": " + Pair(reward) +
                       ", \"components\": [{\"type\": \"SpriteRenderer\", \"fields\": {\"sprite\": \"" +
                       rewardSprite + "\"}}, " + Remark(rewardRemark) + "]}");
    children.push_back("{\"template\": \"prefabs/level/ThiefRig.json\"}");
    // JSON allows no comma after the last child, which is why the children are collected before
    // they are joined.
    for (size_t i = 0; i < children.size(); ++i)
        s += "       " + children[i] + (i + 1 < children.size() ? ",\n" : "\n");
    s += "     ]}\n  ]\n}\n";
    return s;
}

}  // namespace LevelKit
