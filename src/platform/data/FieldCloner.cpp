/*
 * Copies a component's fields in two passes over its Fields() listing: a recorder puts each value
 * on a tape, then a player visits the copy's fields and takes the values back in order. Values are
 * matched by position and type, not by field name, so both visits must run in the same order.
 * References are redirected through the remap table only during playback.
 */
#include "platform/data/FieldCloner.h"

#include <string>
#include <variant>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace Platform {
namespace {

struct RefValue {
    GameObject* object = nullptr;
    Component* component = nullptr;
};
// A type of its own, so a list's length on the tape cannot be mistaken for a number field.
struct ListSize {
    size_t n = 0;
};
using Value = std::variant<bool, int, std::uint32_t, float, double, std::string, Vector2, Vector3, Color,
                           RefValue, ListSize>;

// Records every field of the original in visiting order.
class Recorder : public FieldVisitor {
  public:
    std::vector<Value> tape;
    void Field(const char*, bool& v) override { tape.emplace_back(v); }
    void Field(const char*, int& v) override { tape.emplace_back(v); }
    void Field(const char*, std::uint32_t& v) override { tape.emplace_back(v); }
    void Field(const char*, float& v) override { tape.emplace_back(v); }
    void Field(const char*, double& v) override { tape.emplace_back(v); }
    void Field(const char*, std::string& v) override { tape.emplace_back(v); }
    void Field(const char*, Vector2& v) override { tape.emplace_back(v); }
    void Field(const char*, Vector3& v) override { tape.emplace_back(v); }
    void Field(const char*, Color& v) override { tape.emplace_back(v); }
    // Stores the original's targets as they are; the player decides later whether a copy replaces
    // them.
    void Field(const char*, RefField& r) override {
        tape.emplace_back(RefValue{r.TargetObject(), r.TargetComponent()});
    }
    void List(const char* name, ListField& list) override {
        // The length goes ahead of the elements, so the player can resize the copy's list before
        // visiting them.
        tape.emplace_back(ListSize{list.Size()});
        FieldVisitor::List(name, list);
    }
};

// Plays the tape onto the copy; the same type visits the same fields in the same order.
class Player : public FieldVisitor {
  public:
    Player(const std::vector<Value>& tape, const FieldCloner::Remap& remap) : tape_(tape), remap_(remap) {}
    void Field(const char*, bool& v) override { Take(v); }
    void Field(const char*, int& v) override { Take(v); }
    void Field(const char*, std::uint32_t& v) override { Take(v); }
    void Field(const char*, float& v) override { Take(v); }
    void Field(const char*, double& v) override { Take(v); }
    void Field(const char*, std::string& v) override { Take(v); }
    void Field(const char*, Vector2& v) override { Take(v); }
    void Field(const char*, Vector3& v) override { Take(v); }
    void Field(const char*, Color& v) override { Take(v); }
    // A reference that was empty in the original clears the copy's, replacing whatever its
    // constructor had set.
    void Field(const char*, RefField& r) override {
        RefValue ref;
        if (!Take(ref)) return;
        GameObject* object = Mapped(ref.object);
        Component* component = Mapped(ref.component);
        if (!object && !component)
            r.Clear();
        else
            r.Assign(object, component);
    }
    void List(const char* name, ListField& list) override {
        ListSize size;
        if (!Take(size)) return;
        list.Resize(size.n);
        FieldVisitor::List(name, list);
    }

  private:
    // The position advances even when the type does not match, so one mismatch leaves that field
    // alone without shifting the later ones. Past the end of the tape, fields keep their own
    // values.
    template <class T>
    bool Take(T& out) {
        if (at_ >= tape_.size()) return false;
        const Value& v = tape_[at_++];
        if (const T* p = std::get_if<T>(&v)) {
            out = *p;
            return true;
        }
        return false;
    }
    // Targets without an entry, such as objects outside the copied tree, stay shared with the
    // original. The cast relies on each key being mapped to a copy of its own kind.
    template <class T>
    T* Mapped(T* original) {
        if (!original) return nullptr;
        auto it = remap_.find(original);
        return it == remap_.end() ? original : static_cast<T*>(it->second);
    }
    const std::vector<Value>& tape_;
    const FieldCloner::Remap& remap_;
    size_t at_ = 0;
};

}  // namespace

// Takes `from` as non-const because Fields() hands out mutable references; the recorder only reads
// them.
void FieldCloner::Copy(Component& from, Component& to, const Remap& remap) {
    Recorder recorder;
    from.Fields(recorder);
    Player player(recorder.tape, remap);
    to.Fields(player);
}

}  // namespace Platform
