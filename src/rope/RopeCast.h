#pragma once
// Stateless routines that decide where the rope bends: sweeps of circle casts from the old rope to the new
// one, then three thinning passes. The chain (Rope) calls them once per frame with the moving part of the
// rope.

#include <vector>

#include "platform/core/Vector.h"
#include "rope/RopeCastResult.h"

namespace DrawRope {

class RopeCast {
  public:
    // An ordered path: first the start of the moving part, last where the free end comes to rest, bends
    // between.
    using Path = std::vector<RopeCastResult>;

    // Most circle casts one sweep may make; a longer sweep (tiny radius, huge move) is refused with a log
    // line.
    static constexpr int kMaxCasts = 65536;

    // One circle cast of `radius` from start to end against `layerMask`. A hit gives the circle's centre
    // where it touches the barrier (rounded), heading for `endPoint`; otherwise Round(endPoint). A move
    // shorter than the same-point rule queries nothing.
    static RopeCastResult RayCast(Platform::Vector2 startPoint, Platform::Vector2 endPoint, float radius,
                                  int layerMask);

    // Sweep of the old segment oS->oE to the new segment nS->nE in steps of `radius` (> 0), then thinning.
    // Returns the new path; bad input (radius not above 0, a point not finite, a sweep over kMaxCasts casts)
    // is logged and answered with the old path unchanged (rounded), so the rope keeps its shape.
    static Path LineCast(Platform::Vector2 oldStartPoint, Platform::Vector2 oldEndPoint,
                         Platform::Vector2 newStartPoint, Platform::Vector2 newEndPoint, float radius,
                         int layerMask);
    // Sweep of the old two-segment path oS->oM->oE (over one bend) to the new segment nS->nE, then thinning.
    static Path LineCast(Platform::Vector2 oldStartPoint, Platform::Vector2 oldMiddlePoint,
                         Platform::Vector2 oldEndPoint, Platform::Vector2 newStartPoint,
                         Platform::Vector2 newEndPoint, float radius, int layerMask);
    // The same two sweeps into `out`, with `scratch` for the pass that compares with the unthinned path:
    // both keep their storage, so a frame of the rope allocates nothing once they have grown.
    static void LineCast(Platform::Vector2 oldStartPoint, Platform::Vector2 oldEndPoint,
                         Platform::Vector2 newStartPoint, Platform::Vector2 newEndPoint, float radius,
                         int layerMask, Path& out, Path& scratch);
    static void LineCast(Platform::Vector2 oldStartPoint, Platform::Vector2 oldMiddlePoint,
                         Platform::Vector2 oldEndPoint, Platform::Vector2 newStartPoint,
                         Platform::Vector2 newEndPoint, float radius, int layerMask, Path& out,
                         Path& scratch);

    // Thinning: drops points closer than minSpace to a neighbour; never the first or the last point.
    static void CollapseSpace(Path& points, float minSpace);
    // Thinning: drops a middle point that lies in the same direction as its predecessor, seen from its
    // successor.
    static void CollapseAlignment(Path& points);
    // Thinning: drops bends whose cast the straight rope between their neighbours would not cross.
    static void CollapseRope(Path& points);
    // The same pass as the sweeps run it, given `swept`, the path before any thinning: where a segment left
    // in place of removed points of `swept` runs through a barrier of `layerMask` deeper than the casts'
    // tolerance (a ray along it and rays 0.02 to either side are all stopped), removed points are put back
    // until the segment from the bend before is clear, and the pass goes on from there. Where no such
    // segment is crossed the result is CollapseRope's. `points` must be `swept` thinned; otherwise, and for
    // an empty `swept`, it is CollapseRope.
    static void CollapseRope(Path& points, const Path& swept, int layerMask);

    // Whether A and B lie in the same direction seen from C, to within a milliradian.
    static bool CheckAlignment(Platform::Vector2 pointA, Platform::Vector2 pointB, Platform::Vector2 pointC);
    // Whether C and D lie strictly on opposite sides of the infinite line through A and B; with TowSides, a
    // point on the line (side value rounding to 0) counts too.
    static bool CheckIntersecting(Platform::Vector2 pointA, Platform::Vector2 pointB,
                                  Platform::Vector2 pointC, Platform::Vector2 pointD, bool TowSides);

    // The point at distance s from p towards q: p + ((q - p) * s) / |q - p|, or q itself when s >= |q - p| or
    // when p and q are exactly the same point.
    static Platform::Vector2 PointTowards(Platform::Vector2 p, Platform::Vector2 q, float s);
};

}  // namespace DrawRope
