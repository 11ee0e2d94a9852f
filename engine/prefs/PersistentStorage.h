#pragma once
// Whether the player's progress outlives this run, and the flushes that make
// it so where the data folder is only a copy in memory (the browser, whose
// folder is loaded from IndexedDB before the store opens and written back
// after each store commit and when the page is hidden).
//
// The decisions live here, apart from the platform glue, so they can be
// tested anywhere:
// - at most one flush runs at a time; a request while one runs queues exactly
//   one more, since that next flush takes everything written meanwhile;
// - when the folder could not be loaded, nothing is ever flushed: writing the
//   empty copy back could wipe progress the browser still holds;
// - the first failure (load refused, a flush failing later: quota full) makes
//   one notice due for the whole run, whatever scene shows it. A later flush
//   that works again means progress is kept again, but the notice stays given.
// On the desktop the folder is the disk: loadFinished(true) and no flusher.
#include "engine/prefs/PreferenceStore.h"

#include <cstdint>
#include <functional>
#include <string>

namespace wn {

class PersistentStorage {
  public:
    // Starts one flush; the platform calls flushFinished() when it has ended.
    using Flusher = std::function<void()>;

    static constexpr const char* noticeText = "Progress will not be kept: this browser is blocking storage.";

    void setFlusher(Flusher flusher) { flusher_ = std::move(flusher); }

    // How loading the folder went; before it is known nothing is flushed.
    void loadFinished(bool ok, const std::string& why = {});
    // After a store commit, or when the page is hidden.
    void requestFlush();
    void flushFinished(bool ok, const std::string& why = {});

    // False once the folder could not be loaded or the last flush failed.
    bool keepsProgress() const { return loaded_ && !failing_; }
    bool flushing() const { return flushing_; }
    bool flushQueued() const { return queued_; }
    std::uint64_t flushesStarted() const { return started_; }
    // What went wrong first; empty while nothing did.
    const std::string& failure() const { return failure_; }

    // True from the first failure until a notice has been shown.
    bool noticeDue() const { return !failure_.empty() && !noticeShown_; }
    // The notice was shown: it is not due again this run.
    void noticeGiven() { noticeShown_ = true; }
    // Runs when a notice becomes due (while the token lives).
    [[nodiscard]] PrefWatch watchNotice(std::function<void()> callback);

  private:
    void startFlush();
    void fail(const std::string& why);

    Flusher flusher_;
    bool known_ = false;
    bool loaded_ = false;
    bool failing_ = false;
    bool flushing_ = false;
    bool queued_ = false;
    bool noticeShown_ = false;
    std::uint64_t started_ = 0;
    std::string failure_;
    std::shared_ptr<PrefWatch::Registry> watchers_ = std::make_shared<PrefWatch::Registry>();
};

} // namespace wn
