#pragma once
// A list of handlers that a vendor-SDK stand-in raises on the main thread, each added handler once per raise.

#include <functional>
#include <utility>
#include <vector>

namespace Platform {

template <class... Args>
class SdkEvent {
  public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Remove; an empty handler is not added (id 0).
    int Add(Handler handler) {
        if (!handler) return 0;
        handlers_.push_back({nextId_, std::move(handler)});
        return nextId_++;
    }
    void Remove(int id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->id == id) {
                handlers_.erase(it);
                return;
            }
    }
    void Clear() { handlers_.clear(); }
    int count() const { return static_cast<int>(handlers_.size()); }

    // Calls the handlers present when the raise starts; one removed by an earlier handler is skipped.
    void Raise(const Args&... args) const {
        std::vector<int> ids;
        ids.reserve(handlers_.size());
        for (const Entry& e : handlers_) ids.push_back(e.id);
        for (int id : ids)
            for (const Entry& e : handlers_)
                if (e.id == id) {
                    Handler copy = e.fn;  // the handler may remove itself
                    copy(args...);
                    break;
                }
    }

  private:
    struct Entry {
        int id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace Platform
