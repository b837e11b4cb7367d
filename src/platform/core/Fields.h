#pragma once
// One list of a component's authored fields, walked by scene loading, template cloning and the debug console.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector.h"

namespace Platform {

class GameObject;
class FieldVisitor;

// A Ref<T> field seen without its T: T is GameObject, Transform or a component type.
// Scene files write it as a path (assets/scenes/FORMAT.md, "References").
class RefField {
  public:
    virtual ~RefField() = default;
    // The object referenced (a component's or transform's object), or nullptr.
    virtual GameObject* TargetObject() const = 0;
    // The component referenced, or nullptr for object and transform references.
    virtual Component* TargetComponent() const = 0;
    // True when the field holds a component type (not GameObject or Transform).
    virtual bool WantsComponent() const = 0;
    // Points the field at `component` when given (it must be of the field's type), else at `object` or its
    // first component of the field's type. False (field cleared) when nothing fits.
    virtual bool Assign(GameObject* object, Component* component) = 0;
    virtual void Clear() = 0;
    // True when `component` is of the field's type (always false for object and transform fields).
    virtual bool Accepts(Component* component) const = 0;
};

// A std::vector field seen without its element type.
class ListField {
  public:
    virtual ~ListField() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    // Shows element `i` to the visitor as one field named "[i]".
    virtual void VisitElement(size_t i, FieldVisitor& v) = 0;
};

// A nested record (a struct with its own `void Fields(FieldVisitor&)`).
class RecordField {
  public:
    virtual ~RecordField() = default;
    virtual void Visit(FieldVisitor& v) = 0;
};

// A visitor sees each field by name and may read or write it. Components list fields once:
//   void Fields(FieldVisitor& f) override { f("ropeSize", ropeSize); f("rope", rope); f("points", points); }
// Supported: bool, int, uint32, int64, float, double, string, Vector2, Vector3, Color, enums (as int), Ref<T>
// (T = GameObject, Transform or a component), structs with a Fields(FieldVisitor&) member, and
// std::vector of any of these.
class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;

    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, std::uint32_t& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, double& v) = 0;
    // 64-bit integers (times in milliseconds); the default shows them as a double, exact up to 2^53.
    virtual void Field(const char* name, std::int64_t& v);
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vector2& v) = 0;
    virtual void Field(const char* name, Vector3& v) = 0;
    virtual void Field(const char* name, Color& v) = 0;
    // References; the default ignores them.
    virtual void Field(const char* /*name*/, RefField& /*v*/) {}
    // Lists; the default shows every element in turn.
    virtual void List(const char* name, ListField& list);
    // Nested records; the default shows the record's fields in place.
    virtual void Record(const char* name, RecordField& record);

    // Older list entry points: they go through List() unless a visitor overrides them.
    virtual void Field(const char* name, std::vector<int>& v);
    virtual void Field(const char* name, std::vector<float>& v);
    virtual void Field(const char* name, std::vector<std::string>& v);
    virtual void Field(const char* name, std::vector<Vector2>& v);

    template <class T>
    void operator()(const char* name, T& v);
};

namespace FieldsDetail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
concept HasFields = requires(T& t, FieldVisitor& f) {
    t.Fields(f);
};

// Non-template helpers (Fields.cpp), so this header needs no GameObject definition.
GameObject* OwnerOf(Component* c);
GameObject* OwnerOf(Transform* t);
Transform* TransformOf(GameObject* o);
Component* FirstComponent(GameObject* o, bool (*matches)(Component*));

template <class T>
class RefFieldOf final : public RefField {
  public:
    explicit RefFieldOf(Ref<T>& r) : ref_(r) {}
    GameObject* TargetObject() const override {
        T* t = ref_.Get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return t;
        else
            return OwnerOf(t);
    }
    Component* TargetComponent() const override {
        if constexpr (std::is_base_of_v<Component, T>)
            return ref_.Get();
        else
            return nullptr;
    }
    bool WantsComponent() const override { return std::is_base_of_v<Component, T>; }
    bool Assign(GameObject* object, Component* component) override {
        ref_.Reset();
        if constexpr (std::is_base_of_v<Component, T>) {
            if (component)
                ref_.Reset(dynamic_cast<T*>(component));
            else if (object)
                ref_.Reset(static_cast<T*>(
                    FirstComponent(object, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; })));
        } else {
            if (component) object = OwnerOf(component);
            if constexpr (std::is_same_v<T, GameObject>)
                ref_.Reset(object);
            else if (object)
                ref_.Reset(TransformOf(object));
        }
        return static_cast<bool>(ref_);
    }
    void Clear() override { ref_.Reset(); }
    bool Accepts(Component* component) const override {
        if constexpr (std::is_base_of_v<Component, T>)
            return dynamic_cast<T*>(component) != nullptr;
        else
            return false;
    }

  private:
    Ref<T>& ref_;
};

template <class V>
class ListFieldOf final : public ListField {
  public:
    explicit ListFieldOf(V& v) : v_(v) {}
    size_t Size() const override { return v_.size(); }
    void Resize(size_t n) override { v_.resize(n); }
    void VisitElement(size_t i, FieldVisitor& f) override {
        char name[24];
        std::snprintf(name, sizeof name, "[%zu]", i);
        f(name, v_[i]);
    }

  private:
    V& v_;
};

template <class T>
class RecordFieldOf final : public RecordField {
  public:
    explicit RecordFieldOf(T& v) : v_(v) {}
    void Visit(FieldVisitor& f) override { v_.Fields(f); }

  private:
    T& v_;
};

}  // namespace FieldsDetail

template <class T>
void FieldVisitor::operator()(const char* name, T& v) {
    if constexpr (std::is_enum_v<T>) {
        int raw = static_cast<int>(v);
        Field(name, raw);
        v = static_cast<T>(raw);
    } else if constexpr (FieldsDetail::IsRef<T>::value) {
        FieldsDetail::RefFieldOf<typename FieldsDetail::IsRef<T>::Target> r(v);
        Field(name, static_cast<RefField&>(r));
    } else if constexpr (std::is_same_v<T, std::vector<int>> || std::is_same_v<T, std::vector<float>> ||
                         std::is_same_v<T, std::vector<std::string>> ||
                         std::is_same_v<T, std::vector<Vector2>>) {
        Field(name, v);
    } else if constexpr (FieldsDetail::IsVector<T>::value) {
        FieldsDetail::ListFieldOf<T> l(v);
        List(name, l);
    } else if constexpr (FieldsDetail::HasFields<T>) {
        FieldsDetail::RecordFieldOf<T> r(v);
        Record(name, r);
    } else {
        Field(name, v);
    }
}

}  // namespace Platform
