#pragma once
// The live members of one drawable kind (enabled components on active objects), kept by OnEnable/OnDisable.

#include <cstdint>
#include <vector>

namespace Platform {

// T keeps `int renderListIndex_ = -1` and befriends RenderList<T>. Removal swaps with the last entry,
// so the list order is not the creation order; the draw pass sorts by each member's serial.
template <class T>
class RenderList {
  public:
    void Add(T* item) {
        if (item->renderListIndex_ >= 0) return;
        item->renderListIndex_ = static_cast<int>(items_.size());
        items_.push_back(item);
    }
    void Remove(T* item) {
        int i = item->renderListIndex_;
        if (i < 0 || i >= static_cast<int>(items_.size()) || items_[i] != item) return;
        T* last = items_.back();
        items_[i] = last;
        last->renderListIndex_ = i;
        items_.pop_back();
        item->renderListIndex_ = -1;
    }
    const std::vector<T*>& items() const { return items_; }

  private:
    std::vector<T*> items_;
};

// Creation order across every drawable kind: ties in sorting order draw in the order objects were made.
inline std::uint64_t NextRenderSerial() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace Platform
