#pragma once
// A reference to a scene object or component that turns null when it dies.
#include <memory>

namespace wn {

template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p, std::weak_ptr<void> alive) : ptr_(p), alive_(std::move(alive)) {}
    T* get() const { return ptr_ && !alive_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        alive_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> alive_;
};

} // namespace wn
