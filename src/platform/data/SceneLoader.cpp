#include "platform/data/SceneLoader.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/core/Assets.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/backend/JsonFieldReader.h"
#include "platform/data/backend/JsonParse.h"
#include "platform/physics/Physics2D.h"

namespace Platform {
namespace {

using Json = nlohmann::json;
using Data::FieldLayer;
using Data::JsonFieldReader;
using Data::JsonPlace;
using Data::PointerAppend;

constexpr int kSceneRoot = -1;
constexpr int kTemplateHolder = -2;  // parent of template sources made for {"template": ...} references
constexpr int kMaxObjectDepth = 64;  // object nesting, template instances included

struct CompSpec {
    std::string type;
    bool enabled = true;
    std::vector<FieldLayer> layers;  // the template's fields first, then each instance's overrides
    Ref<Component> created;
};

struct Node {
    std::string name = "GameObject";
    bool active = true;
    int layer = 0;
    Vector3 position{};
    float rotation = 0.0f;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    std::vector<CompSpec> components;
    int parent = kSceneRoot;
    std::string usedBy;  // set for nodes that come from a template file
    Ref<GameObject> created;
};

struct TemplateDef {
    const Json* object = nullptr;
    JsonPlace place;
};

bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

}  // namespace

std::string SceneLoadError::ToString() const {
    std::string s = file;
    if (!location.empty()) s += ": " + location;
    s += ": " + reason;
    if (!usedBy.empty()) s += " (template used by " + usedBy + ")";
    return s;
}

struct SceneLoader::Impl : Data::RefResolver {
    std::deque<Json> docs;
    std::deque<std::string> files;
    const std::string* mainFile = nullptr;
    const Json* templates = nullptr;
    std::map<std::string, TemplateDef> fileTemplates;
    std::vector<Node> nodes;
    std::vector<std::string> expanding;
    size_t nextToCreate = 0;
    size_t nextToResolve = 0;
    SceneLoadError error;
    bool failed = false;
    std::string declaredName;
    Scene* scene = nullptr;
    Ref<GameObject> holder;
    std::map<std::string, Ref<GameObject>> templateSources;
    GameObject* resolvingFrom = nullptr;

    bool Fail(const JsonPlace& place, std::string reason, const std::string& usedBy = {}) {
        if (failed) return false;
        failed = true;
        error.file = place.file ? *place.file : std::string("?");
        error.location = place.pointer;
        error.reason = std::move(reason);
        error.usedBy = usedBy;
        return false;
    }

    static JsonPlace At(const JsonPlace& p, std::string_view key) {
        return {p.file, PointerAppend(p.pointer, key)};
    }
    static JsonPlace At(const JsonPlace& p, size_t index) {
        return {p.file, PointerAppend(p.pointer, index)};
    }

    // A template by name (the scene file's "templates") or by asset path ending in ".json".
    bool FindTemplate(const std::string& key, TemplateDef& out, std::string& reason,
                      SceneLoadError* parseError) {
        if (key.size() > 5 && key.compare(key.size() - 5, 5, ".json") == 0) {
            auto it = fileTemplates.find(key);
            if (it != fileTemplates.end()) {
                out = it->second;
                return true;
            }
            if (!Assets::IsSafePath(key)) {
                reason = "template path '" + key + "' refused (absolute, '..' or empty parts)";
                return false;
            }
            AssetData data = Assets::Read(key);
            if (!data) {
                reason = "template file: " + data.error;
                return false;
            }
            Json doc;
            std::string parseReason;
            if (!Data::ParseJson(data.data, doc, parseReason)) {
                files.push_back(key);
                size_t colon = parseReason.find(": ");
                parseError->file = key;
                parseError->location = colon == std::string::npos ? "" : parseReason.substr(0, colon);
                parseError->reason = colon == std::string::npos ? parseReason : parseReason.substr(colon + 2);
                reason = "bad template file";
                return false;
            }
            docs.push_back(std::move(doc));
            files.push_back(key);
            TemplateDef def{&docs.back(), JsonPlace{&files.back(), ""}};
            fileTemplates[key] = def;
            out = def;
            return true;
        }
        if (templates && templates->contains(key)) {
            out = {&(*templates)[key], JsonPlace{mainFile, PointerAppend("/templates", key)}};
            return true;
        }
        reason = "unknown template '" + key + "'";
        return false;
    }

    bool ReadLayer(const Json& v, const JsonPlace& place, int& layer, const std::string& usedBy) {
        if (v.is_string()) {
            int l = LayerMask::NameToLayer(v.get<std::string>());
            if (l < 0) return Fail(place, "unknown layer '" + v.get<std::string>() + "'", usedBy);
            layer = l;
            return true;
        }
        long long x = 0;
        std::string reason;
        if (!JsonFieldReader::ReadInt(v, 0, 31, x, reason))
            return Fail(place, "layer: a layer name or 0..31 (" + reason + ")", usedBy);
        layer = static_cast<int>(x);
        return true;
    }

    bool ReadComponents(Node& n, const Json& list, const JsonPlace& place, bool instance,
                        const std::string& usedBy) {
        if (!list.is_array())
            return Fail(place, std::string("expected an array, got ") + Data::JsonTypeName(list), usedBy);
        std::map<std::string, int> seenOfType;
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& entry = list[i];
            JsonPlace at = At(place, i);
            if (!entry.is_object())
                return Fail(at, std::string("expected a component object, got ") + Data::JsonTypeName(entry),
                            usedBy);
            for (auto it = entry.begin(); it != entry.end(); ++it)
                if (!IsOneOf(it.key(), {"type", "enabled", "fields"}))
                    return Fail(At(at, it.key()), "unknown key '" + it.key() + "' in a component", usedBy);
            auto type = entry.find("type");
            if (type == entry.end() || !type->is_string())
                return Fail(at, "a component needs \"type\": the registered type name", usedBy);
            std::string typeName = type->get<std::string>();
            if (!ComponentRegistry::Has(typeName))
                return Fail(At(at, "type"), "unknown component type '" + typeName + "'", usedBy);
            auto enabled = entry.find("enabled");
            if (enabled != entry.end() && !enabled->is_boolean())
                return Fail(At(at, "enabled"), "expected true or false", usedBy);
            auto fields = entry.find("fields");
            if (fields != entry.end() && !fields->is_object())
                return Fail(At(at, "fields"),
                            std::string("expected an object, got ") + Data::JsonTypeName(*fields), usedBy);

            CompSpec* spec = nullptr;
            if (instance) {  // the k-th component of a type in an instance overrides the template's k-th
                int k = seenOfType[typeName]++;
                for (auto& c : n.components)
                    if (c.type == typeName && k-- == 0) {
                        spec = &c;
                        break;
                    }
            }
            if (!spec) {
                n.components.push_back(CompSpec{typeName, true, {}, {}});
                spec = &n.components.back();
            }
            if (enabled != entry.end()) spec->enabled = enabled->get<bool>();
            if (fields != entry.end()) spec->layers.push_back(FieldLayer{&*fields, At(at, "fields")});
        }
        return true;
    }

    bool ApplyObjectKeys(size_t index, const Json& obj, const JsonPlace& place, bool instance,
                         const std::string& by) {
        Node& n = nodes[index];
        std::string reason;
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            JsonPlace at = At(place, key);
            if (key == "name") {
                if (!v.is_string()) return Fail(at, "expected a string", by);
                n.name = v.get<std::string>();
            } else if (key == "active") {
                if (!v.is_boolean()) return Fail(at, "expected true or false", by);
                n.active = v.get<bool>();
            } else if (key == "layer") {
                if (!ReadLayer(v, at, n.layer, by)) return false;
            } else if (key == "position") {
                float p[3] = {n.position.x, n.position.y, n.position.z};
                if (!JsonFieldReader::ReadVector(v, 2, 3, p, reason)) return Fail(at, reason, by);
                n.position = {p[0], p[1], p[2]};
            } else if (key == "rotation") {
                if (!JsonFieldReader::ReadFloat(v, n.rotation, reason)) return Fail(at, reason, by);
            } else if (key == "scale") {
                if (v.is_number()) {
                    float s = 1.0f;
                    if (!JsonFieldReader::ReadFloat(v, s, reason)) return Fail(at, reason, by);
                    n.scale = {s, s, s};
                } else {
                    float s[3] = {n.scale.x, n.scale.y, n.scale.z};
                    if (!JsonFieldReader::ReadVector(v, 2, 3, s, reason)) return Fail(at, reason, by);
                    n.scale = {s[0], s[1], s[2]};
                }
            } else if (key == "components") {
                if (!ReadComponents(n, v, at, instance, by)) return false;
            } else if (key == "children" || key == "template") {
                // handled by Expand
            } else {
                return Fail(at, "unknown key '" + key + "' in an object", by);
            }
        }
        return true;
    }

    // Appends the object (and its children) as nodes in file order; returns its index or -1.
    int Expand(const Json& obj, const JsonPlace& place, int parent, int depth, const std::string& usedBy) {
        if (failed) return -1;
        if (depth > kMaxObjectDepth) return Fail(place, "objects nested deeper than 64", usedBy), -1;
        if (!obj.is_object())
            return Fail(place, std::string("expected an object, got ") + Data::JsonTypeName(obj), usedBy), -1;
        if (nodes.size() >= kMaxObjects)
            return Fail(place, "more than " + std::to_string(kMaxObjects) + " objects", usedBy), -1;
        int index;
        auto tpl = obj.find("template");
        if (tpl != obj.end()) {
            JsonPlace at = At(place, "template");
            if (!tpl->is_string()) return Fail(at, "expected a template name or file", usedBy), -1;
            std::string key = tpl->get<std::string>();
            if (std::find(expanding.begin(), expanding.end(), key) != expanding.end())
                return Fail(at, "template '" + key + "' contains itself", usedBy), -1;
            TemplateDef def;
            std::string reason;
            SceneLoadError parseError;
            if (!FindTemplate(key, def, reason, &parseError)) {
                if (!parseError.reason.empty()) {
                    failed = true;
                    error = parseError;
                    error.usedBy = *place.file + " at " + at.pointer;
                    return -1;
                }
                return Fail(at, reason, usedBy), -1;
            }
            std::string innerUsedBy = usedBy;
            if (innerUsedBy.empty() && def.place.file != place.file)
                innerUsedBy = *place.file + " at " + at.pointer;
            expanding.push_back(key);
            index = Expand(*def.object, def.place, parent, depth + 1, innerUsedBy);
            expanding.pop_back();
            if (index < 0) return -1;
            if (!ApplyObjectKeys(static_cast<size_t>(index), obj, place, true, usedBy)) return -1;
        } else {
            index = static_cast<int>(nodes.size());
            nodes.emplace_back();
            nodes.back().parent = parent;
            nodes.back().usedBy = usedBy;
            if (!ApplyObjectKeys(static_cast<size_t>(index), obj, place, false, usedBy)) return -1;
        }
        auto children = obj.find("children");
        if (children != obj.end()) {
            JsonPlace at = At(place, "children");
            if (!children->is_array())
                return Fail(at, std::string("expected an array, got ") + Data::JsonTypeName(*children),
                            usedBy),
                       -1;
            for (size_t i = 0; i < children->size(); ++i)
                if (Expand((*children)[i], At(at, i), index, depth + 1, usedBy) < 0) return -1;
        }
        return index;
    }

    GameObject* ChildNamed(GameObject* o, const std::string& name) {
        for (Transform* c : o->transform().children())
            if (c->gameObject().name() == name && !c->gameObject().destroyPending()) return &c->gameObject();
        return nullptr;
    }

    static GameObject* Unresolved(const std::string& path, std::string& reason) {
        reason = "unresolved reference '" + path + "': no such object";
        return nullptr;
    }

    GameObject* FindPath(const std::string& path, std::string& reason) {
        std::vector<std::string> parts;
        size_t start = 0;
        while (true) {
            size_t slash = path.find('/', start);
            parts.push_back(
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        // Walk from the object holding the field ("." / ".."), or from the scene level (a root's name first).
        // ".." from a root object reaches the scene level, where the next part names a root.
        GameObject* at = nullptr;
        bool sceneLevel = true;
        if (parts[0] == "." || parts[0] == "..") {
            at = resolvingFrom;
            sceneLevel = false;
        }
        for (const std::string& part : parts) {
            if (part == ".") {
                if (sceneLevel) return Unresolved(path, reason);
                continue;
            }
            if (part == "..") {
                if (sceneLevel) return Unresolved(path, reason);
                Transform* p = at->transform().parent();
                if (p)
                    at = &p->gameObject();
                else
                    sceneLevel = true;
                continue;
            }
            if (part.empty()) return Unresolved(path, reason);
            if (sceneLevel) {
                at = nullptr;
                for (auto& n : nodes)
                    if (n.parent == kSceneRoot && n.name == part && n.created) {
                        at = n.created.Get();
                        break;
                    }
                sceneLevel = false;
            } else {
                at = ChildNamed(at, part);
            }
            if (!at) return Unresolved(path, reason);
        }
        if (sceneLevel) return Unresolved(path, reason);
        return at;
    }

    GameObject* TemplateSource(const std::string& key, std::string& reason) {
        auto it = templateSources.find(key);
        if (it != templateSources.end() && it->second) return it->second.Get();
        TemplateDef def;
        SceneLoadError parseError;
        if (!FindTemplate(key, def, reason, &parseError)) {
            if (!parseError.reason.empty()) {
                failed = true;
                error = parseError;
            }
            return nullptr;
        }
        if (!holder) {
            GameObject* h = GameObject::Create("(templates)", scene);
            h->SetActive(false);
            holder.Reset(h);
        }
        std::string usedBy = def.place.file != mainFile ? *mainFile : std::string();
        int index = Expand(*def.object, def.place, kTemplateHolder, 1, usedBy);
        if (index < 0 || !Create(SIZE_MAX)) {
            reason = "template '" + key + "' failed";
            return nullptr;
        }
        templateSources[key] = nodes[static_cast<size_t>(index)].created;
        return nodes[static_cast<size_t>(index)].created.Get();
    }

    bool Resolve(const Json& value, RefField& ref, std::string& reason) override {
        if (value.is_null()) {
            ref.Clear();
            return true;
        }
        if (value.is_string()) {
            std::string path = value.get<std::string>();
            GameObject* target = FindPath(path, reason);
            if (!target) return false;
            if (!ref.Assign(target, nullptr)) {
                reason =
                    "unresolved reference '" + path + "': the object has no component of the field's type";
                return false;
            }
            return true;
        }
        if (value.contains("template")) {
            std::string key = value["template"].get<std::string>();
            GameObject* source = TemplateSource(key, reason);
            if (!source) return false;
            if (!ref.Assign(source, nullptr)) {
                reason = "template '" + key + "' has no component of the field's type";
                return false;
            }
            return true;
        }
        std::string path = value["ref"].get<std::string>();
        GameObject* target = FindPath(path, reason);
        if (!target) return false;
        Component* component = nullptr;
        if (value.contains("component")) {
            std::string type = value["component"].get<std::string>();
            for (auto& c : target->components())
                if (c->TypeName() == type && !c->destroyPending()) {
                    component = c.get();
                    break;
                }
            if (!component) {
                reason = "unresolved reference '" + path + "': no component '" + type + "' on it";
                return false;
            }
        }
        if (!ref.Assign(target, component)) {
            reason = "reference '" + path + "' does not fit the field's type";
            return false;
        }
        return true;
    }

    bool Create(size_t budget) {
        while (!failed && nextToCreate < nodes.size() && budget > 0) {
            --budget;
            Node& n = nodes[nextToCreate];
            GameObject* o = GameObject::Create(n.name, scene);
            o->SetActive(false);
            if (n.parent != kSceneRoot) {
                GameObject* parent = n.parent == kTemplateHolder
                                         ? holder.Get()
                                         : nodes[static_cast<size_t>(n.parent)].created.Get();
                if (!parent) {
                    GameObject::DestroyImmediate(o);
                    return Fail(JsonPlace{mainFile, ""},
                                "an object of the scene was destroyed while it loaded");
                }
                o->transform().SetParent(&parent->transform(), false);
            }
            o->SetLayer(n.layer);
            o->transform().SetLocalPosition(n.position);
            o->transform().SetLocalRotation(n.rotation);
            o->transform().SetLocalScale(n.scale);
            n.created.Reset(o);
            for (CompSpec& spec : n.components) {
                Component* c = o->AddComponentByName(spec.type);
                if (!c)
                    return Fail(spec.layers.empty() ? JsonPlace{mainFile, ""} : spec.layers.back().place,
                                "unknown component type '" + spec.type + "'", n.usedBy);
                c->SetEnabled(spec.enabled);
                spec.created.Reset(c);
                JsonFieldReader reader(spec.layers, JsonFieldReader::Pass::Values);
                c->Fields(reader);
                reader.Finish();
                if (reader.failed()) return Fail(reader.errorPlace(), reader.errorReason(), n.usedBy);
                for (auto& w : reader.warnings()) Log::Warn(*spec.layers.back().place.file + ": " + w);
            }
            if (n.parent != kSceneRoot) o->SetActive(n.active);  // roots wait for Activate
            ++nextToCreate;
        }
        return !failed;
    }

    bool ResolveAll() {
        // Template sources made on the way append nodes (the vector may move): index, never hold references.
        for (; !failed && nextToResolve < nodes.size(); ++nextToResolve) {
            const size_t i = nextToResolve;
            GameObject* o = nodes[i].created.Get();
            if (!o)
                return Fail(JsonPlace{mainFile, ""}, "an object of the scene was destroyed while it loaded");
            for (size_t k = 0; k < nodes[i].components.size(); ++k) {
                Component* c = nodes[i].components[k].created.Get();
                if (!c) continue;
                std::vector<FieldLayer> layers = nodes[i].components[k].layers;
                resolvingFrom = o;
                JsonFieldReader reader(std::move(layers), JsonFieldReader::Pass::References, this);
                c->Fields(reader);
                if (reader.failed()) return Fail(reader.errorPlace(), reader.errorReason(), nodes[i].usedBy);
                if (failed) return false;
            }
        }
        return !failed;
    }
};

SceneLoader::SceneLoader() : impl_(std::make_unique<Impl>()) {}
SceneLoader::~SceneLoader() = default;

bool SceneLoader::Parse(std::string_view text, const std::string& file) {
    Impl& m = *impl_;
    m.files.push_back(file);
    m.mainFile = &m.files.back();
    m.docs.emplace_back();
    Json& doc = m.docs.back();
    std::string reason;
    if (!Data::ParseJson(text, doc, reason)) {
        size_t colon = reason.find(": ");
        m.failed = true;
        m.error.file = file;
        m.error.location = colon == std::string::npos ? "" : reason.substr(0, colon);
        m.error.reason = colon == std::string::npos ? reason : reason.substr(colon + 2);
        return false;
    }
    JsonPlace top{m.mainFile, ""};
    if (!doc.is_object())
        return m.Fail(top, std::string("a scene is a JSON object, got ") + Data::JsonTypeName(doc));
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!IsOneOf(it.key(), {"name", "objects", "templates", "version"}))
            return m.Fail(Impl::At(top, it.key()), "unknown key '" + it.key() + "' in a scene");
    if (auto name = doc.find("name"); name != doc.end()) {
        if (!name->is_string()) return m.Fail(Impl::At(top, "name"), "expected a string");
        m.declaredName = name->get<std::string>();
    }
    if (auto t = doc.find("templates"); t != doc.end()) {
        if (!t->is_object())
            return m.Fail(Impl::At(top, "templates"), "expected an object of named templates");
        m.templates = &*t;
    }
    auto objects = doc.find("objects");
    if (objects == doc.end()) return true;
    JsonPlace at = Impl::At(top, "objects");
    if (!objects->is_array())
        return m.Fail(at, std::string("expected an array, got ") + Data::JsonTypeName(*objects));
    for (size_t i = 0; i < objects->size(); ++i)
        if (m.Expand((*objects)[i], Impl::At(at, i), kSceneRoot, 1, "") < 0) return false;
    return true;
}

size_t SceneLoader::objectCount() const {
    return impl_->nodes.size();
}
size_t SceneLoader::createdCount() const {
    return impl_->nextToCreate;
}

bool SceneLoader::Create(Scene& scene, size_t budget) {
    if (impl_->failed) return false;
    impl_->scene = &scene;
    return impl_->Create(budget);
}

bool SceneLoader::Resolve() {
    if (impl_->failed) return false;
    if (!creationDone())
        return impl_->Fail(JsonPlace{impl_->mainFile, ""}, "references resolved before creation ended");
    return impl_->ResolveAll();
}

void SceneLoader::Activate() {
    if (impl_->failed) return;
    for (auto& n : impl_->nodes)
        if (n.parent == kSceneRoot)
            if (GameObject* o = n.created.Get()) o->SetActive(n.active);
}

void SceneLoader::Abandon() {
    for (auto& n : impl_->nodes)
        if (n.parent == kSceneRoot)
            if (GameObject* o = n.created.Get()) GameObject::DestroyImmediate(o);
    if (GameObject* h = impl_->holder.Get()) GameObject::DestroyImmediate(h);
    impl_->nodes.clear();
    impl_->nextToCreate = impl_->nextToResolve = 0;
}

const SceneLoadError& SceneLoader::error() const {
    return impl_->error;
}
bool SceneLoader::failed() const {
    return impl_->failed;
}
const std::string& SceneLoader::declaredName() const {
    return impl_->declaredName;
}

std::vector<GameObject*> SceneLoader::roots() const {
    std::vector<GameObject*> out;
    for (auto& n : impl_->nodes)
        if (n.parent == kSceneRoot)
            if (GameObject* o = n.created.Get()) out.push_back(o);
    return out;
}

}  // namespace Platform
