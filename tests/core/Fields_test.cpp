// The field list of a component: references, lists and nested records reach a visitor with their names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

using namespace Platform;

namespace {

// Checks that a component's Fields method presents its members by name to a visitor, which can
// read and also change them. Patrol mixes references, lists, records and an enum. Lister turns
// each leaf it meets into a dotted path and fills each reference from one object. Its List and
// Record overrides push a name before going deeper and pop it afterwards, so a path mirrors the
// nesting.
struct Waypoint {
    Vector2 at{};
    float wait = 0.0f;
    void Fields(FieldVisitor& f) {
        f("at", at);
        f("wait", wait);
    }
};

// The gap before 2 shows that a visitor gets the enumerator's value, not its position: the int
// overload records "mode=2".
enum class Mode { Idle = 0, Patrol = 2 };

class Patrol : public Component {
  public:
    Ref<GameObject> target;
    // A Transform reference reports that it wants an object, like the GameObject one above, while
    // the Patrol reference below asks for a component.
    Ref<Transform> anchor;
    Ref<Patrol> partner;
    // Left empty so that the visitor has to grow it; route and counts start with two elements
    // each.
    std::vector<Ref<Transform>> stops;
    std::vector<Waypoint> route{Waypoint{}, Waypoint{}};
    Waypoint home;
    std::vector<int> counts{1, 2};
    Mode mode = Mode::Patrol;
    void Fields(FieldVisitor& f) override {
        f("target", target);
        f("anchor", anchor);
        f("partner", partner);
        f("stops", stops);
        f("route", route);
        f("home", home);
        f("counts", counts);
        f("mode", mode);
    }
};

// Writes "name" paths of everything it sees, and points every reference at `to`.
class Lister : public FieldVisitor {
  public:
    std::vector<std::string> seen;
    std::vector<std::string> prefix;
    GameObject* to = nullptr;
    // With prefix {"route", "[0]"} and n "at" the result is "route.[0].at".
    std::string Name(const char* n) {
        std::string s;
        for (auto& p : prefix) s += p + ".";
        return s + n;
    }
    void Field(const char* n, bool&) override { seen.push_back(Name(n)); }
    void Field(const char* n, int& v) override { seen.push_back(Name(n) + "=" + std::to_string(v)); }
    void Field(const char* n, std::uint32_t&) override { seen.push_back(Name(n)); }
    void Field(const char* n, float&) override { seen.push_back(Name(n)); }
    void Field(const char* n, double&) override { seen.push_back(Name(n)); }
    void Field(const char* n, std::string&) override { seen.push_back(Name(n)); }
    void Field(const char* n, Vector2&) override { seen.push_back(Name(n)); }
    void Field(const char* n, Vector3&) override { seen.push_back(Name(n)); }
    void Field(const char* n, Color&) override { seen.push_back(Name(n)); }
    void Field(const char* n, RefField& r) override {
        seen.push_back(Name(n) + (r.WantsComponent() ? "->component" : "->object"));
        // Only the object is handed over; the field takes from it what its own type needs: the
        // object, its transform or a component.
        r.Assign(to, nullptr);
    }
    void List(const char* n, ListField& l) override {
        // An empty list has no element to visit, so its element type would never show. Resize
        // changes the component's own vector.
        if (l.Size() == 0) l.Resize(1);
        prefix.push_back(n);
        // The base class walks the elements and calls back into this visitor, so the list's name
        // must be on prefix during the call.
        FieldVisitor::List(n, l);
        prefix.pop_back();
    }
    void Record(const char* n, RecordField& r) override {
        prefix.push_back(n);
        r.Visit(*this);
        prefix.pop_back();
    }
};

}  // namespace

TEST(Fields, VisitsReferencesListsAndRecordsByName) {
    Engine::Instance().Reset();
    GameObject* o = GameObject::Create("o");
    auto* p = o->AddComponent<Patrol>();
    Lister v;
    // Must be set before the visit, because the references are assigned while the fields are being
    // listed.
    v.to = o;
    p->Fields(v);
    EXPECT_EQ(v.seen, (std::vector<std::string>{"target->object", "anchor->object", "partner->component",
                                                "stops.[0]->object", "route.[0].at", "route.[0].wait",
                                                "route.[1].at", "route.[1].wait", "home.at", "home.wait",
                                                "counts.[0]=1", "counts.[1]=2", "mode=2"}));
    EXPECT_EQ(p->target.Get(), o);
    EXPECT_EQ(p->anchor.Get(), &o->transform());
    EXPECT_EQ(p->partner.Get(), p);  // the object's first component of the field's type
    ASSERT_EQ(p->stops.size(), 1u);
    EXPECT_EQ(p->stops[0].Get(), &o->transform());
    Engine::Instance().Reset();
}

TEST(Fields, TransformRefEmptiesWithItsObject) {
    Engine::Instance().Reset();
    GameObject* o = GameObject::Create("o");
    Ref<Transform> t(&o->transform());
    EXPECT_TRUE(t);
    GameObject::Destroy(o);
    // Destroy only marks the object. The sweep in this frame frees it, and the reference must then
    // read as empty, not point at the old transform.
    Engine::Instance().Frame(0.016);
    EXPECT_FALSE(t);
    Engine::Instance().Reset();
}
