#pragma once
// Base of every behaviour attached to a scene object; lifecycle hooks have empty defaults.

#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Platform {

class GameObject;
class Transform;
class FieldVisitor;
struct PointerEvent;

class Component : public Object {
  public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    // A disabled component gets no Update/LateUpdate; OnEnable/OnDisable run on changes.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Marked by Destroy; swept at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    // The registered type name (as written in scene files).
    const std::string& TypeName() const { return typeName_; }

    // Lifecycle, in the order the engine calls it (see Engine.cpp for the frame order):
    // Once, when the component exists on an object that is active in the hierarchy.
    virtual void Awake() {}
    // Each time the component becomes enabled and active (right after Awake the first time).
    virtual void OnEnable() {}
    // Once, before the component's first Update; components created mid-frame start next frame.
    virtual void Start() {}
    // Every frame while enabled and active.
    virtual void Update() {}
    // Every frame after every Update.
    virtual void LateUpdate() {}
    // Each time the component stops being enabled and active (also before OnDestroy).
    virtual void OnDisable() {}
    // Once, when the component or its object is destroyed (only if Awake ran).
    virtual void OnDestroy() {}
    // When the application goes to the background (true) or comes back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Pointer pressed, dragged and released over a collider of this object (mouse stands in for the finger).
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}

    // Starts a routine hosted by this component; it runs at once up to its first wait. Routines stop when
    // they end, when stopped here, and when this component is destroyed or its object deactivated.
    // Starting on an inactive object logs a warning and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    // Stops one routine started on this component (a handle of another host is ignored).
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Lists the authored fields once: scene load, template clone and the debug console use it.
    virtual void Fields(FieldVisitor&) {}

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;
    friend struct RoutineState;

    GameObject* owner_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyPending_ = false;
    int routineCount_ = 0;  // routines hosted here that have not ended
};

}  // namespace Platform
