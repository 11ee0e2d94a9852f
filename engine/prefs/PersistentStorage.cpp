#include "engine/prefs/PersistentStorage.h"

#include "engine/platform/Log.h"

namespace wn {

void PersistentStorage::loadFinished(bool ok, const std::string& why) {
    if (known_) return; // the folder is loaded once per run
    known_ = true;
    loaded_ = ok;
    if (!ok) {
        fail(why.empty() ? "the saved data could not be loaded" : why);
        queued_ = false;
        return;
    }
    // A commit made before the verdict (none is expected) still goes out.
    if (queued_) {
        queued_ = false;
        startFlush();
    }
}

void PersistentStorage::requestFlush() {
    if (!flusher_) return;
    if (known_ && !loaded_) return;
    if (!known_ || flushing_) {
        queued_ = true;
        return;
    }
    startFlush();
}

void PersistentStorage::flushFinished(bool ok, const std::string& why) {
    if (!flushing_) return; // a late answer to a flush already given up on
    flushing_ = false;
    if (!ok) {
        fail(why.empty() ? "the data could not be written" : why);
    } else if (failing_) {
        failing_ = false;
        log::info("Storage: saving works again");
    }
    if (queued_) {
        queued_ = false;
        startFlush();
    }
}

void PersistentStorage::startFlush() {
    flushing_ = true;
    ++started_;
    flusher_();
}

void PersistentStorage::fail(const std::string& why) {
    const bool first = failure_.empty();
    if (!failing_) log::warning("Storage: progress is not being kept (" + why + "); playing from memory");
    failing_ = true;
    if (!first) return;
    failure_ = why;
    if (noticeShown_) return;
    // Snapshot: a callback may end its own registration.
    const auto snapshot = watchers_->entries;
    for (const auto& e : snapshot)
        if (e->alive) e->callback();
}

PrefWatch PersistentStorage::watchNotice(std::function<void()> callback) {
    auto entry = std::make_shared<PrefWatch::Entry>();
    entry->callback = std::move(callback);
    watchers_->entries.push_back(entry);
    return PrefWatch(watchers_, std::move(entry));
}

} // namespace wn
