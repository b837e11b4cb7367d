/*
 * Finds routes for the hand round a layout's pieces. CandidatePaths scatters points about each
 * piece, drops those where the hand does not fit, joins the rest by straight legs that pass
 * SegmentClear, and runs Dijkstra over them several times with changed weights to get differing
 * routes. Both the points and the legs rest on PointClear, which measures against each piece's
 * Reach, so a patrol blocks its whole walk at all times.
 */
#include "PathSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace LevelKit {

namespace {

constexpr float kWallGap = 0.06f;   // least gap of the hand to a barrier on a candidate leg
constexpr float kEnemyGap = 0.22f;  // to an enemy (the arm's half thickness and a little more)

bool PointClear(const Layout& layout, Vector2 p, float wallGap, float enemyGap) {
    for (const Piece& piece : layout.pieces) {
        // Measured from the hand's centre: 0.35 + 0.06 = 0.41 to a barrier and 0.35 + 0.22 = 0.57
        // to an enemy with the gaps used here.
        const float need = kHandRadius + (IsEnemy(piece.kind) ? enemyGap : wallGap);
        if (piece.Reach().DistanceTo(p) < need) return false;
    }
    return true;
}

void Ring(std::vector<Vector2>& out, Vector2 centre, float radius, int points) {
    for (int i = 0; i < points; ++i) {
        // The half step turns the ring so that, with 8 points, the first lies at 22.5 degrees.
        const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(points);
        out.push_back(centre + Vector2{std::cos(a), std::sin(a)} * radius);
    }
}

}  // namespace

bool SegmentClear(const Layout& layout, Vector2 a, Vector2 b, float wallGap, float enemyGap) {
    const float length = Vector2::Distance(a, b);
    // Samples are at most 0.05 apart and include both ends: a length of 0.12 gives 3 steps and 4
    // samples. At least one step keeps the division valid when a equals b.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / 0.05f)));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        if (!PointClear(layout, a + (b - a) * t, wallGap, enemyGap)) return false;
    }
    return true;
}

float PathLength(const Path& path) {
    float total = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) total += Vector2::Distance(path[i - 1], path[i]);
    return total;
}

std::vector<Path> CandidatePaths(const Layout& layout, const Room& room, int count, Rng& rng) {
    // Nodes: the hand, the reward, points off every corner and round every round shape.
    std::vector<Vector2> nodes{layout.HandRest(), layout.reward};
    for (const Piece& piece : layout.pieces) {
        const Shape s = piece.Reach();
        const bool enemy = IsEnemy(piece.kind);
        for (float off : {0.47f, 0.75f}) {
            // Corner points go out by 0.75 of this on each axis: 0.47 gives 0.35 each way, 0.50 on
            // the diagonal, which clears the 0.41 a barrier needs. Enemies need 0.57, hence the
            // extra.
            const float o = off + (enemy ? 0.2f : 0.0f);
            if (s.circle) {
                // The leg between two neighbours cuts inside the ring. Round a pillar of radius
                // 0.5 it comes within 0.90 of the centre on the inner ring, short of the 0.91
                // needed, but the outer ring passes with 1.15.
                Ring(nodes, s.centre, s.radius + o, 8);
                continue;
            }
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f})
                    nodes.push_back(s.centre +
                                    Vector2{sx * (s.half.x + o * 0.75f), sy * (s.half.y + o * 0.75f)});
        }
    }
    const float xMax = room.halfWidth - kHandRadius - 0.02f;
    const float yMin = room.floor + kHandRadius + 0.02f, yMax = room.HandTop() - 0.02f;
    // The hand and the reward are kept untested at indexes 0 and 1; the code below counts on both
    // places.
    std::vector<Vector2> kept{nodes[0], nodes[1]};
    for (size_t i = 2; i < nodes.size(); ++i) {
        const Vector2 p = nodes[i];
        if (std::fabs(p.x) > xMax || p.y < yMin || p.y > yMax) continue;
        if (!PointClear(layout, p, kWallGap, kEnemyGap)) continue;
        kept.push_back(p);
    }
    const size_t n = kept.size();
    // Edges: the last leg may end inside the reward, so legs are tested to the reward's rim.
    std::vector<std::vector<float>> weight(n, std::vector<float>(n, -1.0f));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            Vector2 a = kept[i], b = kept[j];
            // The end at the reward is pulled back 0.3 towards the other node for the test only,
            // so a barrier close behind the reward does not rule the leg out. The weight is still
            // the full distance.
            if (j == 1 || i == 1) {
                const Vector2 other = i == 1 ? b : a;
                const Vector2 d = (layout.reward - other).Normalized();
                (i == 1 ? a : b) = layout.reward - d * 0.3f;
            }
            if (SegmentClear(layout, a, b, kWallGap, kEnemyGap))
                weight[i][j] = weight[j][i] = Vector2::Distance(kept[i], kept[j]);
        }
    // Routes: Dijkstra, then again on weights shaken at random, keeping the routes not seen before.
    std::vector<Path> paths;
    std::vector<std::vector<size_t>> seen;
    // Round 0 uses the true weights, so the first path is the cheapest; later ones stand in the
    // order found. A repeated route uses up a round, and with a count of 5 there are at most 20.
    for (int round = 0; round < count * 4 && static_cast<int>(paths.size()) < count; ++round) {
        // Each round shakes a fresh copy. A leg of 2 becomes 2.15 to 3.75, never shorter, and the
        // -1 of a missing leg stays.
        std::vector<std::vector<float>> w = weight;
        if (round > 0)
            for (size_t i = 0; i < n; ++i)
                for (size_t j = i + 1; j < n; ++j)
                    if (w[i][j] > 0) w[i][j] = w[j][i] = w[i][j] * rng.Uniform(1.0f, 1.8f) + 0.15f;
        std::vector<float> dist(n, std::numeric_limits<float>::max());
        // n stands for no predecessor. The start keeps it, which ends the walk back from the
        // reward.
        std::vector<size_t> prev(n, n);
        using Item = std::pair<float, size_t>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        dist[0] = 0;
        open.push({0.0f, 0});
        while (!open.empty()) {
            auto [d, u] = open.top();
            open.pop();
            // A node is pushed again whenever it gets cheaper; this skips its outdated entries.
            if (d > dist[u]) continue;
            if (u == 1) break;
            for (size_t v = 0; v < n; ++v) {
                // A bend costs a little, so that straight runs are preferred over wiggles.
                if (w[u][v] < 0 || v == u) continue;
                // Three legs of 4.0 in total cost 4.3 and lose to two legs of 4.05, which cost
                // 4.25.
                const float nd = d + w[u][v] + 0.1f;
                if (nd < dist[v]) {
                    dist[v] = nd;
                    prev[v] = u;
                    open.push({nd, v});
                }
            }
        }
        // Shaking adds no legs, so further rounds would fail as well.
        if (prev[1] == n) break;  // the reward is out of reach
        std::vector<size_t> route;
        for (size_t v = 1; v != n; v = prev[v]) route.push_back(v);
        std::reverse(route.begin(), route.end());
        if (std::find(seen.begin(), seen.end(), route) != seen.end()) continue;
        seen.push_back(route);
        Path path;
        for (size_t v : route) path.push_back(kept[v]);
        paths.push_back(path);
    }
    return paths;
}

}  // namespace LevelKit
