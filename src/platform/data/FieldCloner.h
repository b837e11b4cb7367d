#pragma once
// Copies one component's authored fields onto another of the same type (templates, Instantiate).

#include <unordered_map>

namespace Platform {

class Component;
class Object;

class FieldCloner {
  public:
    // Original object or component -> its copy. References to a key are pointed at its value; others are
    // kept.
    using Remap = std::unordered_map<const Object*, Object*>;
    // Copies every field `from` lists in Fields() onto `to`, which must be of the same type.
    static void Copy(Component& from, Component& to, const Remap& remap);
};

}  // namespace Platform
