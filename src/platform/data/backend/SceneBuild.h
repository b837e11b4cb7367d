#pragma once
// The scene loader's working state: the file's objects expanded into nodes, then created and resolved
// (backend of SceneLoader; SceneLoader.cpp creates, SceneExpand.cpp reads the file, SceneRefs.cpp resolves).

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/backend/JsonFieldReader.h"

namespace Platform {
namespace Data {

using Json = nlohmann::json;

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

inline bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

}  // namespace Data

struct SceneLoader::Impl : Data::RefResolver {
    using Json = Data::Json;
    using JsonPlace = Data::JsonPlace;

    std::deque<Json> docs;  // the scene file and every template file (stable addresses)
    std::deque<std::string> files;
    const std::string* mainFile = nullptr;
    const Json* templates = nullptr;
    std::map<std::string, Data::TemplateDef> fileTemplates;
    std::vector<Data::Node> nodes;       // every object in file order, template instances expanded
    std::vector<std::string> expanding;  // templates being expanded, to catch one that contains itself
    size_t nextToCreate = 0;
    size_t nextToResolve = 0;
    SceneLoadError error;
    bool failed = false;
    std::string declaredName;
    Scene* scene = nullptr;
    Ref<GameObject> holder;  // inactive parent of the templates that references name
    std::map<std::string, Ref<GameObject>> templateSources;
    GameObject* resolvingFrom = nullptr;  // the object whose component's references are being resolved

    // Keeps the first error; always false.
    bool Fail(const JsonPlace& place, std::string reason, const std::string& usedBy = {});
    static JsonPlace At(const JsonPlace& p, std::string_view key);
    static JsonPlace At(const JsonPlace& p, size_t index);

    // SceneExpand.cpp
    bool ParseDocument(std::string_view text, const std::string& file);
    bool FindTemplate(const std::string& key, Data::TemplateDef& out, std::string& reason,
                      SceneLoadError* parseError);
    bool ReadLayer(const Json& v, const JsonPlace& place, int& layer, const std::string& usedBy);
    bool ReadComponents(Data::Node& n, const Json& list, const JsonPlace& place, bool instance,
                        const std::string& usedBy);
    bool ApplyObjectKeys(size_t index, const Json& obj, const JsonPlace& place, bool instance,
                         const std::string& by);
    // Appends the object (and its children) as nodes in file order; returns its index or -1.
    int Expand(const Json& obj, const JsonPlace& place, int parent, int depth, const std::string& usedBy);

    // SceneRefs.cpp
    GameObject* ChildNamed(GameObject* o, const std::string& name);
    static GameObject* Unresolved(const std::string& path, std::string& reason);
    GameObject* FindPath(const std::string& path, std::string& reason);
    GameObject* TemplateSource(const std::string& key, std::string& reason);
    bool Resolve(const Json& value, RefField& ref, std::string& reason) override;

    // SceneLoader.cpp
    bool Create(size_t budget);
    bool ResolveAll();
};

}  // namespace Platform
