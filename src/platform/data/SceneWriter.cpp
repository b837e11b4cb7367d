/*
 * Turns live objects back into scene-file JSON. ObjectJson walks an object and its children
 * recursively, and FieldsOf runs a component's own Fields method with a Writer as the visitor, so
 * saving follows the same field list as loading. Values equal to the defaults are left out, and so
 * are objects and components waiting to be destroyed. References become paths from the scene root,
 * built by PathOf.
 */
#include "platform/data/SceneWriter.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"

namespace Platform {
namespace {

using Json = nlohmann::json;

// "Root/Child/Grandchild" from the scene root; template sources are written as {"template": name}.
Json PathOf(const GameObject& o) {
    // Collected from the object up to its root, then read backwards: Hook, Rope, Player gives
    // "Player/Rope/Hook".
    std::vector<const GameObject*> chain;
    for (const Transform* t = &o.transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
    // Only a direct child of the inactive holder is a template source; anything deeper gets an
    // ordinary path.
    if (chain.size() == 2 && chain.back()->name() == "(templates)" && !chain.back()->activeSelf())
        return Json{{"template", o.name()}};
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name();
    }
    return path;
}

Json Vec(Vector3 v) {
    return Json::array({v.x, v.y, v.z});
}

// The top of stack_ is the container being filled. The pointers are not owned, so the root passed
// in must outlive the writer.
class Writer : public FieldVisitor {
  public:
    explicit Writer(Json& root) { stack_.push_back(&root); }

    void Field(const char* n, bool& v) override { Put(n, v); }
    void Field(const char* n, int& v) override { Put(n, v); }
    void Field(const char* n, std::uint32_t& v) override { Put(n, v); }
    void Field(const char* n, float& v) override { Put(n, v); }
    void Field(const char* n, double& v) override { Put(n, v); }
    void Field(const char* n, std::string& v) override { Put(n, v); }
    void Field(const char* n, Vector2& v) override { Put(n, Json::array({v.x, v.y})); }
    void Field(const char* n, Vector3& v) override { Put(n, Vec(v)); }
    void Field(const char* n, Color& v) override { Put(n, Json::array({v.r, v.g, v.b, v.a})); }
    void Field(const char* n, RefField& r) override {
        GameObject* o = r.TargetObject();
        if (!o) return Put(n, nullptr);
        Json path = PathOf(*o);
        Component* c = r.TargetComponent();
        // A plain path means "the object's first component of the field's type"; say which one otherwise.
        if (c && path.is_string()) {
            // Repeats the search a plain path stands for. If the field accepts two components of
            // the object and points at the second, the first one found differs, so the type name
            // is written too.
            Component* first = nullptr;
            for (auto& other : o->components())
                if (!other->destroyPending() && r.Accepts(other.get())) {
                    first = other.get();
                    break;
                }
            if (first != c) path = Json{{"ref", path}, {"component", c->TypeName()}};
        }
        Put(n, std::move(path));
    }
    void List(const char* n, ListField& list) override {
        Json arr = Json::array();
        stack_.push_back(&arr);
        FieldVisitor::List(n, list);
        // Popped before Put, so that the array goes into its parent container and not into itself.
        stack_.pop_back();
        Put(n, std::move(arr));
    }
    void Record(const char* n, RecordField& record) override {
        Json obj = Json::object();
        stack_.push_back(&obj);
        record.Visit(*this);
        stack_.pop_back();
        Put(n, std::move(obj));
    }

  private:
    // Inside a list the name is ignored and the value appended; inside an object the name is the
    // key.
    void Put(const char* n, Json v) {
        Json& top = *stack_.back();
        if (top.is_array())
            top.push_back(std::move(v));
        else
            top[n] = std::move(v);
    }
    std::vector<Json*> stack_;
};

// Takes a non-const component because Fields hands out mutable references, which the loading
// visitor writes through; Writer only reads them.
Json FieldsOf(Component& c) {
    Json fields = Json::object();
    Writer w(fields);
    c.Fields(w);
    return fields;
}

Json ObjectJson(const GameObject& o) {
    Json j;
    j["name"] = o.name();
    if (!o.activeSelf()) j["active"] = false;
    if (o.layer() != 0) {
        // A layer without a name is written as its number.
        std::string layer = LayerMask::LayerToName(o.layer());
        if (layer.empty())
            j["layer"] = o.layer();
        else
            j["layer"] = layer;
    }
    const Transform& t = o.transform();
    if (!(t.localPosition() == Vector3{})) j["position"] = Vec(t.localPosition());
    if (t.localRotation() != 0.0f) j["rotation"] = t.localRotation();
    if (!(t.localScale() == Vector3{1, 1, 1})) j["scale"] = Vec(t.localScale());
    Json comps = Json::array();
    for (auto& c : o.components()) {
        if (c->destroyPending()) continue;
        Json entry;
        entry["type"] = c->TypeName();
        if (!c->enabled()) entry["enabled"] = false;
        Json fields = FieldsOf(*c);
        if (!fields.empty()) entry["fields"] = std::move(fields);
        comps.push_back(std::move(entry));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    Json kids = Json::array();
    for (Transform* child : t.children())
        if (!child->gameObject().destroyPending()) kids.push_back(ObjectJson(child->gameObject()));
    if (!kids.empty()) j["children"] = std::move(kids);
    return j;
}

}  // namespace

std::string SceneWriter::Write(const Scene& scene) {
    Json doc;
    doc["name"] = scene.name();
    Json objects = Json::array();
    // The template holder is skipped by name, as its children are not part of the scene's own
    // objects.
    for (GameObject* o : scene.rootObjects())
        if (!o->destroyPending() && o->name() != "(templates)") objects.push_back(ObjectJson(*o));
    doc["objects"] = std::move(objects);
    // Names and string fields must be valid UTF-8, because dump throws on other bytes. Keys come
    // out sorted, not in the order they were set.
    return doc.dump(2);
}

std::string SceneWriter::WriteObject(const GameObject& object) {
    return ObjectJson(object).dump(2);
}

std::string SceneWriter::WriteFields(Component& component) {
    return FieldsOf(component).dump(2);
}

}  // namespace Platform
