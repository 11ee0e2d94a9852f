#pragma once
// Whether an advertisement banner is on screen at the bottom, whichever
// network drew it. The network binding reports it (the sandbox overlay when it
// draws or removes its strip; a mobile binding from its banner's loaded and
// hidden events); screens listen so their layout keeps the strip free.
#include <functional>
#include <vector>

class BannerState {
  public:
    // Height of the strip on the 1080 x 1920 reference screen (a standard
    // 50-point banner across a phone's width).
    static constexpr float stripHeight = 150;

    static bool showing() { return showing_; }
    static void setShowing(bool on);

    using Listener = std::function<void(bool showing)>;
    // Returns an id for unlisten().
    static int listen(Listener listener);
    static void unlisten(int id);

  private:
    struct Entry {
        int id;
        Listener fn;
    };
    static bool showing_;
    static int nextId_;
    static std::vector<Entry> listeners_;
};
