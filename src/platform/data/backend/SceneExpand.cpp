// Scene loading, part 1: the file read into nodes (objects, components, templates expanded), checked.
#include "platform/data/backend/SceneBuild.h"

#include "platform/core/Assets.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/data/backend/JsonParse.h"
#include "platform/physics/Physics2D.h"

namespace Platform {

using namespace Data;

// Reads the scene file into `nodes`: it keeps the parsed document, checks the top-level keys,
// remembers the templates and expands each entry of "objects". No game object is created here.
// False means `error` is set.
bool SceneLoader::Impl::ParseDocument(std::string_view text, const std::string& file) {
    Impl& m = *this;
    // Both deques keep their elements in place when they grow at the end, so `mainFile` and the
    // JSON pointers stored in nodes and layers stay valid as template files are added.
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
    // "version" is accepted without its value being looked at. A name outside this list is an
    // error, so a mistyped key is not silently dropped.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!IsOneOf(it.key(), {"name", "objects", "templates", "version"}))
            return m.Fail(Impl::At(top, it.key()), "unknown key '" + it.key() + "' in a scene");
    if (auto name = doc.find("name"); name != doc.end()) {
        if (!name->is_string()) return m.Fail(Impl::At(top, "name"), "expected a string");
        m.declaredName = name->get<std::string>();
    }
    // Must be set before the objects are expanded, since FindTemplate looks names up here.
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

// A template by name (the scene file's "templates") or by asset path ending in ".json".
bool SceneLoader::Impl::FindTemplate(const std::string& key, TemplateDef& out, std::string& reason,
                                     SceneLoadError* parseError) {
    // The size test leaves the bare key ".json" to the name lookup below. A file is parsed once:
    // later uses of the same path come from `fileTemplates`.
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
            // The position inside the template file goes to `parseError`; a non-empty
            // parseError.reason tells the caller to report that spot and not the place of the
            // reference.
            parseError->file = key;
            parseError->location = colon == std::string::npos ? "" : parseReason.substr(0, colon);
            parseError->reason = colon == std::string::npos ? parseReason : parseReason.substr(colon + 2);
            reason = "bad template file";
            return false;
        }
        // Moved into `docs` first, as the definition points at the stored document and not at the
        // local one.
        docs.push_back(std::move(doc));
        files.push_back(key);
        TemplateDef def{&docs.back(), JsonPlace{&files.back(), ""}};
        fileTemplates[key] = def;
        out = def;
        return true;
    }
    // Names are looked up in the main scene file, also when the key was written in a template
    // file. The contains test must come first: operator[] on a const object needs the key to
    // exist.
    if (templates && templates->contains(key)) {
        out = {&(*templates)[key], JsonPlace{mainFile, PointerAppend("/templates", key)}};
        return true;
    }
    reason = "unknown template '" + key + "'";
    return false;
}

// Accepts a layer name or a number from 0 to 31. `layer` is written only on success, so a failed
// read leaves it as it was.
bool SceneLoader::Impl::ReadLayer(const Json& v, const JsonPlace& place, int& layer,
                                  const std::string& usedBy) {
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

// Adds the entries of a "components" list to the node or, for a template instance, lays them over
// the components the template gave it. An entry is checked before it touches the node, but entries
// ahead of a bad one have already been applied.
bool SceneLoader::Impl::ReadComponents(Node& n, const Json& list, const JsonPlace& place, bool instance,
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

        CompSpec* desc = nullptr;
        if (instance) {  // the k-th component of a type in an instance overrides the template's k-th
            // With template components A, B, A, an instance's first A gets k = 0 and its second k
            // = 1, which passes one A and takes the other. A third A gets k = 2, finds no match
            // and is appended as a new component. k drops only on a type match, so B does not
            // count.
            int k = seenOfType[typeName]++;
            for (auto& c : n.components)
                if (c.type == typeName && k-- == 0) {
                    desc = &c;
                    break;
                }
        }
        if (!desc) {
            n.components.push_back(CompSpec{typeName, true, {}, {}});
            desc = &n.components.back();
        }
        // A key left out keeps what the template set. Fields are not merged here but stacked, the
        // instance's layer after the template's, so that it wins when they are read.
        if (enabled != entry.end()) desc->enabled = enabled->get<bool>();
        if (fields != entry.end()) desc->layers.push_back(FieldLayer{&*fields, At(at, "fields")});
    }
    return true;
}

// Writes the object's own keys into its node. Only keys that are present change anything, so on an
// instance the template's values stand wherever the instance is silent. The reference `n` holds
// because nothing called from here appends to `nodes`.
bool SceneLoader::Impl::ApplyObjectKeys(size_t index, const Json& obj, const JsonPlace& place, bool instance,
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
            // Starts from the current position, so a z that ReadVector does not write stays as it
            // was.
            float p[3] = {n.position.x, n.position.y, n.position.z};
            if (!JsonFieldReader::ReadVector(v, 2, 3, p, reason)) return Fail(at, reason, by);
            n.position = {p[0], p[1], p[2]};
        } else if (key == "rotation") {
            if (!JsonFieldReader::ReadFloat(v, n.rotation, reason)) return Fail(at, reason, by);
        } else if (key == "scale") {
            // A single number scales all three axes: 2 gives {2, 2, 2}.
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
int SceneLoader::Impl::Expand(const Json& obj, const JsonPlace& place, int parent, int depth,
                              const std::string& usedBy) {
    if (failed) return -1;
    // Depth counts both child nesting and template steps, as each passes depth + 1: an object at
    // depth 64 is accepted, one at 65 is not.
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
        // `expanding` holds the templates open on the current path, so A using B using A is
        // caught, while the same template twice among siblings is fine because its key has been
        // popped in between.
        if (std::find(expanding.begin(), expanding.end(), key) != expanding.end())
            return Fail(at, "template '" + key + "' contains itself", usedBy), -1;
        TemplateDef def;
        std::string reason;
        SceneLoadError parseError;
        if (!FindTemplate(key, def, reason, &parseError)) {
            if (!parseError.reason.empty()) {
                // Set directly and not through Fail, which would report the place of the
                // "template" key and lose the line and column inside the template file. That place
                // goes to `usedBy`.
                failed = true;
                error = parseError;
                error.usedBy = *place.file + " at " + at.pointer;
                return -1;
            }
            return Fail(at, reason, usedBy), -1;
        }
        // Set at the first step into another file and then passed on unchanged, so errors deep in
        // nested templates still name the outermost use, such as "main.json at
        // /objects/2/template".
        std::string innerUsedBy = usedBy;
        if (innerUsedBy.empty() && def.place.file != place.file)
            innerUsedBy = *place.file + " at " + at.pointer;
        expanding.push_back(key);
        // The instance is the template's own root node, not a wrapper around it: the inner call
        // adds the node, and the instance's keys are then applied on top.
        index = Expand(*def.object, def.place, parent, depth + 1, innerUsedBy);
        expanding.pop_back();
        if (index < 0) return -1;
        if (!ApplyObjectKeys(static_cast<size_t>(index), obj, place, true, usedBy)) return -1;
    } else {
        // The node is added before its children, so a parent's index is lower than those of its
        // children.
        index = static_cast<int>(nodes.size());
        nodes.emplace_back();
        nodes.back().parent = parent;
        nodes.back().usedBy = usedBy;
        if (!ApplyObjectKeys(static_cast<size_t>(index), obj, place, false, usedBy)) return -1;
    }
    // An instance's children come after those the template brought, under the same node.
    auto children = obj.find("children");
    if (children != obj.end()) {
        JsonPlace at = At(place, "children");
        if (!children->is_array())
            return Fail(at, std::string("expected an array, got ") + Data::JsonTypeName(*children), usedBy),
                   -1;
        for (size_t i = 0; i < children->size(); ++i)
            if (Expand((*children)[i], At(at, i), index, depth + 1, usedBy) < 0) return -1;
    }
    return index;
}

}  // namespace Platform
