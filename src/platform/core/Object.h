#pragma once
// Base of scene objects and components: a name, a life flag that outlives the object, and Ref<T>.

#include <cassert>
#include <memory>
#include <string>
#include <type_traits>

namespace Platform {

// Every scene object and component has one; Ref<T> reads it to tell a destroyed target from a live one.
class Object {
  public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    virtual ~Object() { *alive_ = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once Destroy has been swept (or the object is being torn down).
    bool IsAlive() const { return *alive_; }
    const std::shared_ptr<bool>& LifeFlag() const { return alive_; }

  protected:
    void MarkDead() { *alive_ = false; }

  private:
    std::shared_ptr<bool> alive_;
};

// The life flag Ref<T> watches; Transform.h adds the overload for transforms (they live as long as their
// object).
inline const std::shared_ptr<bool>& LifeFlagOf(const Object* o) {
    return o->LifeFlag();
}

// A reference to a scene object or component that reads as empty once its target is destroyed,
// the way scene references behave in a component engine. Cheap to copy; not thread-safe.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.RawUnchecked()), alive_(other.LifeUnchecked()) {}

    void Reset(T* target = nullptr) {
        ptr_ = target;
        if (target)
            alive_ = LifeFlagOf(target);
        else
            alive_.reset();
    }
    T* Get() const { return (ptr_ && *alive_) ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferenced an empty or destroyed Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    T* RawUnchecked() const { return ptr_; }
    const std::shared_ptr<bool>& LifeUnchecked() const { return alive_; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace Platform
