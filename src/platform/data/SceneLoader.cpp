// Scene loading, part 2: creating the nodes as inactive objects with their fields; the public steps.
#include "platform/data/SceneLoader.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/backend/JsonParse.h"
#include "platform/data/backend/SceneBuild.h"

namespace Platform {

using namespace Data;

std::string SceneLoadError::ToString() const {
    std::string s = file;
    if (!location.empty()) s += ": " + location;
    s += ": " + reason;
    if (!usedBy.empty()) s += " (template used by " + usedBy + ")";
    return s;
}

// Keeps the first error and ignores later ones, so a follow-on fault can't hide the cause. The
// result is false in both cases, which lets callers write "return Fail(...)". A place without a
// file is reported as "?".
bool SceneLoader::Impl::Fail(const JsonPlace& place, std::string reason, const std::string& usedBy) {
    if (failed) return false;
    failed = true;
    error.file = place.file ? *place.file : std::string("?");
    error.location = place.pointer;
    error.reason = std::move(reason);
    error.usedBy = usedBy;
    return false;
}

// Extends a place by one step within the same file: "/objects" with index 3 becomes "/objects/3".
JsonPlace SceneLoader::Impl::At(const JsonPlace& p, std::string_view key) {
    return {p.file, PointerAppend(p.pointer, key)};
}
JsonPlace SceneLoader::Impl::At(const JsonPlace& p, size_t index) {
    return {p.file, PointerAppend(p.pointer, index)};
}

// Resumes at nextToCreate, so repeated calls continue the work: 250 nodes with a budget of 100
// take three calls, creating 100, 100 and 50. True means only that nothing failed; creationDone()
// tells whether nodes remain.
bool SceneLoader::Impl::Create(size_t budget) {
    while (!failed && nextToCreate < nodes.size() && budget > 0) {
        --budget;
        Node& n = nodes[nextToCreate];
        GameObject* o = GameObject::Create(n.name, scene);
        // Switched off before any component is added, so none of them wakes before its fields are
        // filled in.
        o->SetActive(false);
        if (n.parent != kSceneRoot) {
            // A parent is looked up through its created handle, so it must stand before its
            // children in nodes.
            GameObject* parent = n.parent == kTemplateHolder
                                     ? holder.Get()
                                     : nodes[static_cast<size_t>(n.parent)].created.Get();
            if (!parent) {
                // The object is neither recorded in its node nor attached to a parent yet, so
                // Abandon could not find it; it has to be destroyed here.
                GameObject::DestroyImmediate(o);
                return Fail(JsonPlace{mainFile, ""}, "an object of the scene was destroyed while it loaded");
            }
            o->transform().SetParent(&parent->transform(), false);
        }
        o->SetLayer(n.layer);
        o->transform().SetLocalPosition(n.position);
        o->transform().SetLocalRotation(n.rotation);
        o->transform().SetLocalScale(n.scale);
        // Recorded before the components are made, so that Abandon still reaches a root whose
        // component fails below.
        n.created.Reset(o);
        for (CompSpec& desc : n.components) {
            Component* c = o->AddComponentByName(desc.type);
            if (!c)
                return Fail(desc.layers.empty() ? JsonPlace{mainFile, ""} : desc.layers.back().place,
                            "unknown component type '" + desc.type + "'", n.usedBy);
            c->SetEnabled(desc.enabled);
            desc.created.Reset(c);
            // Creation adds no nodes: the reader may read the layers where they are.
            JsonFieldReader reader(std::span<const FieldLayer>(desc.layers), JsonFieldReader::Pass::Values);
            c->Fields(reader);
            // Has to follow Fields: only then is it known which keys no field asked for.
            reader.Finish();
            if (reader.failed()) return Fail(reader.errorPlace(), reader.errorReason(), n.usedBy);
            for (auto& w : reader.warnings()) Log::Warn(*desc.layers.back().place.file + ": " + w);
        }
        if (n.parent != kSceneRoot) o->SetActive(n.active);  // roots wait for Activate
        // Advances only past a finished node; one that failed halfway is not counted by
        // createdCount().
        ++nextToCreate;
    }
    return !failed;
}

// Visits every component a second time with the References pass, now that the targets exist. The
// loader itself is the resolver the reader calls for each reference.
bool SceneLoader::Impl::ResolveAll() {
    // Template sources made on the way append nodes (the vector may move): index, never hold references.
    for (; !failed && nextToResolve < nodes.size(); ++nextToResolve) {
        const size_t i = nextToResolve;
        GameObject* o = nodes[i].created.Get();
        if (!o) return Fail(JsonPlace{mainFile, ""}, "an object of the scene was destroyed while it loaded");
        for (size_t k = 0; k < nodes[i].components.size(); ++k) {
            Component* c = nodes[i].components[k].created.Get();
            if (!c) continue;
            // Copied, where Create only borrows them: Fields may reach the resolver, which can
            // append nodes while the reader is still using its layers.
            std::vector<FieldLayer> layers = nodes[i].components[k].layers;
            resolvingFrom = o;
            JsonFieldReader reader(std::move(layers), JsonFieldReader::Pass::References, this);
            c->Fields(reader);
            // If the resolver has already recorded an error in the loader, this call leaves that
            // one in place.
            if (reader.failed()) return Fail(reader.errorPlace(), reader.errorReason(), nodes[i].usedBy);
            if (failed) return false;
        }
    }
    return !failed;
}

SceneLoader::SceneLoader() : impl_(std::make_unique<Impl>()) {}
SceneLoader::~SceneLoader() = default;

bool SceneLoader::Parse(std::string_view text, const std::string& file) {
    return impl_->ParseDocument(text, file);
}

size_t SceneLoader::objectCount() const {
    return impl_->nodes.size();
}
size_t SceneLoader::createdCount() const {
    return impl_->nextToCreate;
}

// True can also mean that the budget ran out, so call it with the same scene until creationDone().
bool SceneLoader::Create(Scene& scene, size_t budget) {
    if (impl_->failed) return false;
    impl_->scene = &scene;
    return impl_->Create(budget);
}

// Calling this too early counts as a failed load, after which Activate does nothing.
bool SceneLoader::Resolve() {
    if (impl_->failed) return false;
    if (!creationDone())
        return impl_->Fail(JsonPlace{impl_->mainFile, ""}, "references resolved before creation ended");
    return impl_->ResolveAll();
}

// Each root gets the active flag from its node. The handle is read just before use, because waking
// one root may destroy a later one, which is then skipped.
void SceneLoader::Activate() {
    if (impl_->failed) return;
    for (auto& n : impl_->nodes)
        if (n.parent == kSceneRoot)
            if (GameObject* o = n.created.Get()) o->SetActive(n.active);
}

// Destroys only the roots and the template holder, since the other objects hang below them. The
// failed flag and the error are kept, so error() can still be read afterwards.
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

// Roots destroyed since their creation are left out, as are template sources, whose parent is the
// holder.
std::vector<GameObject*> SceneLoader::roots() const {
    std::vector<GameObject*> out;
    for (auto& n : impl_->nodes)
        if (n.parent == kSceneRoot)
            if (GameObject* o = n.created.Get()) out.push_back(o);
    return out;
}

}  // namespace Platform
