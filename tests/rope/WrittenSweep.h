#pragma once
// The rope's sweeps exactly as first written (casts, then the three thinning passes with the plain
// unneeded-bend pass), and the chain's choice between them: the reference that the mended sweeps are
// compared with.

#include <algorithm>
#include <vector>

#include "rope/Rope.h"
#include "rope/RopeCast.h"
#include "rope/RopeItem.h"

namespace RopeTest {

// The sweep of the old path `oldPath` (two or three points) to the segment nS-nE, thinned as written.
inline DrawRope::RopeCast::Path WrittenSweep(const std::vector<Platform::Vector2>& oldPath,
                                             Platform::Vector2 nS, Platform::Vector2 nE, float r, int mask) {
    using DrawRope::RopeCast;
    using DrawRope::RopeCastResult;
    const Platform::Vector2 oS = oldPath.front(), oE = oldPath.back();
    const Platform::Vector2 oM = oldPath.size() == 3 ? oldPath[1] : oS;
    if (RopeCastResult::Coincide(oS, nS) && RopeCastResult::Coincide(oE, nE) &&
        (oldPath.size() == 2 || RopeCastResult::Coincide(oM, oS) || RopeCastResult::Coincide(oM, oE)))
        return {RopeCastResult(nS), RopeCastResult(nE)};
    const float lNew = (nE - nS).Magnitude(), m = (oM - oS).Magnitude(), lOld = m + (oE - oM).Magnitude();
    auto oldAt = [&](float v) {
        return v <= m ? RopeCast::PointTowards(oS, oM, v) : RopeCast::PointTowards(oM, oE, v - m);
    };
    RopeCast::Path path;
    for (float v = 0, w = 0;;) {
        RopeCastResult res = RopeCast::RayCast(oldAt(v), RopeCast::PointTowards(nS, nE, w), r, mask);
        const bool atEnd = w == lNew && v == lOld;
        if (res.IsHit())
            path.push_back(res);
        else if (w == 0 && v == 0)
            path.emplace_back(nS);
        else if (atEnd)
            path.emplace_back(nE);
        if (atEnd) break;
        v = std::min(v + r, lOld);
        w = std::min(w + r, lNew);
    }
    RopeCast::CollapseSpace(path, r);
    RopeCast::CollapseAlignment(path);
    RopeCast::CollapseRope(path);
    return path;
}

// The joints the chain would have after Update_EndPoint(newEnd) with the written sweeps (no length limit).
inline std::vector<Platform::Vector2> WrittenJointsAfter(DrawRope::Rope& rope, Platform::Vector2 newEnd,
                                                         float r, int mask) {
    std::vector<Platform::Vector2> joints;
    for (int i = 0; i < rope.Count(); ++i) {
        if (i == 0) joints.push_back(rope.Item(i)->StartPoint());
        joints.push_back(rope.Item(i)->EndPoint());
    }
    const DrawRope::RopeItem* last = rope.Item(rope.Count() - 1);
    std::vector<Platform::Vector2> old{last->StartPoint(), last->EndPoint()};
    if (rope.Count() >= 2) {
        const DrawRope::RopeItem* prev = rope.Item(rope.Count() - 2);
        if (!DrawRope::RopeCast::CheckIntersecting(prev->EndPoint(), last->EndPoint(), prev->StartPoint(),
                                                   newEnd, false))
            old = {prev->StartPoint(), prev->EndPoint(), last->EndPoint()};
    }
    joints.resize(joints.size() - (old.size() - 1));
    DrawRope::RopeCast::Path path = WrittenSweep(old, old.front(), newEnd, r, mask);
    for (size_t i = 1; i < path.size(); ++i) joints.push_back(path[i].point);
    return joints;
}

}  // namespace RopeTest
