#pragma once
// A list of listeners, as buttons, toggles and scroll views expose them. Invoking
// walks a copy, so a listener may add or remove listeners (or destroy the
// widget's object, which is deferred anyway) without breaking the call.
#include <functional>
#include <utility>
#include <vector>

namespace wn {

template <class... Args> class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void addListener(Listener fn) {
        if (fn) listeners_.push_back(std::move(fn));
    }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

    void invoke(Args... args) const {
        if (listeners_.empty()) return;
        std::vector<Listener> copy = listeners_;
        for (auto& fn : copy)
            fn(args...);
    }

    UiEvent& operator+=(Listener fn) {
        addListener(std::move(fn));
        return *this;
    }

  private:
    std::vector<Listener> listeners_;
};

} // namespace wn
