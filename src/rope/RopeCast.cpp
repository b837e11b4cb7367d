#include "rope/RopeCast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"

namespace DrawRope {

using Platform::Vector2;

namespace {

bool Finite(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

std::string Describe(Vector2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

// Checks a sweep's input; logs and returns false when it must not run.
bool SweepInputValid(const char* form, std::initializer_list<Vector2> points, float radius, float longest) {
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        Platform::Log::Error(std::string("RopeCast.LineCast") + form +
                             ": radius must be a finite number above 0, got " + std::to_string(radius) +
                             "; the rope keeps its shape");
        return false;
    }
    for (Vector2 p : points) {
        if (!Finite(p)) {
            Platform::Log::Error(std::string("RopeCast.LineCast") + form + ": point " + Describe(p) +
                                 " is not finite; the rope keeps its shape");
            return false;
        }
    }
    double casts = std::ceil(static_cast<double>(longest) / static_cast<double>(radius)) + 1.0;
    if (!(casts <= RopeCast::kMaxCasts)) {
        Platform::Log::Error(std::string("RopeCast.LineCast") + form + ": a sweep of " +
                             std::to_string(longest) + " units in steps of " + std::to_string(radius) +
                             " needs more than " + std::to_string(RopeCast::kMaxCasts) +
                             " casts; the rope keeps its shape");
        return false;
    }
    return true;
}

// The loop shared by both sweeps. oldPointAt(v) is the point at distance v along the old path (of length
// lOld).
template <class OldPointAt>
void Sweep(OldPointAt oldPointAt, float lOld, Vector2 nS, Vector2 nE, float lNew, float r, int mask,
           RopeCast::Path& path, RopeCast::Path& swept) {
    path.clear();
    // At most one point per cast (the storage is kept between frames).
    double casts = std::ceil(static_cast<double>(std::max(lOld, lNew)) / static_cast<double>(r)) + 1.0;
    path.reserve(static_cast<size_t>(std::min(casts, 256.0)));
    float w = 0.0f;  // distance along the new segment
    float v = 0.0f;  // distance along the old path
    for (;;) {
        Vector2 a = oldPointAt(v);
        Vector2 b = RopeCast::PointTowards(nS, nE, w);
        RopeCastResult res = RopeCast::RayCast(a, b, r, mask);
        bool atEnd = (w == lNew && v == lOld);
        if (res.isHit) {
            path.push_back(res);
        } else if (w == 0.0f && v == 0.0f) {
            path.emplace_back(nS);
        } else if (atEnd) {
            path.emplace_back(nE);
        }
        if (atEnd) break;
        v = std::min(v + r, lOld);
        w = std::min(w + r, lNew);
    }
    swept.clear();
    if (path.size() > 2) swept.assign(path.begin(), path.end());  // with two points no pass removes anything
    RopeCast::CollapseSpace(path, r);
    RopeCast::CollapseAlignment(path);
    RopeCast::CollapseRope(path, swept, mask);
}

// The line k*x + dx*y + c0 = 0 through A and B, with the coefficients evaluated as CheckIntersecting writes
// them.
struct Line {
    float k, dx, c0;
};

Line LineThrough(Vector2 a, Vector2 b) {
    float k = a.y - b.y;
    float dx = b.x - a.x;
    float c0 = -(a.y * dx) - a.x * k;
    return {k, dx, c0};
}

// The sign of RopeCastResult::Round(s) without rounding: Round(s) is 0 exactly when |s * 1000| <= 0.5 in
// double (ties go to the even 0), and otherwise a value of at least 0.001 with the sign of s. 2 stands for
// NaN.
int RoundedSign(float s) {
    if (std::fabs(static_cast<double>(s) * 1000.0) <= 0.5) return 0;
    return s > 0.0f ? 1 : (s < 0.0f ? -1 : 2);
}

// CheckIntersecting on a prepared line: the same side values, the same decision.
bool Separates(const Line& l, Vector2 c, Vector2 d, bool towSides) {
    int sC = RoundedSign(l.k * c.x + l.dx * c.y + l.c0);
    int sD = RoundedSign(l.k * d.x + l.dx * d.y + l.c0);
    return (towSides && (sC == 0 || sD == 0)) || sC * sD == -1;
}

}  // namespace

Vector2 RopeCast::PointTowards(Vector2 p, Vector2 q, float s) {
    Vector2 d = q - p;
    if (d.SqrMagnitude() == 0.0f) return q;
    float len = d.Magnitude();
    if (s >= len) return q;
    return p + (d * s) / len;
}

RopeCastResult RopeCast::RayCast(Vector2 startPoint, Vector2 endPoint, float radius, int layerMask) {
    if (RopeCastResult::Coincide(startPoint, endPoint)) return RopeCastResult(endPoint);
    Vector2 d = endPoint - startPoint;
    Platform::RaycastHit2D hit =
        Platform::Physics2D::CircleCast(startPoint, radius, d, d.Magnitude(), layerMask);
    if (hit.collider) return RopeCastResult(hit.point + hit.normal.Normalized() * radius, endPoint);
    return RopeCastResult(endPoint);
}

RopeCast::Path RopeCast::LineCast(Vector2 oS, Vector2 oE, Vector2 nS, Vector2 nE, float r, int mask) {
    Path out, scratch;
    LineCast(oS, oE, nS, nE, r, mask, out, scratch);
    return out;
}

RopeCast::Path RopeCast::LineCast(Vector2 oS, Vector2 oM, Vector2 oE, Vector2 nS, Vector2 nE, float r,
                                  int mask) {
    Path out, scratch;
    LineCast(oS, oM, oE, nS, nE, r, mask, out, scratch);
    return out;
}

void RopeCast::LineCast(Vector2 oS, Vector2 oE, Vector2 nS, Vector2 nE, float r, int mask, Path& out,
                        Path& scratch) {
    out.clear();
    if (RopeCastResult::Coincide(oS, nS) && RopeCastResult::Coincide(oE, nE)) {
        out.emplace_back(nS);
        out.emplace_back(nE);
        return;
    }
    float lNew = (nE - nS).Magnitude();
    float lOld = (oE - oS).Magnitude();
    if (!SweepInputValid("", {oS, oE, nS, nE}, r, std::max(lNew, lOld))) {
        out.emplace_back(oS);
        out.emplace_back(oE);
        return;
    }
    auto oldPointAt = [&](float v) { return PointTowards(oS, oE, v); };
    Sweep(oldPointAt, lOld, nS, nE, lNew, r, mask, out, scratch);
}

void RopeCast::LineCast(Vector2 oS, Vector2 oM, Vector2 oE, Vector2 nS, Vector2 nE, float r, int mask,
                        Path& out, Path& scratch) {
    out.clear();
    if (RopeCastResult::Coincide(oS, nS) && RopeCastResult::Coincide(oE, nE) &&
        (RopeCastResult::Coincide(oM, oS) || RopeCastResult::Coincide(oM, oE))) {
        out.emplace_back(nS);
        out.emplace_back(nE);
        return;
    }
    float lNew = (nE - nS).Magnitude();
    float m = (oM - oS).Magnitude();
    float lOld = m + (oE - oM).Magnitude();
    if (!SweepInputValid(" (over a bend)", {oS, oM, oE, nS, nE}, r, std::max(lNew, lOld))) {
        out.emplace_back(oS);
        out.emplace_back(oM);
        out.emplace_back(oE);
        return;
    }
    auto oldPointAt = [&](float v) { return v <= m ? PointTowards(oS, oM, v) : PointTowards(oM, oE, v - m); };
    Sweep(oldPointAt, lOld, nS, nE, lNew, r, mask, out, scratch);
}

void RopeCast::CollapseSpace(Path& points, float minSpace) {
    if (points.size() < 2) return;
    size_t i = 0;
    while (i + 1 < points.size()) {
        const size_t count = points.size();
        Vector2 a = points[i].point;
        Vector2 b = points[i + 1].point;
        if (Vector2::Distance(a, b) >= minSpace) {
            ++i;
            continue;
        }
        if (i == 0) {
            if (count <= 2) {
                ++i;
                continue;
            }
            points.erase(points.begin() + 1);
        } else if (i + 2 >= count) {
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            Vector2 p = points[i - 1].point;
            Vector2 n = points[i + 2].point;
            if (Vector2::Distance(p, a) < Vector2::Distance(b, n))
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
            else
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i + 1));
        }
        // After a removal the same i is tested again; the loop condition ends the pass at the last point.
    }
}

void RopeCast::CollapseAlignment(Path& points) {
    if (points.size() < 3) return;
    size_t i = 0;
    for (;;) {
        if (CheckAlignment(points[i].point, points[i + 1].point, points[i + 2].point)) {
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i + 1));
            if (i + 2 >= points.size()) return;
        } else {
            if (i + 1 + 2 >= points.size()) return;
            ++i;
        }
    }
}

namespace {

// The unneeded-bend pass as written. `mend` hears of every removal, and once the pass has settled the
// segment from points[i] to points[i + 1] (no later step removes either end) it may put points back
// between them; the pass then goes on from points[i + 1].
template <class Mend>
void ThinUnneededBends(RopeCast::Path& points, Mend& mend) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (i + 2 < points.size()) {
            const Vector2 a = points[i].point;
            // Seen from the first point, the path's final point is never taken as B.
            size_t last = (i == 0) ? points.size() - 2 : points.size() - 1;
            for (size_t j = i + 2; j <= last; ++j) {
                const Line line = LineThrough(a, points[j].point);  // CheckIntersecting(a, points[j], ...)
                for (size_t k = i + 1; k < j;) {
                    const RopeCastResult& c = points[k];
                    if (Separates(line, c.point, c.taget, true)) {
                        ++k;
                    } else {
                        points.erase(points.begin() + static_cast<std::ptrdiff_t>(k));
                        mend.Erased(k);
                        --j;
                        --last;
                    }
                }
            }
        }
        mend.Settled(points, i);
    }
}

struct NoMend {
    void Erased(size_t) {}
    void Settled(RopeCast::Path&, size_t) {}
};

// Departure from the written thinning. The written pass keeps a bend only while the line from its predecessor
// to a later point separates it from where its cast was heading. When that line runs along the targets
// themselves (the sweep's last hit only grazed a corner, so it lies on its own target, on the new straight
// rope), the test reads rounding noise and can drop the bend that holds a corner; the spacing pass can
// likewise keep the wrong one of two close bends; the rope then runs through the barrier. So each segment
// left in place of removed sweep points gets one ray: only when it runs through a barrier are removed points
// put back (the farthest from it first), and the written pass goes on from there. Otherwise nothing changes.
class HeldBendMend {
  public:
    HeldBendMend(const RopeCast::Path& swept, const RopeCast::Path& points, int mask)
        : swept_(swept), mask_(mask) {
        // The passes only remove, so `points` is a subsequence of `swept`: find where each point came from.
        origin_.reserve(points.size());
        for (size_t i = 0; i < swept.size() && origin_.size() < points.size(); ++i)
            if (Same(swept[i], points[origin_.size()])) origin_.push_back(i);
        usable_ = points.size() >= 2 && origin_.size() == points.size();
    }

    void Erased(size_t k) {
        if (usable_) origin_.erase(origin_.begin() + static_cast<std::ptrdiff_t>(k));
    }

    void Settled(RopeCast::Path& points, size_t i) {
        if (!usable_ || origin_[i + 1] == origin_[i] + 1) return;  // nothing was removed here
        const Vector2 a = points[i].point;
        if (!Crossed(a, points[i + 1].point)) return;
        const size_t from = origin_[i];
        size_t to = origin_[i + 1];
        size_t added = 0;
        while (to > from + 1) {
            const size_t m = Farthest(from, to);
            points.insert(points.begin() + static_cast<std::ptrdiff_t>(i + 1), swept_[m]);
            origin_.insert(origin_.begin() + static_cast<std::ptrdiff_t>(i + 1), m);
            ++added;
            if (!Crossed(a, swept_[m].point)) return;
            to = m;
        }
        // Even the sweep's own neighbouring points are blocked: not the thinning's doing; keep its result.
        const auto first = static_cast<std::ptrdiff_t>(i + 1),
                   end = first + static_cast<std::ptrdiff_t>(added);
        points.erase(points.begin() + first, points.begin() + end);
        origin_.erase(origin_.begin() + first, origin_.begin() + end);
    }

  private:
    static bool Same(const RopeCastResult& a, const RopeCastResult& b) {
        return a.point == b.point && a.taget == b.taget && a.isHit == b.isHit;
    }

    bool Stopped(Vector2 a, Vector2 d, float length) const {
        return static_cast<bool>(Platform::Physics2D::Raycast(a, d, length, mask_));
    }

    // Whether segment a-b runs through a barrier deeper than the casts' tolerance: a ray along it and the
    // rays beside it at kGraze on either side are all stopped (a shallow graze clears on its free side).
    // False when a starts inside a barrier: no bend put back could clear that.
    bool Crossed(Vector2 a, Vector2 b) const {
        if (RopeCastResult::Coincide(a, b)) return false;
        const Vector2 d = b - a;
        const float length = d.Magnitude();
        Platform::RaycastHit2D hit = Platform::Physics2D::Raycast(a, d, length, mask_);
        if (!hit || hit.fraction == 0.0f) return false;
        const Vector2 side = Vector2{-d.y, d.x} * (kGraze / length);
        return Stopped(a + side, d, length) && Stopped(a - side, d, length);
    }

    // How far a segment may reach into a barrier without counting as crossing it: bend points come from
    // circle casts that stop within 0.0025 units of a surface, up to 0.02 at grazing angles.
    static constexpr float kGraze = 0.02f;

    // The sweep point strictly between indices from and to that lies farthest from the line through them.
    size_t Farthest(size_t from, size_t to) const {
        const Vector2 a = swept_[from].point, d = swept_[to].point - a;
        size_t best = from + 1;
        float bestOff = -1.0f;
        for (size_t m = from + 1; m < to; ++m) {
            const Vector2 e = swept_[m].point - a;
            const float off = std::fabs(d.x * e.y - d.y * e.x);  // distance from the line times its length
            if (off > bestOff) {
                bestOff = off;
                best = m;
            }
        }
        return best;
    }

    const RopeCast::Path& swept_;
    int mask_;
    std::vector<size_t> origin_;  // index in swept_ of each point
    bool usable_ = false;
};

}  // namespace

void RopeCast::CollapseRope(Path& points) {
    NoMend none;
    ThinUnneededBends(points, none);
}

void RopeCast::CollapseRope(Path& points, const Path& swept, int layerMask) {
    if (swept.empty()) return CollapseRope(points);
    HeldBendMend mend(swept, points, layerMask);
    ThinUnneededBends(points, mend);
}

bool RopeCast::CheckAlignment(Vector2 a, Vector2 b, Vector2 c) {
    // atan2 of the float differences, evaluated in double and stored as float; 1000x and rounding in float.
    float angleA =
        static_cast<float>(std::atan2(static_cast<double>(a.y - c.y), static_cast<double>(a.x - c.x)));
    float angleB =
        static_cast<float>(std::atan2(static_cast<double>(b.y - c.y), static_cast<double>(b.x - c.x)));
    return std::nearbyint(1000.0f * angleA) == std::nearbyint(1000.0f * angleB);
}

bool RopeCast::CheckIntersecting(Vector2 a, Vector2 b, Vector2 c, Vector2 d, bool TowSides) {
    // Side values sC, sD rounded to three decimals; true when TowSides and one is 0, or when sC * sD < 0.
    // Only the signs of the rounded values matter, so Separates reads them without rounding.
    return Separates(LineThrough(a, b), c, d, TowSides);
}

}  // namespace DrawRope
