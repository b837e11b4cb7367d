/*
 * Turns recipe text into settings, and settings plus a random stream into one proposed layout.
 * Text goes through Recipe::ReadText and Set, and Validate then refuses combinations that cannot
 * be built. LayOut resets the layout, draws the reward's place and hands the rest to a Builder,
 * which writes into the caller's layout and appends pieces by trial: draw one, test it against
 * what already stands, keep it or draw again. The order matters: reward, room walls, barriers,
 * then enemies, because later steps test against the earlier ones or stand on them.
 */
#include "Generate.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace LevelKit {

namespace {

constexpr float kFloor = -4.75f;
constexpr float kEdge = 3.8f;     // walls that meet a side run on to here
constexpr float kPassage = 1.3f;  // the narrowest gap the generator leaves between barriers
constexpr float kHandTop = 4.2f;  // the hand never rises above this (the top band)

const char* const kRemarks[] = {
    "Ouch...it hurts!", "Next time, let's revenge!", "Eww, so disgusting", "ECCHHH...ACCHHH...",
    "oh my god!!",      "Try harder next time T_T",  "let's revenge!",     "So pretty, but hurts T_T"};
const char* const kRewardRemarks[] = {"Good job, troublemaker!", "Woah, sexy lady!", "Run... run ... run...",
                                      "squid game, let's go!"};
const char* const kRewards[] = {"sprites/reward_diamond.svg", "sprites/reward_gold_bar.svg",
                                "sprites/reward_money_bag.svg", "sprites/reward_cake.svg"};

std::string Trim(const std::string& s) {
    // For a blank string a is npos, and substr would throw on that position, so the empty case is
    // answered first.
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The whole string must be a number: for "5.4m" strtof stops at the m, so *end is not the
// terminator and the result is false. Infinities and NaN are refused too, so range checks made
// later can rely on ordinary comparisons. out is written even when the result is false.
bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

// A single count becomes a range of one value: "3" gives a and b the same text, so min = max = 3,
// while "2..4" splits into 2 and 4. Reversed ranges, negative counts and anything above 99 are
// refused; out may already be changed by then.
bool ParseRange(const std::string& s, Range& out) {
    const size_t dots = s.find("..");
    char* end = nullptr;
    const std::string a = dots == std::string::npos ? s : s.substr(0, dots);
    const std::string b = dots == std::string::npos ? s : s.substr(dots + 2);
    out.min = static_cast<int>(std::strtol(a.c_str(), &end, 10));
    // end is shared by both conversions, so the first number must be checked before the second
    // strtol overwrites it.
    if (a.empty() || *end) return false;
    out.max = static_cast<int>(std::strtol(b.c_str(), &end, 10));
    return !b.empty() && !*end && out.min >= 0 && out.max >= out.min && out.max <= 99;
}

// Clearance between two shapes, measured conservatively on their boxes (circles as their squares).
float Gap(const Shape& a, const Shape& b) {
    // A positive result is the free distance, zero means touching, negative means overlap. Boxes
    // 0.3 apart in x and 0.4 in y give 0.5. When both axes overlap, the shallower overlap is
    // returned: dx = -1 and dy = -0.02 give -0.02, which lets FitsEnemy accept a piece that merely
    // rests on a barrier.
    const Vector2 ha = a.circle ? Vector2{a.radius, a.radius} : a.half;
    const Vector2 hb = b.circle ? Vector2{b.radius, b.radius} : b.half;
    const float dx = std::fabs(a.centre.x - b.centre.x) - ha.x - hb.x;
    const float dy = std::fabs(a.centre.y - b.centre.y) - ha.y - hb.y;
    if (dx <= 0 && dy <= 0) return std::max(dx, dy);
    return std::sqrt(std::max(dx, 0.0f) * std::max(dx, 0.0f) + std::max(dy, 0.0f) * std::max(dy, 0.0f));
}

// Holds references, so the recipe, the Rng and the layout must outlive it. Pieces are only
// appended, never moved or removed, so each accepted piece constrains the ones after it. LayOut
// fills this struct by position, so the order of the first five fields matters.
struct Builder {
    const Recipe& recipe;
    Rng& rng;
    Layout& layout;
    Room room;
    // Kept as indexes because appending to layout.pieces may move the elements and leave pointers
    // dangling. Room walls and posts are not listed, so no enemy is seated on them.
    std::vector<int> structural;  // indexes of barriers that enemies may stand on (horizontal boxes)
    bool zigzag = false;          // shelves alternate sides and run long: an S the arm must wind through
    // 0 means no shelf has been placed yet, so the first one picks its side at random.
    float lastSide = 0.0f;

    // The thief, his bubble and the hand's first steps stay free.
    bool InThiefZone(const Shape& s) const {
        Shape zone;
        // With the thief on the right the zone covers x 0 to 3.8 and y -4.8 to -1.9, the lower
        // quarter on his side; on the left it is mirrored.
        zone.centre = {layout.thiefRight ? 1.9f : -1.9f, -3.35f};
        zone.half = {1.9f, 1.45f};
        Shape hand;
        hand.circle = true;
        hand.centre = layout.HandRest();
        hand.radius = 0.9f;
        return Gap(s, zone) < 0.05f || Gap(s, hand) < 0.05f;
    }
    bool NearReward(const Shape& s, float gap) const {
        Shape r;
        r.circle = true;
        r.centre = layout.reward;
        r.radius = 0.4f;
        return Gap(s, r) < gap;
    }
    bool InsideRoom(const Shape& s, bool sideAttached) const {
        const Vector2 h = s.circle ? Vector2{s.radius, s.radius} : s.half;
        if (s.centre.y - h.y < kFloor - 0.01f || s.centre.y + h.y > room.top + 0.01f) return false;
        // Shelves and lasers run on to kEdge, beyond even the widest room's half width of 2.7, so
        // the sideways test would refuse them all. Their height is still checked.
        if (sideAttached) return true;
        return s.centre.x - h.x >= -room.halfWidth - 0.01f && s.centre.x + h.x <= room.halfWidth + 0.01f;
    }

    bool FitsBarrier(const Piece& p, bool sideAttached) const {
        const Shape s = p.Collider();
        if (!InsideRoom(s, sideAttached) || InThiefZone(s) || NearReward(s, 0.55f)) return false;
        // The exemption for touching is meant for a shelf that enters a room wall on its own side.
        // Such a wall's centre lies outside the room, at 3.15 for a half width of 2.5, while a
        // shelf's centre lies inside it, so two shelves still need a full passage. A ceiling has x
        // = 0 and is not exempt either.
        for (const Piece& o : layout.pieces) {
            const float g = Gap(s, o.Reach());
            // Barriers either leave a passage or touch (a room wall under a shelf's end).
            if (g < kPassage && !(g <= 0.0f && sideAttached && o.position.x * p.position.x > 0 &&
                                  std::fabs(o.position.x) > room.halfWidth))
                return false;
        }
        return true;
    }

    // A horizontal box, a vertical post or a round pillar; shelves run from a side of the room.
    bool AddBarrier() {
        // Each allowed kind is listed once, so all are equally likely however often the recipe
        // names them.
        std::vector<Kind> kinds;
        for (Kind k : {Kind::wall, Kind::glass, Kind::pillar})
            if (recipe.Allows(k)) kinds.push_back(k);
        if (kinds.empty()) return false;
        for (int attempt = 0; attempt < 60; ++attempt) {
            Piece p;
            p.kind = kinds[static_cast<size_t>(rng.Int(0, static_cast<int>(kinds.size()) - 1))];
            bool sideAttached = false, horizontal = false;
            // Low barriers stand beside the thief, on the far side (his corner stays free).
            const float yLo = kFloor + 1.0f, yHi = std::min(room.top, kHandTop) - 0.7f;
            // yHi is 3.5 in a full-height room and 0.55 in one 6 high. A room too low to leave a
            // band above yLo cannot take a barrier, whatever is drawn.
            if (yHi <= yLo) return false;
            if (p.kind == Kind::pillar) {
                const float d = rng.Uniform(0.9f, 1.5f);
                p.size = {d, d};
                p.position = {rng.Uniform(-room.halfWidth + d / 2, room.halfWidth - d / 2),
                              rng.Uniform(yLo, yHi)};
            } else {
                // Half the draws are shelves, three in ten floating bars and two in ten posts. A
                // zigzag layout insists on shelves for the first 40 attempts, then takes any
                // shape, so that a crowded room can still be filled.
                const int shape = zigzag && attempt < 40 ? 0 : rng.Int(0, 9);
                if (shape < 5) {  // a shelf from one side
                    const float side = zigzag && lastSide != 0.0f ? -lastSide
                                       : rng.Chance(0.5f)         ? -1.0f
                                                                  : 1.0f;
                    // Leaves a passage plus 0.1 at the free end, so that rounding cannot push the
                    // gap below kPassage. A room 5.4 wide allows 4.0, and a zigzag shelf there is
                    // 2.7 to 4.0 long.
                    const float longest = 2.0f * room.halfWidth - kPassage - 0.1f;
                    const float length = rng.Uniform(zigzag ? longest - 1.3f : 1.7f, longest);
                    const float thick = 0.4f + 0.1f * static_cast<float>(rng.Int(0, 2));
                    // inner is the x of the free end; length counts only the part inside the room.
                    // With side = 1, half width 2.7 and length 3, inner is -0.3, the box is 4.1
                    // wide and its centre is at 1.75, so it spans -0.3 to 3.8.
                    const float inner = side * (room.halfWidth - length);
                    p.size = {kEdge - side * inner, thick};
                    p.position = {(side * kEdge + inner) / 2.0f, rng.Uniform(yLo, yHi)};
                    sideAttached = horizontal = true;
                } else if (shape < 8) {  // a floating bar
                    const float length =
                        rng.Uniform(1.4f, std::min(3.0f, 2.0f * room.halfWidth - 2.0f * kPassage));
                    // In a room narrower than 4.0 the upper bound falls below 1.4, and Uniform
                    // then draws downwards from 1.4; such bars are dropped.
                    if (length < 1.4f) continue;
                    p.size = {length, rng.Chance(0.5f) ? 0.4f : 0.5f};
                    // The farthest the centre may move while both ends keep a passage to the
                    // sides: a bar 2.0 long in a room 5.4 wide gets 2.7 - 1.3 - 1.0 = 0.4 each
                    // way.
                    const float room_x = room.halfWidth - kPassage - length / 2.0f;
                    p.position = {rng.Uniform(-room_x, room_x), rng.Uniform(yLo, yHi)};
                    horizontal = true;
                } else {  // an upright post
                    // The size is set first because the height limits below depend on it: the foot
                    // stays at least 1.0 above the floor and the top stays within the hand's
                    // reach.
                    p.size = {rng.Chance(0.5f) ? 0.4f : 0.5f, rng.Uniform(1.6f, 3.0f)};
                    p.position = {rng.Uniform(-room.halfWidth + kPassage, room.halfWidth - kPassage),
                                  rng.Uniform(kFloor + 1.0f + p.size.y / 2,
                                              std::min(room.top, kHandTop) - p.size.y / 2)};
                }
            }
            if (!FitsBarrier(p, sideAttached)) continue;
            // Changed only once a shelf is accepted, so a refused draw does not upset the
            // alternation. A shelf's centre always lies on the side it comes from.
            if (sideAttached) lastSide = p.position.x < 0.0f ? -1.0f : 1.0f;
            // Must come before push_back: the current size is the index the new piece is about to
            // get.
            if (horizontal) structural.push_back(static_cast<int>(layout.pieces.size()));
            layout.pieces.push_back(p);
            return true;
        }
        // Giving up here makes LayOut drop the whole layout; earlier pieces are not rearranged to
        // make room.
        return false;
    }

    bool FitsEnemy(const Piece& p) const {
        const Shape s = p.Reach();
        // Enemies may come nearer to the reward than barriers do, 0.35 against 0.55. Only lasers
        // are excused from the sideways test, as they end outside the room.
        if (!InsideRoom(s, p.kind == Kind::laser) || InThiefZone(s) || NearReward(s, 0.35f)) return false;
        for (const Piece& o : layout.pieces) {
            const float g = Gap(s, o.Reach());
            if (IsEnemy(o.kind) ? g < 0.3f : g < -0.02f) return false;  // enemies stand on barriers
        }
        return true;
    }

    bool AddEnemy() {
        std::vector<Kind> kinds;
        for (Kind k : {Kind::guard, Kind::dog, Kind::camera, Kind::spikes, Kind::laser, Kind::patrol})
            if (recipe.Allows(k)) kinds.push_back(k);
        if (kinds.empty()) return false;
        // Inside the switch below, continue abandons this attempt and draws a new kind and base,
        // while break only leaves the switch and goes on to FitsEnemy.
        for (int attempt = 0; attempt < 80; ++attempt) {
            Piece p;
            p.kind = kinds[static_cast<size_t>(rng.Int(0, static_cast<int>(kinds.size()) - 1))];
            p.remark = kRemarks[rng.Int(0, 7)];
            p.flipX = rng.Chance(0.5f);
            // Stays null when no horizontal barrier stands; guards and dogs can then still float,
            // while the other kinds skip the attempt. The pointer is valid only until the next
            // push_back, which is the last step of an attempt.
            const Piece* base = nullptr;
            if (!structural.empty())
                base = &layout.pieces[static_cast<size_t>(
                    structural[static_cast<size_t>(rng.Int(0, static_cast<int>(structural.size()) - 1))])];
            // Visible part of the base: shelves run out of the room.
            float lo = 0, hi = 0, top = 0, bottom = 0;
            if (base) {
                // A shelf spanning -0.3 to 3.8 in a room of half width 2.7 is cut to -0.3 to 2.7,
                // so nothing is seated on the hidden part.
                lo = std::max(base->position.x - base->size.x / 2, -room.halfWidth);
                hi = std::min(base->position.x + base->size.x / 2, room.halfWidth);
                top = base->position.y + base->size.y / 2;
                bottom = base->position.y - base->size.y / 2;
            }
            switch (p.kind) {
                case Kind::guard:
                case Kind::dog: {
                    // Half the enemy's height, so that a centre at top + h puts its feet on the
                    // barrier.
                    const float h = p.kind == Kind::dog ? 0.5f : 0.725f;
                    if (base && rng.Chance(0.7f) && hi - lo > 1.0f)
                        p.position = {rng.Uniform(lo + 0.5f, hi - 0.5f), top + h};
                    else
                        p.position = {rng.Uniform(-room.halfWidth + 0.5f, room.halfWidth - 0.5f),
                                      rng.Uniform(kFloor + 2.0f, std::min(room.top, kHandTop) - 0.8f)};
                    if (p.kind == Kind::dog) p.size = {1.0f, 1.0f};
                    break;
                }
                case Kind::camera:
                    if (!base) continue;
                    p.position = {rng.Uniform(lo + 0.4f, hi - 0.4f), bottom - 0.2f};
                    break;
                case Kind::spikes: {
                    if (!base || hi - lo < 1.2f) continue;
                    // The strip stays at least 0.2 shorter than the visible top: 1.7 visible
                    // allows 1.5 at most. Keeping the centre w / 2 from each end then holds the
                    // whole strip on the barrier.
                    const float w = std::min(hi - lo - 0.2f, rng.Uniform(1.0f, 2.2f));
                    p.size = {w, 0.4f};
                    p.position = {rng.Uniform(lo + w / 2, hi - w / 2), top + 0.2f};
                    break;
                }
                case Kind::laser: {
                    // Across the gap between a horizontal barrier and the nearer side of the room.
                    if (!base) continue;
                    // The beam goes to the side with the wider gap. A shelf from the right with lo
                    // = -0.3 and hi = 2.7 leaves 2.4 on the left and 0 on the right, so the beam
                    // runs from -3.8 to -0.3, is 3.5 wide and has its centre at -2.05.
                    const float leftGap = lo + room.halfWidth, rightGap = room.halfWidth - hi;
                    const bool right = rightGap >= leftGap ? rightGap > 0.5f : leftGap <= 0.5f;
                    const float from = right ? hi : -kEdge, to = right ? kEdge : lo;
                    if (to - from < 0.6f || (right ? rightGap : leftGap) < 0.5f) continue;
                    p.size = {to - from, 0.16f};
                    p.position = {(from + to) / 2.0f, base->position.y};
                    break;
                }
                case Kind::patrol: {
                    // Both turning points stay 0.5 inside the visible ends, so the least width of
                    // 2.2 still gives a walk of 1.2. The swap only changes the end it starts from.
                    if (!base || hi - lo < 2.2f) continue;
                    p.position = {lo + 0.5f, top + 0.725f};
                    p.patrolTo = {hi - 0.5f, top + 0.725f};
                    if (rng.Chance(0.5f)) std::swap(p.position, p.patrolTo);
                    p.patrolSeconds = rng.Uniform(1.4f, 2.6f);
                    break;
                }
                default:
                    continue;
            }
            if (!FitsEnemy(p)) continue;
            layout.pieces.push_back(p);
            return true;
        }
        return false;
    }

    // A narrower room is closed by side walls, a lower one by a ceiling.
    void AddRoomWalls() {
        // With a half width of 2.5 each wall is 1.3 wide with its centre at 3.15, filling 2.5 to
        // 3.8. The full width of 5.4 gets none.
        if (room.halfWidth < 2.7f)
            for (float side : {-1.0f, 1.0f}) {
                Piece p;
                p.kind = Kind::wall;
                p.size = {kEdge - room.halfWidth, 10.2f};
                p.position = {side * (kEdge + room.halfWidth) / 2.0f, 0.35f};
                layout.pieces.push_back(p);
            }
        if (room.top < 5.25f) {
            Piece p;
            p.kind = Kind::wall;
            // Fills from the room's top up to 5.45, level with the top of the side walls: a room 6
            // high ends at 1.25 and gets a slab 4.2 high.
            p.size = {2.0f * kEdge, 5.45f - room.top};
            p.position = {0.0f, room.top + p.size.y / 2.0f};
            layout.pieces.push_back(p);
        }
    }
};

}  // namespace

float Room::HandTop() const {
    return std::min(top, kHandTop + kHandRadius) - kHandRadius;
}

Room RoomOf(const Recipe& recipe) {
    return {recipe.width / 2.0f, kFloor, kFloor + recipe.height};
}

// The whole stream follows from the seed, so any change to this mixing, or to the number and order
// of draws elsewhere, gives different levels for the same seeds.
Rng::Rng(uint64_t seed) : state_(seed ^ 0x632BE59BD9B4E019ull) {
    state_ = Next() ^ (seed << 1);
}

uint64_t Rng::Next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::Uniform(float lo, float hi) {
    // The top 53 bits are scaled by 2^-53, which a double holds exactly, giving a unit from 0 up
    // to but not including 1. If hi is below lo the result runs downwards from lo.
    const double unit = static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
    return lo + static_cast<float>(unit) * (hi - lo);
}

int Rng::Int(int lo, int hi) {
    // An empty or one-value range uses no random number, so changing a recipe from 3 to 3..4 also
    // shifts every later draw.
    if (hi <= lo) return lo;
    return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
}

const char* FailureText(Failure f) {
    switch (f) {
        case Failure::placement:
            return "the barriers and enemies do not fit in the room";
        case Failure::trivial:
            return "the straight drag wins";
        case Failure::noPath:
            return "no path of the hand round the barriers reaches the reward";
        case Failure::hintLost:
            return "no candidate path wins when played";
        case Failure::oneBend:
            return "a drag with one bend wins";
        case Failure::tooEasy:
            return "difficulty below the target";
        case Failure::tooHard:
            return "difficulty above the target";
        case Failure::similar:
            return "too like a level already made";
        case Failure::count:
            break;
    }
    return "?";
}

bool Recipe::Allows(Kind kind) const {
    return std::find(objects.begin(), objects.end(), kind) != objects.end();
}

// Applies one setting. Only length, tries and the counts are range-checked here; width, height,
// difficulty, tolerance and seconds need only be numbers until Validate looks at them. After false
// the recipe may be partly changed, for instance with a shortened objects list.
bool Recipe::Set(const std::string& key, const std::string& value, std::string& error) {
    float f = 0;
    if (key == "length") {
        if (!ParseFloat(value, f) || f < 0.0f || f > 40.0f) {
            error = "length: expected a path length from 0 to 40, got \"" + value + "\"";
            return false;
        }
        minLength = f;
    } else if (key == "width" || key == "height" || key == "difficulty" || key == "tolerance" ||
               key == "seconds") {
        if (!ParseFloat(value, f)) {
            error = key + ": expected a number, got \"" + value + "\"";
            return false;
        }
        (key == "width"        ? width
         : key == "height"     ? height
         : key == "difficulty" ? difficulty
         : key == "tolerance"  ? tolerance
                               : seconds) = f;
    } else if (key == "barriers" || key == "enemies") {
        if (!ParseRange(value, key == "barriers" ? barriers : enemies)) {
            error = key + ": expected a count or a range like 2..4 (0..99), got \"" + value + "\"";
            return false;
        }
    } else if (key == "tries") {
        // Read as a float, so "1e3" works and 2.5 becomes 2. The range check comes before the cast
        // to int, which would be undefined for a value that does not fit.
        if (!ParseFloat(value, f) || f < 1 || f > 1e6) {
            error = "tries: expected 1 .. 1000000, got \"" + value + "\"";
            return false;
        }
        tries = static_cast<int>(f);
    } else if (key == "onebend") {
        if (value != "0" && value != "1") {
            error = "onebend: expected 0 or 1, got \"" + value + "\"";
            return false;
        }
        oneBendProof = value == "1";
    } else if (key == "look") {
        if (value != "normal" && value != "halloween") {
            error = "look: expected normal or halloween, got \"" + value + "\"";
            return false;
        }
        halloween = value == "halloween";
    } else if (key == "objects") {
        // The list replaces the default kinds rather than adding to them.
        objects.clear();
        std::stringstream list(value);
        std::string name;
        while (std::getline(list, name, ',')) {
            Kind k;
            if (!KindFromName(Trim(name), k)) {
                error = "objects: unknown kind \"" + Trim(name) +
                        "\" (wall, glass, pillar, guard, dog, camera, laser, spikes, patrol)";
                return false;
            }
            objects.push_back(k);
        }
    } else {
        error = "unknown recipe key \"" + key + "\"";
        return false;
    }
    return true;
}

// Settings apply in the order of the lines, so a repeated key keeps its last value, and keys not
// named keep their defaults. Blank and comment lines still count towards the number in the error.
// Validate is not called here.
bool Recipe::ReadText(const std::string& text, std::string& error) {
    std::stringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            error = "line " + std::to_string(number) + ": expected key = value";
            return false;
        }
        if (!Set(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return false;
        }
    }
    return true;
}

// Reports the first broken rule only. The upper limits on counts test min, so 3..12 barriers pass,
// as some draws can fit. Without barriers, guards or dogs make enemies possible because they can
// float; the other kinds need a base.
bool Recipe::Validate(std::string& error) const {
    auto any = [this](std::initializer_list<Kind> kinds) {
        return std::any_of(kinds.begin(), kinds.end(), [this](Kind k) { return Allows(k); });
    };
    if (width < 4.6f || width > 5.4f)
        error = "width " + std::to_string(width) + ": the room must be 4.6 to 5.4 wide (the thief needs 4.6)";
    else if (height < 6.0f || height > 10.0f)
        error = "height: the room must be 6 to 10 high (10: floor to ceiling)";
    else if (barriers.max > 0 && !any({Kind::wall, Kind::glass, Kind::pillar}))
        error = "barriers " + std::to_string(barriers.min) +
                ": the objects list has no barrier (wall, glass, pillar)";
    else if (enemies.min > 0 &&
             !any({Kind::guard, Kind::dog, Kind::camera, Kind::spikes, Kind::laser, Kind::patrol}))
        error = "enemies " + std::to_string(enemies.min) + ": the objects list has no enemy";
    else if (barriers.min > 9)
        error = "barriers " + std::to_string(barriers.min) +
                ": a room holds at most 9 barriers with passages between";
    else if (enemies.min > 8)
        error = "enemies " + std::to_string(enemies.min) + ": a room holds at most 8 enemies";
    else if (barriers.max == 0 && any({Kind::camera, Kind::spikes, Kind::laser, Kind::patrol}) &&
             !any({Kind::guard, Kind::dog}) && enemies.min > 0)
        error = "enemies: cameras, spikes, lasers and patrols need a barrier to sit on, and barriers is 0";
    else if (difficulty < 0.0f || difficulty > 20.0f || tolerance <= 0.0f)
        error = "difficulty: expected a target from 0 to 20 with a tolerance above 0";
    else if (seconds <= 0.0f)
        error = "seconds: expected more than 0";
    else
        return true;
    return false;
}

bool LayOut(const Recipe& recipe, Rng& rng, Layout& out, Failure& why) {
    // Clears what an earlier try left, including its pieces and name. On false, out holds a
    // half-built layout.
    out = Layout{};
    out.thiefRight = rng.Chance(0.5f);
    out.halloween = recipe.halloween;
    out.rewardSprite = kRewards[rng.Int(0, 3)];
    out.rewardRemark = kRewardRemarks[rng.Int(0, 3)];
    out.music = rng.Chance(0.5f) ? "sounds/music_gameplay_1.ogg" : "sounds/music_gameplay_2.ogg";
    // structural starts empty, and b writes straight into out. The chance of a zigzag set below is
    // 0 up to difficulty 4, 0.2 at 5 and 0.8 from 8 on.
    Builder b{recipe, rng, out, RoomOf(recipe), {}};
    // Harder targets wind the arm more often, with the reward higher up.
    b.zigzag = rng.Chance(std::clamp((recipe.difficulty - 4.0f) / 5.0f, 0.0f, 0.8f));
    // With a top of 3.4 the reward lies between 0.8 and 3.4, or between 2.2 and 3.4 in a zigzag,
    // and never starts its range below -0.5 in a low room.
    const float rewardTop = std::min(b.room.HandTop(), 3.4f);
    out.reward = {rng.Uniform(-b.room.halfWidth + 0.6f, b.room.halfWidth - 0.6f),
                  rng.Uniform(std::max(rewardTop - (b.zigzag ? 1.2f : 2.6f), -0.5f), rewardTop)};
    b.AddRoomWalls();
    const int barriers = rng.Int(recipe.barriers.min, recipe.barriers.max);
    const int enemies = rng.Int(recipe.enemies.min, recipe.enemies.max);
    why = Failure::placement;
    for (int i = 0; i < barriers; ++i)
        if (!b.AddBarrier()) return false;
    for (int i = 0; i < enemies; ++i)
        if (!b.AddEnemy()) return false;
    return true;
}

}  // namespace LevelKit
