/*
 * Keeps a chain of straight segments bent round barriers while its free end follows the hand.
 * Startup lays the first segment and has to come before Update_EndPoint, which does nothing on an
 * empty chain. Each update has RopeCast::LineCast sweep the last segment, or the last two, into
 * castPath_; MoveLastItem then writes that path over the tail of the chain, and CheckComplete
 * compares the new end with the goal. The running length in distance is shared: Item_Add and
 * Item_Remove leave it alone, so their callers must keep it equal to the sum of the segments.
 */
#include "rope/Rope.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "rope/MouseInput.h"
#include "rope/RopeControl.h"
#include "rope/RopeItem.h"
#include "rope/RopeItemCreater.h"

namespace DrawRope {

using Platform::Vector2;

LONGARM_COMPONENT(Rope)

void Rope::Fields(Platform::FieldVisitor& f) {
    // The segments, the length and the completion flag are not visited, since Startup builds them
    // afresh.
    f("ropeControl", ropeControl);
    f("ropeItemCreater", ropeItemCreater);
    f("mouseInput", mouseInput);
    f("renderNut", renderNut);
    f("currentColor", currentColor);
    f("newItemTestName", newItemTestName);
}

namespace {

bool Finite(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

void ColorItem(RopeItem& item, Platform::Color color) {
    if (auto* own = item.gameObject().GetComponent<Platform::SpriteRenderer>()) own->color = color;
    if (item.transform().childCount() > 0)
        if (auto* inner = item.transform().GetChild(0)->gameObject().GetComponent<Platform::SpriteRenderer>())
            inner->color = color;
    if (Platform::SpriteRenderer* joint = item.renderJoint.Get()) joint->color = color;
}

// The first segment starts at the shoulder, where no elbow belongs.
void ShowJoint(RopeItem* item, bool show) {
    if (Platform::SpriteRenderer* joint = item ? item->renderJoint.Get() : nullptr)
        if (joint->gameObject().activeSelf() != show) joint->gameObject().SetActive(show);
}

}  // namespace

// Null for an index outside the chain; MoveLastItem relies on this to tell when it has to append.
RopeItem* Rope::Item(int index) const {
    return index >= 0 && index < Count() ? items[static_cast<size_t>(index)].Get() : nullptr;
}

void Rope::ToDefault() {
    RopeItemCreater* factory = ropeItemCreater.Get();
    for (auto& ref : items) {
        RopeItem* item = ref.Get();
        if (!item) continue;
        if (factory)
            factory->DestroyItem(item);
        else
            Platform::GameObject::Destroy(&item->gameObject());
    }
    items.clear();
    distance = 0.0f;
    isComplete = false;
}

// Clears the chain before checking the references, so a failed start leaves no old segments
// behind.
void Rope::Startup() {
    ToDefault();
    RopeControl* rc = ropeControl.Get();
    MouseInput* hand = mouseInput.Get();
    if (!rc || !hand || !ropeItemCreater) {
        Platform::Log::Error(
            "Rope.Startup: the rope needs its RopeControl, MouseInput and RopeItemCreater; it stays empty");
        return;
    }
    RopeItem* first = Item_Add(rc->StartPoint(), hand->Position());
    if (first) distance = first->Distance();
    Nut_SetPosition();
}

void Rope::Update_EndPoint(Vector2 newEndPoint) {
    if (items.empty()) return;
    RopeControl* rc = ropeControl.Get();
    RopeItem* last = items.back().Get();
    if (!rc || !last) return;
    const float r = rc->RopeSize() / 2.0f;
    // Written as !(r > 0) so that a NaN radius is refused as well as zero and negative ones.
    if (!Finite(newEndPoint) || !(r > 0.0f) || !std::isfinite(r)) {
        // Logged once for a run of bad frames; the next usable end point arms the message again.
        if (!warnedBadEnd_) {
            char buf[160];
            std::snprintf(
                buf, sizeof buf,
                "Rope.Update_EndPoint: end point (%g, %g) with rope radius %g is unusable; the rope keeps "
                "its shape",
                static_cast<double>(newEndPoint.x), static_cast<double>(newEndPoint.y),
                static_cast<double>(r));
            Platform::Log::Error(buf);
            warnedBadEnd_ = true;
        }
        return;
    }
    warnedBadEnd_ = false;
    const int mask = rc->BarrierMask();
    if (items.size() >= 2) {
        RopeItem* prev = items[items.size() - 2].Get();
        // The bend stays when the predecessor's start and the new end lie strictly on opposite
        // sides of the line from the bend through the old end. With a bend at (2, 0), old end (2,
        // 2) and predecessor's start (0, 0), a new end (3, 2) keeps it, while (1, 2) is on the
        // start's side and sweeps both segments. A point on the line also leads to the double
        // sweep, which puts bends back where barriers hold the rope.
        if (prev && !RopeCast::CheckIntersecting(prev->EndPoint(), last->EndPoint(), prev->StartPoint(),
                                                 newEndPoint, false)) {
            // Try to unwrap the last bend: sweep the path over it to one straight segment from its
            // predecessor.
            RopeCast::LineCast(prev->StartPoint(), prev->EndPoint(), last->EndPoint(), prev->StartPoint(),
                               newEndPoint, r, mask, castPath_, castScratch_);
            // The sweep must come first, as it reads the segment removed here. Only the last
            // segment's length is taken off; MoveLastItem takes off the predecessor's when it
            // overwrites it. If LineCast refuses its input it returns the three old points, and
            // both segments are rebuilt as they were.
            distance -= last->Distance();
            Item_Remove(Count() - 1);
            Nut_SetPosition();
            MoveLastItem(castPath_, r);
            CheckComplete();
            return;
        }
    }
    RopeCast::LineCast(last->StartPoint(), last->EndPoint(), last->StartPoint(), newEndPoint, r, mask,
                       castPath_, castScratch_);
    Nut_SetPosition();
    MoveLastItem(castPath_, r);
    CheckComplete();
}

// The first leg of the path overwrites the last segment and each further leg is appended: on a
// chain of three, a path A, B, C turns segment 2 into A-B and adds segment 3 as B-C. The path must
// therefore begin where the last segment starts.
void Rope::MoveLastItem(const RopeCast::Path& points, float minDistance) {
    if (points.size() < 2) return;
    RopeControl* rc = ropeControl.Get();
    if (!rc) return;
    const int base = Count() - 1;
    const float limit = rc->LimitDistance();
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        Vector2 start = points[k].point;
        Vector2 end = points[k + 1].point;
        const int index = base + static_cast<int>(k);
        RopeItem* item = Item(index);
        if (item) {
            // The old length goes before the limit test, so that distance then holds only what
            // lies before this leg.
            distance -= item->Distance();
        } else {
            item = Item_Add(start, end);
            if (!item) return;
        }
        float length = Vector2::Distance(start, end);
        // A limit of 0 or less means no limit. With limit 10 and 7 already laid, a leg of 5 is cut
        // to 3 and the rest of the path is dropped.
        if (limit > 0.0f && length + distance >= limit) {
            float rest = limit - distance;
            // A remainder shorter than the rope's radius gets no segment. Its length is not in
            // distance at this point, so removing it needs no correction.
            if (rest < minDistance) {
                Item_Remove(Count() - 1);
                return;
            }
            end = RopeCast::PointTowards(start, end, rest);
            item->SetData(start, end);
            distance += item->Distance();
            return;
        }
        item->SetData(start, end);
        distance += item->Distance();
    }
}

void Rope::CheckComplete() {
    if (items.empty()) return;
    RopeItem* last = items.back().Get();
    RopeControl* rc = ropeControl.Get();
    if (!last || !rc) return;
    bool flag = RopeCastResult::Coincide(last->EndPoint(), rc->EndPoint());
    // Colours are written only when the state flips, in either direction, not every frame.
    if (flag != isComplete) {
        isComplete = flag;
        Item_SetColor(currentColor);
    }
}

RopeItem* Rope::Item_Add(Vector2 startPoint, Vector2 endPoint) {
    RopeItemCreater* factory = ropeItemCreater.Get();
    RopeControl* rc = ropeControl.Get();
    if (!factory || !rc) return nullptr;
    RopeItem* item = factory->CreateItem();
    item->SetData(rc->RopeSize(), startPoint, endPoint);
    item->SetIsActive(true);
    items.emplace_back(item);
    // Tested after the append, so a count of 1 means this is the first segment.
    ShowJoint(item, Count() > 1);
    return item;
}

void Rope::Item_Remove(int index) {
    if (index < 0 || index >= Count()) return;
    RopeItem* item = items[static_cast<size_t>(index)].Get();
    items.erase(items.begin() + index);
    // The former second segment now starts at the anchor, so its joint has to be hidden.
    if (index == 0) ShowJoint(Item(0), false);
    if (!item) return;
    if (RopeItemCreater* factory = ropeItemCreater.Get())
        factory->DestroyItem(item);
    else
        Platform::GameObject::Destroy(&item->gameObject());
}

// The nut is placed at the hand, not at the rope's end, which may stop short at the length limit.
void Rope::Nut_SetPosition() {
    Platform::SpriteRenderer* nut = renderNut.Get();
    RopeItem* last = items.empty() ? nullptr : items.back().Get();
    if (last) {
        if (nut) {
            nut->SetEnabled(true);
            if (MouseInput* hand = mouseInput.Get())
                nut->transform().SetPosition(hand->transform().position());
        }
        // Applied to whichever segment is last at the time of the call; a nut radius of 0.5 gives
        // -0.2.
        if (RopeControl* rc = ropeControl.Get()) last->SetDeltaSize(-rc->NutRadius() / 2.5f);
    } else if (nut) {
        nut->SetEnabled(false);
        nut->transform().SetPosition({0.0f, 0.0f, 0.0f});
    }
}

Vector2 Rope::Nut_GetPosition() const {
    const Platform::SpriteRenderer* nut = renderNut.Get();
    return nut ? nut->transform().position().XY() : Vector2{};
}

void Rope::Nut_SetSize() {
    Platform::SpriteRenderer* nut = renderNut.Get();
    RopeControl* rc = ropeControl.Get();
    if (!nut || !rc) return;
    // The renderer's size stands for the sprite's natural world size (its pixel rect over pixels per unit).
    Vector2 natural = nut->size;
    // Guards the divisions below. For a natural size of 2 x 4 and a nut radius of 0.5 the scale
    // becomes 0.5 x 0.25.
    if (natural.x == 0.0f || natural.y == 0.0f) return;
    Platform::Vector3 s = nut->transform().localScale();
    nut->transform().SetLocalScale(
        {2.0f * rc->NutRadius() / natural.x, 2.0f * rc->NutRadius() / natural.y, s.z});
}

void Rope::Nut_SetSelect(bool /*isSelect*/) {}

void Rope::Item_SetColor(Platform::Color color) {
    for (auto& ref : items)
        if (RopeItem* item = ref.Get()) ColorItem(*item, color);
}

// Walks the chain, using up d segment by segment: with lengths 2 and 3, d = 3.5 leaves 1.5 and
// gives the middle of the second. A d beyond the whole chain gives the last end point.
Vector2 Rope::Item_PointOfRope(float d) const {
    if (items.empty()) return {};
    for (const auto& ref : items) {
        const RopeItem* item = ref.Get();
        if (!item) continue;
        float length = item->Distance();
        if (d > length) {
            d -= length;
            continue;
        }
        // Together with the next line this also catches a segment of length 0, so the division
        // below never has a zero divisor.
        if (d <= 0.0f) return item->StartPoint();
        if (d == length) return item->EndPoint();
        float t = std::clamp(d / length, 0.0f, 1.0f);
        return item->StartPoint() + (item->EndPoint() - item->StartPoint()) * t;
    }
    const RopeItem* last = items.back().Get();
    return last ? last->EndPoint() : Vector2{};
}

// The test segment is held only in newItemTest, outside items, so it adds nothing to the rope's
// length or completion. A previous one is destroyed first, which leaves at most one.
void Rope::Test() {
    if (RopeItem* old = newItemTest.Get()) Platform::GameObject::Destroy(&old->gameObject());
    newItemTest = nullptr;
    RopeItemCreater* factory = ropeItemCreater.Get();
    RopeControl* rc = ropeControl.Get();
    if (!factory || !rc) return;
    RopeItem* item = factory->CreateItem();
    item->SetIsActive(true);
    ColorItem(*item, {0.0f, 0.0f, 0.0f, 1.0f});
    // Across the map's points; until the map controller exists, the rig's own start and end points.
    item->SetData(rc->RopeSize(), rc->StartPoint(), rc->EndPoint());
    item->gameObject().SetName(newItemTestName);
    newItemTest = item;
}

void Rope::DeleteTest() {
    if (RopeItem* old = newItemTest.Get()) Platform::GameObject::Destroy(&old->gameObject());
    newItemTest = nullptr;
}

}  // namespace DrawRope
