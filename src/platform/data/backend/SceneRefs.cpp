// Scene loading, part 3: references by path and templates kept for Instantiate.
#include "platform/data/backend/SceneBuild.h"

namespace Platform {

using namespace Data;

// Looks at direct children only. The first one with the name wins, and objects waiting to be
// destroyed are passed over.
GameObject* SceneLoader::Impl::ChildNamed(GameObject* o, const std::string& name) {
    for (Transform* c : o->transform().children())
        if (c->gameObject().name() == name && !c->gameObject().destroyPending()) return &c->gameObject();
    return nullptr;
}

GameObject* SceneLoader::Impl::Unresolved(const std::string& path, std::string& reason) {
    reason = "unresolved reference '" + path + "': no such object";
    return nullptr;
}

// Follows a '/'-separated path to an object, or returns null with `reason` set. From a root
// object, "../Door/Handle" goes up to the scene level, takes the root named Door, then its child
// Handle.
GameObject* SceneLoader::Impl::FindPath(const std::string& path, std::string& reason) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty parts are kept: "a//b" gives "a", "" and "b", and an empty path gives one empty part.
    // So parts[0] exists, and the walk below refuses such paths.
    while (true) {
        size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Walk from the object holding the field ("." / ".."), or from the scene level (a root's name first).
    // ".." from a root object reaches the scene level, where the next part names a root.
    GameObject* at = nullptr;
    // While this is true the next part must name a root and `at` is not used; once it is false the
    // walk goes on from `at`.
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
            // Searches the nodes of this load, not the scene, so a root that came from elsewhere
            // is not found. Template sources have kTemplateHolder as parent and are passed over.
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
    // A path that ends at the scene level, such as ".." from a root, names no object.
    if (sceneLevel) return Unresolved(path, reason);
    return at;
}

// Returns the object a {"template": ...} reference points at, building it on first use and again
// if the kept one is gone. Later references to the same key share it.
GameObject* SceneLoader::Impl::TemplateSource(const std::string& key, std::string& reason) {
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
    // Expand appends to `nodes` and may move its elements, so the result is kept as an index and
    // not as a Node reference. Create follows at once, with the largest budget, because the
    // reference needs the object now.
    int index = Expand(*def.object, def.place, kTemplateHolder, 1, usedBy);
    if (index < 0 || !Create(SIZE_MAX)) {
        reason = "template '" + key + "' failed";
        return nullptr;
    }
    templateSources[key] = nodes[static_cast<size_t>(index)].created;
    return nodes[static_cast<size_t>(index)].created.Get();
}

// Accepts null, a path string, {"template": key} or {"ref": path, "component": type}. The forms
// are tried in that order, so an object with both "template" and "ref" is read as a template
// reference.
bool SceneLoader::Impl::Resolve(const Json& value, RefField& ref, std::string& reason) {
    if (value.is_null()) {
        ref.Clear();
        return true;
    }
    if (value.is_string()) {
        std::string path = value.get<std::string>();
        GameObject* target = FindPath(path, reason);
        if (!target) return false;
        // This form names no component, so Assign gets null and has only the object to go by.
        if (!ref.Assign(target, nullptr)) {
            reason = "unresolved reference '" + path + "': the object has no component of the field's type";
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
        // The type name must match exactly; the first match not waiting to be destroyed is taken.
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
    // `component` is null here unless the reference named one.
    if (!ref.Assign(target, component)) {
        reason = "reference '" + path + "' does not fit the field's type";
        return false;
    }
    return true;
}

}  // namespace Platform
