// Broken skeleton files: each fails to load with one line naming the file and the place, and nothing
// crashes, whether the file is parsed directly, loaded from the assets or used by a component.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AnimFixture.h"
#include "platform/anim/SkeletalUiAnimation.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace AnimTest;

namespace {

// One broken text and the error it must give. The place and the reason are checked apart, so the
// wording between them is free to change.
struct Case {
    const char* name;
    std::string text;
    const char* where;  // expected in the error after "bad.json: "
    const char* what;   // expected after the place
};

// A valid file with `bones` and `animations` put in.
std::string With(const std::string& bones, const std::string& extra = "") {
    return R"({"version": 1, "bones": )" + bones +
           R"(, "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
              "skins": {"default": {"s": {"a": {"sprite": "sprites/a.svg", "width": 4, "height": 4}}}})" +
           extra + "}";
}

// Defined ahead of the table because kCases is built from it at start-up, and objects in one
// source file are initialised in the order they are written.
const std::string kRoot = R"([{"name": "root"}])";

// Wraps the body as the single animation idle, so the places in these cases start with
// /animations/idle.
std::string Anim(const std::string& body) {
    return With(kRoot, R"(, "animations": {"idle": )" + body + "}");
}

// The file tests below take the cycle case as kCases[1], so new rows belong after it. The
// truncated text keeps 40 characters and stops right after "root", before the closing brace of the
// first bone. In the nested text the 65th bracket is the first beyond 64 levels, hence column 65;
// its 100000 brackets could exhaust the stack of a parser that recursed without a limit.
const Case kCases[] = {
    {"missing parent", With(R"([{"name": "root"}, {"name": "arm", "parent": "hip"}])"), "/bones/1/parent",
     "no bone 'hip'"},
    {"bone cycle", With(R"([{"name": "root", "parent": "b"}, {"name": "b", "parent": "root"}])"),
     "/bones/0/parent", "bone cycle: root -> b -> root"},
    {"bone its own parent", With(R"([{"name": "root", "parent": "root"}])"), "/bones/0/parent", "bone cycle"},
    {"duplicate bone", With(R"([{"name": "root"}, {"name": "root"}])"), "/bones/1/name",
     "a second bone 'root'"},
    {"no bones", With("[]"), "/bones", "at least one bone"},
    {"unknown slot in a timeline", Anim(R"({"slots": {"ghost": {"alpha": [{"time": 0, "alpha": 1}]}}})"),
     "/animations/idle/slots/ghost", "no slot 'ghost'"},
    {"unknown bone in a timeline", Anim(R"({"bones": {"hip": {"rotate": [{"time": 0, "angle": 1}]}}})"),
     "/animations/idle/bones/hip", "no bone 'hip'"},
    {"unknown attachment in a timeline",
     Anim(R"({"slots": {"s": {"attachment": [{"time": 0, "name": "b"}]}}})"),
     "/animations/idle/slots/s/attachment/0/name", "no skin has an attachment 'b'"},
    {"slot on an unknown bone",
     R"({"version": 1, "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "leg"}]})",
     "/slots/0/bone", "no bone 'leg'"},
    {"skin for an unknown slot",
     R"({"version": 1, "bones": [{"name": "root"}], "skins": {"default": {"x": {}}}})", "/skins/default/x",
     "no slot 'x'"},
    {"NaN", With(R"([{"name": "root", "x": NaN}])"), "line 1, column", "syntax error"},
    {"infinite number", With(R"([{"name": "root", "x": 1e400}])"), "line 1, column", "number overflow"},
    {"huge number", With(R"([{"name": "root", "rotation": 1e30}])"), "/bones/0/rotation", "out of range"},
    {"huge key time", Anim(R"({"bones": {"root": {"rotate": [{"time": 1e9, "angle": 1}]}}})"),
     "/animations/idle/bones/root/rotate/0/time", "out of range"},
    {"number as text", With(R"([{"name": "root", "x": "10"}])"), "/bones/0/x",
     "expected a number, found a string"},
    {"bool as number", With(R"([{"name": "root", "scaleX": true}])"), "/bones/0/scaleX", "expected a number"},
    {"bones not a list", With(R"({"name": "root"})"), "/bones", "expected an array, found an object"},
    {"keys not a list", Anim(R"({"bones": {"root": {"rotate": {"time": 0}}}})"),
     "/animations/idle/bones/root/rotate", "expected an array"},
    {"name as number", With(R"([{"name": 7}])"), "/bones/0/name", "expected a string, found an integer"},
    {"misspelt key", With(R"([{"name": "root", "rotaton": 5}])"), "/bones/0/rotaton",
     "unknown key 'rotaton'"},
    {"times going back",
     Anim(R"({"bones": {"root": {"rotate": [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 1}]}}})"),
     "/animations/idle/bones/root/rotate/1/time", "must not decrease"},
    {"unknown curve",
     Anim(R"({"bones": {"root": {"rotate": [{"time": 0, "angle": 0, "curve": "wobbly"}]}}})"),
     "/animations/idle/bones/root/rotate/0/curve", "unknown curve 'wobbly'"},
    {"empty timeline", Anim(R"({"bones": {"root": {"scale": []}}})"), "/animations/idle/bones/root/scale",
     "at least one key"},
    {"bad colour",
     With(kRoot, R"(, "animations": {"idle": {"slots": {"s": {"color": [{"time": 0, "color": "red"}]}}}})"),
     "/animations/idle/slots/s/color/0/color", "expected a colour"},
    {"alpha above one", Anim(R"({"slots": {"s": {"alpha": [{"time": 0, "alpha": 2}]}}})"),
     "/animations/idle/slots/s/alpha/0/alpha", "out of range"},
    {"sprite outside the assets",
     R"({"version": 1, "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
         "skins": {"default": {"s": {"a": {"sprite": "../../etc/passwd", "width": 1, "height": 1}}}}})",
     "/skins/default/s/a/sprite", "not a plain relative asset path"},
    {"attachment without size",
     R"({"version": 1, "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
         "skins": {"default": {"s": {"a": {"sprite": "sprites/a.svg", "width": 1}}}}})",
     "/skins/default/s/a/height", "missing"},
    {"setup attachment in no skin", R"({"version": 1, "bones": [{"name": "root"}],
         "slots": [{"name": "s", "bone": "root", "attachment": "gone"}]})",
     "/slots/0/attachment", "no skin has an attachment 'gone'"},
    {"bad bounds", With(kRoot, R"(, "bounds": [0, 0, -5, 5])"), "/bounds/2", "size above 0"},
    {"setup sprite outside the assets", With(kRoot, R"(, "setupSprite": "/etc/hosts")"), "/setupSprite",
     "not a plain relative asset path"},
    {"wrong version", R"({"version": 2, "bones": [{"name": "root"}]})", "/version", "out of range"},
    {"no version", R"({"bones": [{"name": "root"}]})", "/version", "missing"},
    {"not an object", "[1, 2, 3]", "/", "expected an object, found an array"},
    {"empty file", "", "line 1, column", ""},
    {"truncated", With(kRoot).substr(0, 40), "line 1, column", ""},
    {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "line 1, column 65",
     "nested deeper than 64 levels"},
};

// Parses straight from memory, so no file takes part. The checks are EXPECTs, so a row that fails
// does not stop the rows after it.
TEST(SkeletonBadData, EachFaultNamesTheFileAndThePlace) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto data = SkeletonLoader::Parse(c.text, "bad.json", error);
        EXPECT_EQ(data, nullptr);
        const std::string prefix = std::string("bad.json: ") + c.where;
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

// Guards the table above: if the shared base were itself refused, the rows built on it would be
// testing the base and not their own fault. Both helpers are tried, With alone and Anim with one
// good key.
TEST(SkeletonBadData, TheValidBaseParses) {
    std::string error;
    EXPECT_NE(SkeletonLoader::Parse(With(kRoot), "good.json", error), nullptr) << error;
    EXPECT_NE(SkeletonLoader::Parse(Anim(R"({"bones": {"root": {"rotate": [{"time": 0, "angle": 1}]}}})"),
                                    "good.json", error),
              nullptr)
        << error;
}

// Files under a temporary assets root, loaded the way the components load them.
class SkeletonFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::Engine::Instance().Reset();
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("longarm_anim_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "anim");
        Platform::Assets::SetRoot(dir.string());
        // The tests reuse relative paths such as anim/cycle.json, so nothing remembered from an
        // earlier test may answer for them.
        SkeletonLoader::ClearCache();
    }
    void TearDown() override {
        // Objects go first, while the root they loaded from is still set; the folder goes last.
        Platform::Engine::Instance().Reset();
        SkeletonLoader::ClearCache();
        Platform::Assets::SetRoot("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before a test loads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::filesystem::path dir;
};

// Covers three ways to fail: a fault in the content, a file that is not there, and a path that
// climbs out of the root. Only the first has a place to name; the others must at least repeat the
// path that was asked for.
TEST_F(SkeletonFiles, BadFilesLogOneLineNamingThemAndGiveNothing) {
    const Case& cycle = kCases[1];
    Write("anim/cycle.json", cycle.text);
    struct FileCase {
        const char* path;
        const char* mentions;
    };
    const FileCase files[] = {
        {"anim/cycle.json", "anim/cycle.json: /bones/0/parent: bone cycle"},
        {"anim/missing.json", "anim/missing.json"},
        {"../outside.json", "../outside.json"},
    };
    for (const FileCase& f : files) {
        SCOPED_TRACE(f.path);
        // A new catcher for each file starts with no lines, so the count belongs to this load
        // alone.
        LogCatcher log;
        EXPECT_EQ(SkeletonLoader::Load(f.path), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(f.mentions), std::string::npos) << log.lines[0];
    }
}

TEST_F(SkeletonFiles, GoodFilesAreSharedUntilTheCacheIsCleared) {
    Write("anim/good.json", With(kRoot));
    auto a = SkeletonLoader::Load("anim/good.json");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(SkeletonLoader::Load("anim/good.json"), a);
    SkeletonLoader::ClearCache();
    // The pointer a still owns the first skeleton, so a fresh one cannot be given the same address
    // and the comparison proves a real reload.
    EXPECT_NE(SkeletonLoader::Load("anim/good.json"), a);
}

// The catcher lives across all the calls, so one line in total shows that the failure is reported
// once, though each call and the frame could ask for the skeleton again.
TEST_F(SkeletonFiles, AComponentWithABadFileLogsOnceAndIgnoresCalls) {
    Write("anim/cycle.json", kCases[1].text);
    LogCatcher log;
    auto* o = Platform::GameObject::Create("logo");
    auto* anim = o->AddComponent<Platform::SkeletalUiAnimation>();
    anim->dataFile = "anim/cycle.json";
    anim->animation = "Idle_1";
    EXPECT_EQ(anim->skeleton(), nullptr);
    EXPECT_EQ(anim->state(), nullptr);
    EXPECT_EQ(anim->SetAnimation(0, "Idle_1", true), nullptr);
    EXPECT_FALSE(anim->SetSkin("halloween"));
    EXPECT_FALSE(anim->SetAttachment("s", "a"));
    anim->SetSlotsToSetupPose();
    anim->Refresh();
    // The component's own part in the engine frame has to cope without a skeleton too.
    Platform::Engine::Instance().Frame(1.0f / 60.0f);
    Platform::UIMesh mesh;
    anim->PopulateMesh(mesh, 1.0f);
    EXPECT_TRUE(mesh.vertices.empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("anim/cycle.json"), std::string::npos) << log.lines[0];
}

}  // namespace
