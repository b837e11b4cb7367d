// The authoring step of body following (MainFollowRopeNew.Config), run on a level file: the level is
// loaded on its own without running a frame, the arm pieces and timing are built from its hint path, and
// the result is written back into the file: the component's lists, the body's and hand's places, the
// pieces as children of the component's object (pieces from an earlier run are replaced).
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Check.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/data/SceneWriter.h"
#include "rope/MainFollowRopeNew.h"

namespace LevelCheckTool {

namespace {

using Json = nlohmann::ordered_json;

// Walks from the object up to its root, putting each parent's name in front, so Body under Follow
// under Map gives "Map/Follow/Body". Entry splits the same form, which is how a loaded object is
// matched to its JSON.
std::string PathOf(const Platform::GameObject& o) {
    std::string path = o.name();
    for (const Platform::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// The entry of `path` ("Map/Follow/Body") in the file's objects, or nullptr.
Json* Entry(Json& scene, const std::string& path) {
    std::vector<std::string> names;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');) names.push_back(part);
    Json* list = &scene["objects"];
    Json* found = nullptr;
    for (const std::string& name : names) {
        // Cleared for each part, so a part that matches nothing ends in nullptr and not in the
        // parent found before it.
        found = nullptr;
        if (!list->is_array()) return nullptr;
        // An entry with no name counts as "GameObject"; one with a template and no name also
        // answers to an empty part. The first match in file order is taken, so siblings need
        // distinct names to be told apart.
        for (Json& o : *list)
            if (o.value("name", std::string("GameObject")) == name ||
                (!o.contains("name") && o.contains("template") && name.empty())) {
                found = &o;
                break;
            }
        if (!found) return nullptr;
        if (!found->contains("children")) {
            list = nullptr;
            // The search goes on in an empty array: a further part finds nothing, while a last
            // part still returns its entry. Reading "children" with [] here would add a null
            // member to the file's object. It is static because list points to it after this block
            // ends.
            static Json none = Json::array();
            none = Json::array();
            list = &none;
            continue;
        }
        list = &(*found)["children"];
    }
    return found;
}

// Finds the first component of the type or appends one with empty fields, so the caller can always
// assign. The reference points into the tree and holds only until its containers grow.
Json& ComponentFields(Json& object, const std::string& type) {
    Json& list = object["components"];
    for (Json& c : list)
        if (c.value("type", "") == type) return c["fields"];
    list.push_back({{"type", type}, {"fields", Json::object()}});
    return list.back()["fields"];
}

// JSON as the level files write it: ", " and ": " between items, numbers to four decimals.
std::string Dump(const Json& v) {
    if (v.is_object()) {
        std::string out = "{";
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            out += (first ? "" : ", ") + Json(it.key()).dump() + ": " + Dump(it.value());
            first = false;
        }
        return out + "}";
    }
    if (v.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + Dump(v[i]);
        return out + "]";
    }
    // Trailing zeros go, then a bare point: 0.5 prints as "0.5000" and becomes "0.5", 100.0
    // becomes "100". The point stops the loop before it reaches the zeros of the whole part. A
    // tiny negative such as -0.00001 ends as "-0" and is written as "0". Integers skip this
    // branch.
    if (v.is_number_float()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", v.get<double>());
        std::string t = text;
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
        return t == "-0" ? "0" : t;
    }
    return v.dump();
}

// One child of the level root a line, as the level files are written.
std::string Format(const Json& scene) {
    std::string out = "{\n  \"name\": " + scene["name"].dump() + ",\n  \"objects\": [\n";
    const Json& objects = scene["objects"];
    for (size_t r = 0; r < objects.size(); ++r) {
        // A copy, so taking the children out to print them last leaves the scene itself unchanged.
        Json root = objects[r];
        Json children = root.contains("children") ? root["children"] : Json::array();
        root.erase("children");
        std::string head = Dump(root);
        head.pop_back();  // the closing brace
        out += "    " + head + ",\n     \"children\": [\n";
        for (size_t i = 0; i < children.size(); ++i)
            out += "       " + Dump(children[i]) + (i + 1 < children.size() ? ",\n" : "\n");
        out += std::string("     ]}") + (r + 1 < objects.size() ? ",\n" : "\n");
    }
    return out + "  ]\n}\n";
}

// "Arm 0", "Arm 1", ...: the pieces an earlier run built.
bool IsBuiltPiece(const std::string& name) {
    // The length test asks for at least one character after "Arm ", and the rest must be digits:
    // "Arm 12" matches, "Arm " and "Arm 1b" do not.
    return name.size() > 4 && name.rfind("Arm ", 0) == 0 &&
           name.find_first_not_of("0123456789", 4) == std::string::npos;
}

int Refuse(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "levelcheck: %s: body following not written: %s\n", file.c_str(), why.c_str());
    return 1;
}

}  // namespace

int ConfigureFollow(LevelSession& /*session*/, const std::string& file) {
    Json scene;
    {
        // The inner block closes this stream before the same file is opened for writing at the
        // end.
        std::ifstream in(file, std::ios::binary);
        if (!in) return Refuse(file, "cannot read the file");
        try {
            scene = Json::parse(in);
        } catch (const std::exception& e) {
            return Refuse(file, std::string("not JSON: ") + e.what());
        }
    }
    if (!Platform::SceneManager::LoadSceneFromFile(file, Platform::LoadSceneMode::Single))
        return Refuse(file, "the level does not load");
    DrawRope::MainFollowRopeNew* follow = nullptr;
    for (Platform::GameObject* root : Platform::SceneManager::GetActiveScene()->rootObjects())
        if (!follow) follow = root->GetComponentInChildren<DrawRope::MainFollowRopeNew>(true);
    if (!follow) return Refuse(file, "no object carries a MainFollowRopeNew");
    std::string why;
    // Must come before the reads of arm, pos, range and t0 below, which copy the component's state
    // into the JSON.
    if (!follow->Config(why)) return Refuse(file, why);

    const std::string owner = PathOf(follow->gameObject());
    Json* holder = Entry(scene, owner);
    if (!holder) return Refuse(file, "cannot find \"" + owner + "\" in the file");
    Json& children = (*holder)["children"];
    if (!children.is_array()) children = Json::array();
    // Runs backwards, so erasing an entry does not shift those still to be visited.
    for (size_t i = children.size(); i-- > 0;)
        if (IsBuiltPiece(children[i].value("name", ""))) children.erase(i);
    Json arm = Json::array(), pos = Json::array();
    for (const auto& piece : follow->arm) {
        children.push_back(Json::parse(Platform::SceneWriter::WriteObject(*piece)));
        arm.push_back(PathOf(*piece));
    }
    for (const auto& p : follow->pos) pos.push_back(PathOf(p->gameObject()));
    // May add a "components" member to the holder. An ordered_json object keeps its members in a
    // vector, so the children reference above must not be used after this.
    Json& fields = ComponentFields(*holder, "MainFollowRopeNew");
    fields["arm"] = arm;
    fields["pos"] = pos;
    fields["range"] = follow->range;
    fields["t0"] = follow->t0;
    // An object that is null or has no entry in the file is passed over without refusing the run.
    // The place is local to the parent, and the rotation is written only on request, here for the
    // hand.
    auto place = [&](const Platform::GameObject* o, bool turn) {
        Json* entry = o ? Entry(scene, PathOf(*o)) : nullptr;
        if (!entry) return;
        const Platform::Vector3 p = o->transform().localPosition();
        (*entry)["position"] = {p.x, p.y, p.z};
        if (turn) (*entry)["rotation"] = o->transform().localRotation();
    };
    place(follow->body.Get(), false);
    if (follow->hand) {
        place(&follow->hand->gameObject(), true);
        // Looked up afresh after place, and a SpriteRenderer component is added if the entry lists
        // none.
        if (Json* entry = Entry(scene, PathOf(follow->hand->gameObject())))
            ComponentFields(*entry, "SpriteRenderer")["sortingOrder"] = follow->hand->sortingOrder;
    }
    // Only the flag changes; the object's entry stays in the file.
    if (follow->prefArm)
        if (Json* entry = Entry(scene, PathOf(follow->prefArm->gameObject()))) (*entry)["active"] = false;

    // Opening empties the file, so all the checks on the level and its JSON stand above this line
    // and return before it is touched.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << Format(scene);
    if (!out) return Refuse(file, "cannot write the file");
    std::printf("%s: body following written: %zu arm pieces, %.2f s, first leg %.2f s\n", file.c_str(),
                follow->arm.size(), static_cast<double>(follow->timeToMove), static_cast<double>(follow->t0));
    return 0;
}

}  // namespace LevelCheckTool
