// Instantiate copies objects through Fields(); the scene writer's output loads back to the same scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/data/SceneWriter.h"

using namespace Platform;
using namespace Probes;
using Lines = std::vector<std::string>;

namespace {

// Starts from an empty engine and journal, and resets the engine afterwards so that objects made
// here don't reach the next test.
class Copies : public ::testing::Test {
  protected:
    void SetUp() override { ResetWorld(); }
    void TearDown() override { Engine::Instance().Reset(); }
};

// Not registered by name: Instantiate still copies it, because it was once added with AddComponent<T>.
class Unnamed : public Component {
  public:
    int value = 0;
    void Fields(FieldVisitor& f) override { f("value", value); }
};

}  // namespace

// Builds a rig whose references point both into its own tree and at a separate object, then copies
// it. References into the tree must move to the matching object in the copy, while those to the
// outside object must stay as they are.
TEST_F(Copies, InstantiateRemapsReferencesIntoTheCopyAndKeepsOutsideOnes) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* rig = GameObject::Create("Rig");
    rig->transform().SetPosition({5, 6, 0});
    rig->transform().SetLocalRotation(30);
    rig->SetLayer(7);
    GameObject* hand = GameObject::Create("Hand");
    hand->transform().SetParent(&rig->transform(), false);
    hand->transform().SetLocalPosition({0, 1, 0});
    // The copied hand must be inactive too, which is why its ProbeMark adds no Awake line to the
    // journal checked at the end.
    hand->SetActive(false);
    auto* mark = hand->AddComponent<ProbeMark>();
    mark->id = 4;
    auto* p = rig->AddComponent<ProbeRig>();
    p->ropeSize = 11;
    p->tags = {"x", "y"};
    p->hand.Reset(hand);
    p->anchor.Reset(&outside->transform());
    p->mark.Reset(mark);
    // One list holds an inner and an outer target, so the remapping has to be decided for each
    // element. The route below puts a reference inside a nested record, which is reached only
    // through Waypoint's own Fields.
    p->points = {Ref<Transform>(&hand->transform()), Ref<Transform>(&outside->transform())};
    p->route = {Waypoint{{1, 2}, 3.0f, Ref<Transform>(&rig->transform())}};
    rig->AddComponent<Unnamed>()->value = 8;
    // The enabled flag is not part of Fields(), so the copy has to carry it over separately.
    rig->GetComponent<Unnamed>()->SetEnabled(false);
    // Drops whatever the original's components wrote while it was built, leaving only the copy's
    // lines for the final comparison.
    journal.clear();

    GameObject* copy = GameObject::Instantiate(*rig);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Rig(Clone)");
    EXPECT_EQ(copy->transform().position(), (Vector3{5, 6, 0}));
    EXPECT_EQ(copy->transform().rotation(), 30.0f);
    EXPECT_EQ(copy->layer(), 7);
    auto* q = copy->GetComponent<ProbeRig>();
    ASSERT_NE(q, nullptr);
    GameObject* copyHand = &copy->transform().Find("Hand")->gameObject();
    EXPECT_NE(copyHand, hand);
    EXPECT_FALSE(copyHand->activeSelf());
    EXPECT_EQ(copyHand->transform().localPosition(), (Vector3{0, 1, 0}));
    EXPECT_EQ(q->ropeSize, 11);
    EXPECT_EQ(q->tags, (std::vector<std::string>{"x", "y"}));
    // The same hand is checked through three kinds of reference: the object here, its ProbeMark
    // component below, and its transform in points[0].
    EXPECT_EQ(q->hand.Get(), copyHand);
    EXPECT_EQ(q->anchor.Get(), &outside->transform());  // outside the original: kept
    EXPECT_EQ(q->mark.Get(), copyHand->GetComponent<ProbeMark>());
    EXPECT_EQ(copyHand->GetComponent<ProbeMark>()->id, 4);
    ASSERT_EQ(q->points.size(), 2u);
    EXPECT_EQ(q->points[0].Get(), &copyHand->transform());
    EXPECT_EQ(q->points[1].Get(), &outside->transform());
    ASSERT_EQ(q->route.size(), 1u);
    // The original marker pointed at the rig itself, so the root of the copied tree is remapped as
    // well as its children.
    EXPECT_EQ(q->route[0].marker.Get(), &copy->transform());
    auto* unnamed = copy->GetComponent<Unnamed>();
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->value, 8);
    EXPECT_FALSE(unnamed->enabled());
    // The copy woke with its fields and references already in place; the inactive child did not.
    EXPECT_EQ(journal, (Lines{"Awake Rig(Clone) hand=Hand mark=4", "OnEnable Rig(Clone)"}));
    // The original is untouched.
    EXPECT_EQ(p->hand.Get(), hand);
}

// The item has no parent, so its local position is (1, 1, 0). The copy keeps that value under a
// parent at (10, 0, 0), which puts it at (11, 1, 0) in the world instead of leaving it where the
// original stands.
TEST_F(Copies, InstantiateUnderAParentKeepsLocalValues) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* item = GameObject::Create("Item");
    item->transform().SetPosition({1, 1, 0});
    GameObject* copy = GameObject::Instantiate(*item, &parent->transform());
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    EXPECT_EQ(copy->transform().position(), (Vector3{11, 1, 0}));
    EXPECT_EQ(copy->scene(), parent->scene());
}

// Compares the writer's output with its output after a reload, not with the hand-written input,
// whose layout and number forms the writer need not reproduce. A value lost or changed on the way
// through the second load would make the two texts differ.
TEST_F(Copies, WrittenSceneLoadsBackTheSame) {
    ASSERT_TRUE(SceneManager::LoadSceneFromText(R"({"objects": [
      {"name": "Rig", "layer": "Wall", "position": [1, 2, 0], "rotation": 15, "scale": [2, 1, 1],
       "components": [{"type": "ProbeRig", "fields": {"ropeSize": 5, "tint": [0.5, 0.25, 1, 1],
          "hand": "Rig/Hand", "mark": {"ref": "Marks", "component": "ProbeMark"}, "weights": [1.5],
          "points": ["Marks"], "route": [{"at": [1, 2], "marker": "Rig"}], "mode": 1}}],
       "children": [{"name": "Hand", "active": false}]},
      {"name": "Marks", "components": [{"type": "ProbeMark", "fields": {"id": 1}},
                                       {"type": "ProbeMark", "enabled": false, "fields": {"id": 2}}]}
    ]})",
                                                "first.json"));
    // The scene's name is the file name without its extension, so "first.json" is found as
    // "first".
    std::string first = SceneWriter::Write(*SceneManager::GetSceneByName("first"));
    // Removes the first scene, so that the lookups below can only find the reloaded one under the
    // same name.
    Engine::Instance().Reset();
    ASSERT_TRUE(SceneManager::LoadSceneFromText(first, "first.json"));
    std::string second = SceneWriter::Write(*SceneManager::GetSceneByName("first"));
    EXPECT_EQ(first, second);
    auto* rig = GameObject::Find("Rig")->GetComponent<ProbeRig>();
    EXPECT_EQ(rig->mark.Get(), GameObject::Find("Marks")->GetComponent<ProbeMark>());
    // Equal texts alone could hide an unwanted form, so these two lines check that references are
    // written as paths and layers as names.
    EXPECT_NE(first.find(R"("hand": "Rig/Hand")"), std::string::npos) << first;
    EXPECT_NE(first.find(R"("layer": "Wall")"), std::string::npos);
}

// On loading, a plain path takes the object's first component of the field's type. A reference to
// the second ProbeMark must therefore be written in the longer form that names the component.
TEST_F(Copies, WriterNamesTheComponentWhenAPlainPathWouldPickAnother) {
    GameObject* marks = GameObject::Create("Marks");
    marks->AddComponent<ProbeMark>()->id = 1;
    auto* second = marks->AddComponent<ProbeMark>();
    auto* rig = GameObject::Create("Rig")->AddComponent<ProbeRig>();
    rig->mark.Reset(second);
    std::string fields = SceneWriter::WriteFields(*rig);
    EXPECT_NE(fields.find(R"("component": "ProbeMark")"), std::string::npos) << fields;
    // The first ProbeMark is what a plain path would pick anyway, so the writer goes back to the
    // short form.
    rig->mark.Reset(marks->GetComponent<ProbeMark>());
    fields = SceneWriter::WriteFields(*rig);
    EXPECT_NE(fields.find(R"("mark": "Marks")"), std::string::npos) << fields;
}
