// Scene files: objects, fields, references by path, templates, activation order, and broken files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/data/SceneLoader.h"

using namespace Platform;
using namespace Probes;
using Lines = std::vector<std::string>;

namespace {

// Each test starts with an empty engine and journal and with the assets root at the fixtures,
// which the tests that name template files depend on.
class SceneLoad : public ::testing::Test {
  protected:
    void SetUp() override { ResetWorld(); }
    void TearDown() override { Engine::Instance().Reset(); }
    // Passing "test.json" makes the scene's name "test", which is how the tests look it up
    // afterwards.
    static bool Load(const std::string& json) {
        return SceneManager::LoadSceneFromText(json, "test.json", LoadSceneMode::Additive);
    }
};

}  // namespace

// Gives each kind of field in one of its accepted JSON forms and checks the value that arrives.
// Several are short forms: a two-number position leaves z at 0, a single scale number applies to
// x, y and z, and an offset with only "y" keeps the other parts at their defaults.
TEST_F(SceneLoad, BuildsObjectsTransformsLayersAndFields) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Rig", "layer": "Enemy", "position": [1, 2], "rotation": 90, "scale": 2,
       "components": [{"type": "ProbeRig", "fields": {
          "ropeSize": 7, "speed": 2.5, "weight": 0.25, "loop": true, "mask": 4294967295,
          "layers": {"layers": ["Wall", "Barrier"]}, "label": "héllo", "start": [3, 4], "offset": {"y": 5},
          "tint": "#ff000080", "mode": 2, "weights": [0.5, 1], "tags": ["a", "b"],
          "route": [{"at": [1, 1], "wait": 2}, {"wait": 3}], "home": {"at": [9, 8]}}}],
       "children": [{"name": "Hand", "active": false, "layer": 8, "position": [0, 1, -1]}]}
    ]})"));
    GameObject* rig = GameObject::Find("Rig");
    ASSERT_NE(rig, nullptr);
    // The layer was given by name: "Enemy" is number 5 in the layer names in force here. The child
    // below gives its layer as the number 8 instead.
    EXPECT_EQ(rig->layer(), 5);
    EXPECT_EQ(rig->transform().localPosition(), (Vector3{1, 2, 0}));
    EXPECT_EQ(rig->transform().localRotation(), 90.0f);
    EXPECT_EQ(rig->transform().localScale(), (Vector3{2, 2, 2}));
    auto* p = rig->GetComponent<ProbeRig>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ropeSize, 7);
    EXPECT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->weight, 0.25);
    EXPECT_TRUE(p->loop);
    // 4294967295 is the largest 32-bit unsigned value, so it would be lost if the reader passed
    // the number through a signed int.
    EXPECT_EQ(p->mask, 4294967295u);
    // A list of layer names becomes a bit mask. Wall is 9 and Barrier is 10, so the result is 512
    // + 1024 = 1536.
    EXPECT_EQ(p->layers, (1 << 9) | (1 << 10));
    EXPECT_EQ(p->label, "héllo");
    EXPECT_EQ(p->start, (Vector2{3, 4}));
    EXPECT_EQ(p->offset, (Vector3{0, 5, 0}));
    // The colour text has two hex digits per channel, with alpha last: ff is 255 and gives 1,
    // while 80 is 128 and gives 128/255, about 0.502.
    EXPECT_EQ(p->tint, (Color{1, 0, 0, 128.0f / 255.0f}));
    EXPECT_EQ(p->mode, Mode::Chase);
    EXPECT_EQ(p->weights, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(p->tags, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(p->route.size(), 2u);
    EXPECT_EQ(p->route[0].at, (Vector2{1, 1}));
    EXPECT_EQ(p->route[1].wait, 3.0f);
    // The second waypoint gives no "at", so it keeps the default and does not inherit (1, 1) from
    // the element before it.
    EXPECT_EQ(p->route[1].at, (Vector2{0, 0}));
    EXPECT_EQ(p->home.at, (Vector2{9, 8}));
    Transform* hand = rig->transform().Find("Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->gameObject().activeSelf());
    EXPECT_EQ(hand->gameObject().layer(), 8);
    EXPECT_EQ(hand->localPosition(), (Vector3{0, 1, -1}));
    EXPECT_EQ(p->ropeSize, 7);
    EXPECT_EQ(p->speed, 2.5f);
}

// Covers the path forms: from the scene root ("Rig/Arm/Hand"), from the object that owns the
// component ("./Arm"), up one level first ("../Marks/First"), and the owner itself ("."). Rig
// refers to Marks, which comes later in the file, so paths can be resolved only once the objects
// they name exist.
TEST_F(SceneLoad, ResolvesReferencesByPathBeforeAnyAwake) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Rig", "components": [{"type": "ProbeRig", "fields": {
          "hand": "Rig/Arm/Hand", "anchor": "./Arm", "mark": "Marks/Second",
          "points": ["Marks", "../Marks/First", "Rig/Arm/Hand"],
          "route": [{"marker": "./Arm/Hand"}], "home": {"marker": "."}}}],
       "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]},
      {"name": "Marks", "children": [
        {"name": "First", "components": [{"type": "ProbeMark", "fields": {"id": 1}}]},
        {"name": "Second", "components": [{"type": "ProbeMark", "fields": {"id": 2}},
                                          {"type": "ProbeMark", "fields": {"id": 3}}]}]},
      {"name": "Other", "components": [{"type": "ProbeRig", "fields": {
          "mark": {"ref": "Marks/Second", "component": "ProbeMark"}, "hand": null}}]}
    ]})"));
    auto* rig = GameObject::Find("Rig")->GetComponent<ProbeRig>();
    EXPECT_EQ(rig->hand.Get(), GameObject::Find("Rig/Arm/Hand"));
    EXPECT_EQ(rig->anchor.Get(), &GameObject::Find("Rig/Arm")->transform());
    ASSERT_TRUE(rig->mark);
    EXPECT_EQ(rig->mark->id, 2);  // a plain path takes the object's first component of the field's type
    ASSERT_EQ(rig->points.size(), 3u);
    // The field holds transforms while the path names an object, so the reference takes that
    // object's transform.
    EXPECT_EQ(rig->points[0].Get(), &GameObject::Find("Marks")->transform());
    EXPECT_EQ(rig->points[1].Get(), &GameObject::Find("Marks/First")->transform());
    EXPECT_EQ(rig->points[2].Get(), &GameObject::Find("Rig/Arm/Hand")->transform());
    EXPECT_EQ(rig->route[0].marker.Get(), &GameObject::Find("Rig/Arm/Hand")->transform());
    EXPECT_EQ(rig->home.marker.Get(), &rig->transform());
    // Awake saw the references already set; objects wake in file order.
    EXPECT_EQ(journal, (Lines{"Awake Rig hand=Hand mark=2", "OnEnable Rig", "Awake First", "OnEnable First",
                              "Awake Second", "OnEnable Second", "Awake Second", "OnEnable Second",
                              "Awake Other mark=2", "OnEnable Other"}));
}

// Compares three ways of being off. An inactive object and an inactive child get no callbacks at
// all, while a disabled component on an active object still gets Awake but not OnEnable. That is
// why the journal holds a single line.
TEST_F(SceneLoad, InactiveObjectsInTheFileStayAsleep) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Off", "active": false, "components": [{"type": "ProbeRig"}]},
      {"name": "On", "children": [{"name": "OffChild", "active": false,
                                    "components": [{"type": "ProbeMark"}]}]},
      {"name": "Disabled", "components": [{"type": "ProbeRig", "enabled": false}]}
    ]})"));
    EXPECT_EQ(journal, (Lines{"Awake Disabled"}));
    Scene* scene = SceneManager::GetSceneByName("test");
    ASSERT_NE(scene, nullptr);
    // Inactive objects are still created and keep their place among the roots, so "Off" is root 0.
    ASSERT_EQ(scene->rootObjects().size(), 3u);
    EXPECT_FALSE(scene->rootObjects()[0]->activeSelf());
}

// An entry that uses a template is laid over it. Plain keys replace the template's, a component of
// the same type is merged field by field, a component of a new type is added, and children are
// added to the template's own. The third entry takes its template from a file under the assets
// root instead of the scene's own table.
TEST_F(SceneLoad, TemplatesExpandWithOverridesAndRelativeReferences) {
    ASSERT_TRUE(Load(R"({
      "templates": {
        "Guard": {"name": "Guard", "layer": "Enemy", "components": [
                    {"type": "ProbeRig", "fields": {"ropeSize": 1, "speed": 9, "hand": "./Eye"}}],
                  "children": [{"name": "Eye", "components": [{"type": "ProbeMark", "fields": {"id": 5}}]}]}
      },
      "objects": [
        {"template": "Guard", "name": "Guard A", "position": [1, 0]},
        {"template": "Guard", "name": "Guard B", "active": false,
         "components": [{"type": "ProbeRig", "fields": {"ropeSize": 2}}, {"type": "ProbeMark"}],
         "children": [{"name": "Hat"}]},
        {"template": "prefabs/Coin.json", "position": [0, 3]}
      ]})"));
    Scene* scene = SceneManager::GetSceneByName("test");
    ASSERT_EQ(scene->rootObjects().size(), 3u);
    GameObject* a = scene->rootObjects()[0];
    GameObject* b = scene->rootObjects()[1];
    EXPECT_EQ(a->name(), "Guard A");
    EXPECT_EQ(a->layer(), 5);
    EXPECT_EQ(a->transform().localPosition().x, 1.0f);
    auto* ra = a->GetComponent<ProbeRig>();
    EXPECT_EQ(ra->ropeSize, 1);
    // The template's "./Eye" is resolved separately for each use, so Guard A points at its own Eye
    // and Guard B at another.
    EXPECT_EQ(ra->hand.Get(), &a->transform().Find("Eye")->gameObject());
    EXPECT_EQ(b->name(), "Guard B");
    EXPECT_FALSE(b->activeSelf());
    auto* rb = b->GetComponent<ProbeRig>();
    EXPECT_EQ(rb->ropeSize, 2);  // overridden
    EXPECT_EQ(rb->speed, 9.0f);  // kept from the template
    EXPECT_EQ(rb->hand.Get(), &b->transform().Find("Eye")->gameObject());
    // Two and not three: Guard B's ProbeRig entry was merged into the template's ProbeRig instead
    // of making a second one.
    EXPECT_EQ(b->components().size(), 2u);  // the ProbeMark was added
    EXPECT_NE(b->transform().Find("Hat"), nullptr);
    EXPECT_NE(b->transform().Find("Eye"), nullptr);
    GameObject* coin = scene->rootObjects()[2];
    // The scene entry gives only a position, so the name, the layer and the id checked here come
    // from the template file.
    EXPECT_EQ(coin->name(), "Coin");
    EXPECT_EQ(coin->layer(), 6);
    EXPECT_EQ(coin->transform().localPosition().y, 3.0f);
    EXPECT_EQ(coin->GetComponent<ProbeMark>()->id, 42);
}

// One row of the table of broken scenes. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores. The location and the reason are matched as
// parts of the line, so a row can give just the end of a long path.
struct BrokenCase {
    const char* name;
    const char* json;
    const char* location;  // must appear in the one error line
    const char* reason;    // likewise
};

// Takes setup and cleanup from SceneLoad and adds the table row as a parameter.
class BrokenScene : public SceneLoad, public ::testing::WithParamInterface<BrokenCase> {};

// A broken scene must fail as a whole: one error line that names the file, the place and the
// reason, and no trace left in the engine.
TEST_P(BrokenScene, GivesOneErrorLineAndCreatesNothing) {
    const BrokenCase& c = GetParam();
    LogCatcher log;
    EXPECT_FALSE(SceneManager::LoadSceneFromText(c.json, "broken.json", LoadSceneMode::Additive));
    // An ASSERT, because the next line reads errors[0]. The message checks for an empty list first
    // for the same reason.
    ASSERT_EQ(log.errors.size(), 1u) << (log.errors.empty() ? "" : log.errors[0]);
    const std::string& line = log.errors[0];
    EXPECT_NE(line.find("broken.json"), std::string::npos) << line;
    EXPECT_NE(line.find(c.location), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    // SceneLoader resolves references after it has created objects, so for the rows with bad
    // references this also checks that objects already built are removed again.
    EXPECT_EQ(Engine::Instance().objectCount(), 0u);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(SceneManager::GetSceneByName("broken"), nullptr);
}

// Locations take two forms. Text that cannot be parsed is reported by line and column: in
// NumberOverflow, column 31 is the last digit of 1e999, which is too large for a double. Text that
// parses but has wrong content is reported by a path of keys and zero-based indexes, so
// /objects/1/components/1/type is the second component of the second object. An error inside a
// template file gives that file's own path or position, and the BrokenTemplateFile row also
// expects the place in the scene that used it.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenScene,
    ::testing::Values(
        BrokenCase{"Syntax", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "line 2", "syntax error"},
        BrokenCase{"NotAnObject", "[1, 2]", "broken.json", "a scene is a JSON object"},
        BrokenCase{"UnknownSceneKey", R"({"objets": []})", "/objets", "unknown key 'objets'"},
        BrokenCase{"UnknownComponent", R"({"objects": [{"name": "A"}, {"name": "B", "components": [
            {"type": "ProbeRig"}, {"type": "NoSuchThing"}]}]})",
                   "/objects/1/components/1/type", "unknown component type 'NoSuchThing'"},
        BrokenCase{"BadFieldType", R"({"objects": [{"components": [{"type": "ProbeRig",
            "fields": {"ropeSize": "long"}}]}]})",
                   "/objects/0/components/0/fields/ropeSize", "expected an integer, got a string"},
        BrokenCase{"FractionalInt", R"({"objects": [{"components": [{"type": "ProbeRig",
            "fields": {"ropeSize": 2.5}}]}]})",
                   "/objects/0/components/0/fields/ropeSize", "expected an integer"},
        BrokenCase{"IntOutOfRange", R"({"objects": [{"components": [{"type": "ProbeRig",
            "fields": {"ropeSize": 99999999999}}]}]})",
                   "/fields/ropeSize", "out of range"},
        BrokenCase{"BadListElement", R"({"objects": [{"components": [{"type": "ProbeRig",
            "fields": {"weights": [1, "two"]}}]}]})",
                   "/fields/weights/1", "expected a number"},
        BrokenCase{"BadNestedRecord", R"({"objects": [{"components": [{"type": "ProbeRig",
            "fields": {"route": [{"at": [1]}]}}]}]})",
                   "/fields/route/0/at", "expected 2 numbers"},
        BrokenCase{"UnresolvedReference", R"({"objects": [{"name": "A", "components": [{"type": "ProbeRig",
            "fields": {"hand": "A/Missing"}}]}]})",
                   "/objects/0/components/0/fields/hand", "unresolved reference 'A/Missing'"},
        BrokenCase{"ReferenceWithoutComponent",
                   R"({"objects": [{"name": "A", "components": [{"type": "ProbeRig",
            "fields": {"mark": "A"}}]}]})",
                   "/fields/mark", "no component of the field's type"},
        BrokenCase{"ReferenceToNamedComponentMissing", R"({"objects": [{"name": "A", "components": [
            {"type": "ProbeRig", "fields": {"mark": {"ref": "A", "component": "ProbeMark"}}}]}]})",
                   "/fields/mark", "no component 'ProbeMark'"},
        BrokenCase{"BadReferenceShape", R"({"objects": [{"components": [{"type": "ProbeRig",
            "fields": {"hand": 5}}]}]})",
                   "/fields/hand", "a reference is null, a path string"},
        BrokenCase{"UnknownLayer", R"({"objects": [{"name": "A", "layer": "Lava"}]})", "/objects/0/layer",
                   "unknown layer 'Lava'"},
        BrokenCase{"UnknownTemplate", R"({"objects": [{"template": "Nope"}]})", "/objects/0/template",
                   "unknown template 'Nope'"},
        BrokenCase{"MissingTemplateFile", R"({"objects": [{"template": "prefabs/Missing.json"}]})",
                   "/objects/0/template", "cannot open 'prefabs/Missing.json'"},
        BrokenCase{"TemplatePathEscapes", R"({"objects": [{"template": "../secret.json"}]})",
                   "/objects/0/template", "refused"},
        BrokenCase{"TemplateContainsItself", R"({"templates": {"Loop": {"children": [{"template": "Loop"}]}},
            "objects": [{"template": "Loop"}]})",
                   "/templates/Loop/children/0/template", "contains itself"},
        BrokenCase{"BrokenTemplateFile", R"({"objects": [{"template": "prefabs/Broken.json"}]})",
                   "prefabs/Broken.json", "used by broken.json at /objects/0/template"},
        BrokenCase{"BadFieldInTemplateFile", R"({"objects": [{"template": "prefabs/BadField.json"}]})",
                   "prefabs/BadField.json: /components/0/fields/id", "expected an integer"},
        BrokenCase{"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})", "/objects/0/colour",
                   "unknown key 'colour'"},
        BrokenCase{"BadPosition", R"({"objects": [{"position": [1, "x"]}]})", "/objects/0/position",
                   "expected a number"},
        BrokenCase{"NumberOverflow", R"({"objects": [{"rotation": 1e999}]})", "line 1, column 31",
                   "number overflow"}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit is 64 levels, so the error falls on the 65th bracket, at column 65, long before the
// end of the 100000. Stopping there keeps the depth of the input from deciding how deep the parser
// has to go.
TEST_F(SceneLoad, DeepDocumentIsRejectedAtParseTime) {
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    LogCatcher log;
    EXPECT_FALSE(SceneManager::LoadSceneFromText(deep, "deep.json"));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("deep.json: line 1, column 65: nested deeper than 64 levels"),
              std::string::npos)
        << log.errors[0];
}

// A misspelled field inside "fields" only warns and the scene still loads, unlike an unknown key
// on an object or on the scene, which makes the load fail. The field's full path is in the warning
// so that the slip can be found.
TEST_F(SceneLoad, UnknownFieldIsAWarningNotAFailure) {
    LogCatcher log;
    EXPECT_TRUE(Load(R"({"objects": [{"components": [{"type": "ProbeRig", "fields": {"ropeSiz": 4}}]}]})"));
    EXPECT_TRUE(log.errors.empty());
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("/objects/0/components/0/fields/ropeSiz: unknown field 'ropeSiz'"),
              std::string::npos);
}

// Drives the loader by hand in the order it needs: Parse, then Create until creationDone, then
// Resolve, and Abandon when a step fails.
TEST_F(SceneLoad, LoaderCreatesInChunksAndAbandonLeavesNothing) {
    SceneLoader loader;
    ASSERT_TRUE(loader.Parse(R"({"objects": [{"name": "A", "children": [{"name": "B"}]}, {"name": "C"},
        {"name": "D", "components": [{"type": "ProbeRig", "fields": {"hand": "Nowhere"}}]}]})",
                             "chunks.json"));
    // Children count too: A, B, C and D make 4, though the file has only three roots. The number
    // is known after Parse, before an object exists.
    EXPECT_EQ(loader.objectCount(), 4u);
    Scene& scene = Engine::Instance().CreateScene("chunks");
    // The second argument limits how many objects one call makes. The first call makes 3 of the 4
    // and still returns true, so true means no error, not finished; creationDone tells when to
    // stop. The second call has room for 3 and makes the last one.
    ASSERT_TRUE(loader.Create(scene, 3));
    EXPECT_EQ(loader.createdCount(), 3u);
    EXPECT_FALSE(loader.creationDone());
    ASSERT_TRUE(loader.Create(scene, 3));
    EXPECT_TRUE(loader.creationDone());
    // The missing target goes unnoticed while objects are created and fails only here. Its path
    // says /objects/2 for D because B is a child and takes no index among the roots.
    EXPECT_FALSE(loader.Resolve());
    EXPECT_EQ(loader.error().ToString(),
              "chunks.json: /objects/2/components/0/fields/hand: unresolved reference 'Nowhere': no "
              "such object");
    // Removes the four objects that were already made. D has a ProbeRig, which would journal its
    // Awake and OnDestroy, so the empty journal shows that abandoned objects are neither woken nor
    // told of their removal.
    loader.Abandon();
    EXPECT_EQ(Engine::Instance().objectCount(), 0u);
    EXPECT_TRUE(journal.empty());
}
