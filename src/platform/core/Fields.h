#pragma once
// One list of a component's authored fields, walked by scene loading, template cloning and the debug console.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Vector.h"

namespace Platform {

// A visitor sees each field by name and may read or write it. Components list fields once:
//   void Fields(FieldVisitor& f) override { f("ropeSize", ropeSize); f("barrierLayers", barrierLayers); }
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, std::uint32_t& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, double& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vector2& v) = 0;
    virtual void Field(const char* name, Vector3& v) = 0;
    virtual void Field(const char* name, Color& v) = 0;
    virtual void Field(const char* name, std::vector<int>& v) = 0;
    virtual void Field(const char* name, std::vector<float>& v) = 0;
    virtual void Field(const char* name, std::vector<std::string>& v) = 0;
    virtual void Field(const char* name, std::vector<Vector2>& v) = 0;

    template <class T>
    void operator()(const char* name, T& v) {
        if constexpr (std::is_enum_v<T>) {
            int raw = static_cast<int>(v);
            Field(name, raw);
            v = static_cast<T>(raw);
        } else {
            Field(name, v);
        }
    }
};

}  // namespace Platform
