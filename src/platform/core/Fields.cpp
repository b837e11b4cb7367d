/*
 * Supplies the default visiting behaviour for lists, nested records and 64-bit integers, so a
 * visitor need only override what it treats differently. The vector overloads wrap their argument
 * and go through List, and the helpers in FieldsDetail let the header's reference templates reach
 * a GameObject without its definition.
 */
#include "platform/core/Fields.h"

#include "platform/core/GameObject.h"

namespace Platform {

void FieldVisitor::List(const char* /*name*/, ListField& list) {
    for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
}

void FieldVisitor::Record(const char* /*name*/, RecordField& record) {
    record.Visit(*this);
}

// The result is stored back even when the visitor only reads, and a fraction it writes is cut
// toward zero: 2.9 becomes 2.
void FieldVisitor::Field(const char* name, std::int64_t& v) {
    double d = static_cast<double>(v);
    Field(name, d);
    v = static_cast<std::int64_t>(d);
}

void FieldVisitor::Field(const char* name, std::vector<int>& v) {
    FieldsDetail::ListFieldOf<std::vector<int>> l(v);
    List(name, l);
}

void FieldVisitor::Field(const char* name, std::vector<float>& v) {
    FieldsDetail::ListFieldOf<std::vector<float>> l(v);
    List(name, l);
}

void FieldVisitor::Field(const char* name, std::vector<std::string>& v) {
    FieldsDetail::ListFieldOf<std::vector<std::string>> l(v);
    List(name, l);
}

void FieldVisitor::Field(const char* name, std::vector<Vector2>& v) {
    FieldsDetail::ListFieldOf<std::vector<Vector2>> l(v);
    List(name, l);
}

namespace FieldsDetail {

GameObject* OwnerOf(Component* c) {
    return c ? &c->gameObject() : nullptr;
}
GameObject* OwnerOf(Transform* t) {
    return t ? &t->gameObject() : nullptr;
}
Transform* TransformOf(GameObject* o) {
    return o ? &o->transform() : nullptr;
}

// Goes in the order of the object's component list, skipping those awaiting destruction, so a
// reference never resolves to a dying one.
Component* FirstComponent(GameObject* o, bool (*matches)(Component*)) {
    if (!o) return nullptr;
    for (auto& c : o->components())
        if (!c->destroyPending() && matches(c.get())) return c.get();
    return nullptr;
}

}  // namespace FieldsDetail
}  // namespace Platform
