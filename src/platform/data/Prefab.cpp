// GameObject::Instantiate: deep copies of objects and templates, their components copied through Fields().
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCloner.h"

namespace Platform {
namespace {

// Both pointers are borrowed: each object owns its own components. The pairs wait here until the
// whole tree exists, since fields are copied in a later step.
struct Pair {
    Component* original;
    Component* copy;
};

}  // namespace

// Walks the original's tree with an explicit stack instead of recursion, so a deep hierarchy costs
// heap and not call stack. Returns null when the original is dead or waiting to be destroyed;
// children and components waiting to be destroyed are left out as well.
GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent) {
    if (!original.IsAlive() || original.destroyPending_) return nullptr;
    Scene* scene = parent ? parent->gameObject().scene() : &Engine::Instance().activeScene();
    // Maps each original object and component to its copy. It must be complete before step 2,
    // because a field may refer to an object that comes later in the walk.
    FieldCloner::Remap remap;
    std::vector<Pair> components;

    // 1. The structure, inactive, so no component wakes before its fields are copied.
    struct Todo {
        const GameObject* original;
        GameObject* parentCopy;
    };
    GameObject* root = nullptr;
    std::vector<Todo> todo{{&original, nullptr}};
    while (!todo.empty()) {
        Todo t = todo.back();
        todo.pop_back();
        const GameObject& src = *t.original;
        GameObject* copy = Create(t.parentCopy ? src.name_ : src.name_ + "(Clone)", scene);
        copy->SetActive(false);
        if (t.parentCopy) copy->transform_.SetParent(&t.parentCopy->transform_, false);
        copy->layer_ = src.layer_;
        copy->transform_.SetLocalPosition(src.transform_.localPosition());
        copy->transform_.SetLocalRotation(src.transform_.localRotation());
        copy->transform_.SetLocalScale(src.transform_.localScale());
        remap[&src] = copy;
        for (auto& c : src.components_) {
            if (c->destroyPending_) continue;
            const Component& original = *c;
            // typeid on a reference to a polymorphic object gives its dynamic type, so a derived
            // component is made as itself. The registered name is tried only when the type lookup
            // yields nothing.
            std::unique_ptr<Component> made = ComponentRegistry::CreateByType(typeid(original));
            if (!made && ComponentRegistry::Has(c->typeName_)) made = ComponentRegistry::Create(c->typeName_);
            if (!made) {
                Log::Warn("Instantiate: '" + src.name_ + "' has a component of type " + c->typeName_ +
                          " that cannot be made by name; it is left out of the copy");
                continue;
            }
            made->typeName_ = c->typeName_;
            made->enabled_ = c->enabled_;
            // Taken before the move below, which leaves `made` empty.
            Component* raw = made.get();
            copy->Attach(std::move(made), c->typeName_.c_str());
            remap[c.get()] = raw;
            components.push_back({c.get(), raw});
        }
        if (t.parentCopy)
            copy->activeSelf_ = src.activeSelf_;  // the parent is inactive: no callbacks due
        else
            root = copy;
        auto& kids = src.transform_.children();
        // With children A and B, B is pushed first and A is popped first; A's whole subtree is
        // then copied before B, which keeps the sibling order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)  // reversed: the stack pops them in order
            if (!(*it)->gameObject().destroyPending_) todo.push_back({&(*it)->gameObject(), copy});
    }

    // 2. Fields, with references into the original pointing into the copy.
    for (auto& p : components) FieldCloner::Copy(*p.original, *p.copy, remap);

    // 3. Place and wake it.
    if (parent) {
        root->transform_.SetParent(parent, false);
    } else {
        // With no parent to inherit from, the root takes the original's world values, so a copy of
        // a nested object appears where the original stands.
        root->transform_.SetPosition(original.transform_.position());
        root->transform_.SetRotation(original.transform_.rotation());
        root->transform_.SetLocalScale(original.transform_.lossyScale());
    }
    // Comes last, so callbacks see copied fields and the final place. The children already hold
    // their own active flags, so this one call on the root is enough.
    root->SetActive(original.activeSelf_);
    return root;
}

}  // namespace Platform
