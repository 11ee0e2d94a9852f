/*
 * Hands out interstitial, rewarded and banner objects that fetch their creatives on the network's
 * own thread and draw through the shared screen. Each object keeps its flags and creative in a
 * Slot shared with the tasks it posts: a load fills the slot, and a full-screen show uses it up so
 * that load can run again. The objects also share the network's State, so the thread runs on until
 * the network and the last object are both gone. Rewarded events are raised on that thread.
 */
#include "game/ads/SandboxUnitNetwork.h"

#include "engine/net/HttpRequest.h"
#include "engine/platform/Log.h"
#include "game/ads/SandboxAdScreen.h"
#include "game/ads/SandboxAdThread.h"

#include <atomic>
#include <mutex>

std::string sandboxAdUrl(const std::string& server, AdFormat format, const std::string& network,
                         const std::string& id);

struct SandboxUnitNetwork::State {
    std::string server;
    std::shared_ptr<SandboxAdScreen> screen;
    std::atomic<int> answers{0};
    SandboxAdThread thread; // last: joined first

    // On the thread: one creative for `format`, answer on the thread.
    void fetch(AdFormat format, const std::string& unitId, std::function<void(AdServerAnswer)> done) {
        if (server.empty()) {
            // Counted here too, so a wait on answersReceived also ends when no server is set.
            ++answers;
            done(AdServerAnswer{false, {}, "no ad server set", true});
            return;
        }
        wn::HttpOptions o;
        o.connectTimeout = 2;
        o.totalTimeout = 8;
        o.maxBytes = AdServerAnswerParser::maxBytes;
        o.maxRedirects = 2;
        thread.fetch(sandboxAdUrl(server, format, "unit", unitId), o,
                     [this, format, done = std::move(done)](const wn::HttpRequest& r) {
                         ++answers;
                         AdServerAnswer a = r.ok() ? AdServerAnswerParser::parse(r.text(), format)
                                                   : AdServerAnswer{false, {}, r.error(), r.unreachable()};
                         if (!a.fill && !a.saidAlready)
                             wn::log::info(std::string("SandboxUnitNetwork: no fill for ") +
                                           adFormatName(format) + ": " + a.reason);
                         done(std::move(a));
                     });
    }
};

namespace {

using State = SandboxUnitNetwork::State;

// What one advertisement object shares with the thread's tasks; it outlives the
// object if a task still holds it, and `gone` then tells the task to stop.
struct Slot {
    std::mutex mutex;
    bool loaded = false;
    bool loading = false;
    bool gone = false;
    AdCreative creative;
};

class Interstitial : public UnitInterstitialAd {
  public:
    Interstitial(std::shared_ptr<State> s, std::string id) : s_(std::move(s)), id_(std::move(id)) {}
    ~Interstitial() override {
        std::lock_guard lock(slot_->mutex);
        slot_->gone = true;
    }
    void load(const UnitAdRequest&) override {
        {
            std::lock_guard lock(slot_->mutex);
            // A running load or an unused creative makes this a no-op. loading is set before the
            // task is posted, so it also covers the time the task spends in the queue.
            if (slot_->loading || slot_->loaded) return;
            slot_->loading = true;
        }
        State* s = s_.get();
        // The slot is captured by shared pointer because this object may be destroyed before the
        // answer comes. State goes in as a plain pointer: its destruction joins the thread, so it
        // outlasts the tasks.
        auto slot = slot_;
        std::string id = id_;
        s->thread.post([s, slot, id] {
            s->fetch(AdFormat::Interstitial, id, [slot](AdServerAnswer a) {
                std::lock_guard lock(slot->mutex);
                slot->loading = false;
                slot->loaded = a.fill;
                slot->creative = a.creative;
            });
        });
    }
    bool isLoaded() const override {
        std::lock_guard lock(slot_->mutex);
        return slot_->loaded;
    }
    void show() override {
        SandboxAdShow show;
        {
            std::lock_guard lock(slot_->mutex);
            if (!slot_->loaded) return;
            // Cleared under the lock, so a creative is shown once; a second show without a new
            // load draws nothing.
            slot_->loaded = false;
            show.creative = slot_->creative;
        }
        show.kind = SandboxAdKind::Interstitial;
        show.source = "unit network: " + id_;
        s_->screen->present(std::move(show));
    }

  private:
    std::shared_ptr<State> s_;
    std::string id_;
    std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
};

class Rewarded : public UnitRewardedAd {
  public:
    Rewarded(std::shared_ptr<State> s, std::string id) : s_(std::move(s)), id_(std::move(id)) {}
    ~Rewarded() override {
        std::lock_guard lock(slot_->mutex);
        slot_->gone = true;
    }
    void setEvents(UnitRewardedEvents events) override {
        // The slot's mutex guards the handlers too. Tasks read them at the moment of the event, so
        // handlers set after load still get its answer if they are in place before it arrives.
        std::lock_guard lock(slot_->mutex);
        *events_ = std::move(events);
    }
    void load(const UnitAdRequest&) override {
        {
            std::lock_guard lock(slot_->mutex);
            if (slot_->loading || slot_->loaded) return;
            slot_->loading = true;
        }
        State* s = s_.get();
        auto slot = slot_;
        auto events = events_;
        std::string id = id_;
        s->thread.post([s, slot, events, id] {
            s->fetch(AdFormat::Rewarded, id, [slot, events](AdServerAnswer a) {
                UnitRewardedEvents ev;
                {
                    std::lock_guard lock(slot->mutex);
                    slot->loading = false;
                    slot->loaded = a.fill;
                    slot->creative = a.creative;
                    // The slot is settled first; then a destroyed object's handlers are skipped.
                    // They are copied under the lock and called after it, so a handler may call
                    // isLoaded or load on this object without blocking.
                    if (slot->gone) return;
                    ev = *events;
                }
                if (a.fill && ev.loaded) ev.loaded();
                // An empty message: the reason is in the log already.
                if (!a.fill && ev.failedToLoad) ev.failedToLoad(a.saidAlready ? std::string() : a.reason);
            });
        });
    }
    bool isLoaded() const override {
        std::lock_guard lock(slot_->mutex);
        return slot_->loaded;
    }
    void show() override {
        State* s = s_.get();
        auto slot = slot_;
        auto events = events_;
        // Copies the handlers under the lock, releases it and calls the one pick selects, if it is
        // set. pick returns a reference into the local copy. Slot and events are held by shared
        // pointer, so this still works after the object is destroyed, when it finds gone set and
        // raises nothing.
        auto raise = [slot, events](auto pick, auto... args) {
            UnitRewardedEvents ev;
            {
                std::lock_guard lock(slot->mutex);
                if (slot->gone) return;
                ev = *events;
            }
            auto& fn = pick(ev);
            if (fn) fn(args...);
        };
        SandboxAdShow show;
        {
            std::lock_guard lock(slot_->mutex);
            if (!slot_->loaded) {
                // Reported through the thread, like the other events. Calling raise directly would
                // block here, as it takes the slot's mutex that this scope still holds.
                s->thread.post([raise] {
                    raise(
                        [](UnitRewardedEvents & e) -> auto& { return e.failedToShow; },
                        std::string("not loaded"));
                });
                return;
            }
            slot_->loaded = false;
            show.creative = slot_->creative;
        }
        // Queued ahead of present, so opening comes before whatever ends the show, a refusal by
        // the screen included.
        s->thread.post([raise] { raise([](UnitRewardedEvents & e) -> auto& { return e.opening; }); });
        show.kind = SandboxAdKind::Rewarded;
        show.source = "unit network: " + id_;
        std::weak_ptr<State> weak = s_;
        // Completed raises userEarnedReward and then closed, Skipped raises closed alone, and
        // Failed raises failedToShow without closed. The weak reference keeps a show on the screen
        // from holding State alive; once State is gone the outcome is dropped.
        show.done = [weak, raise](SandboxAdOutcome outcome) {
            auto st = weak.lock();
            if (!st) return;
            st->thread.post([raise, outcome] {
                if (outcome == SandboxAdOutcome::Failed) {
                    raise(
                        [](UnitRewardedEvents & e) -> auto& { return e.failedToShow; },
                        std::string("could not be shown"));
                    return;
                }
                // The reward only for a video watched to the end; then the close.
                if (outcome == SandboxAdOutcome::Completed)
                    raise([](UnitRewardedEvents & e) -> auto& { return e.userEarnedReward; });
                raise([](UnitRewardedEvents & e) -> auto& { return e.closed; });
            });
        };
        s->screen->present(std::move(show));
    }

  private:
    std::shared_ptr<State> s_;
    std::string id_;
    std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
    std::shared_ptr<UnitRewardedEvents> events_ = std::make_shared<UnitRewardedEvents>();
};

class Banner : public UnitBannerView {
  public:
    Banner(std::shared_ptr<State> s, std::string id) : s_(std::move(s)), id_(std::move(id)) {}
    ~Banner() override { destroy(); }
    void load(const UnitAdRequest&) override {
        {
            std::lock_guard lock(slot_->mutex);
            // Unlike the other two kinds, a banner that is loaded may load again, and the answer
            // replaces its creative.
            if (slot_->gone || slot_->loading) return;
            slot_->loading = true;
        }
        State* s = s_.get();
        auto slot = slot_;
        auto wanted = wanted_;
        std::string id = id_;
        s->thread.post([s, slot, wanted, id] {
            s->fetch(AdFormat::Banner, id, [s, slot, wanted](AdServerAnswer a) {
                // The lock stays held across setBanner, so destroy cannot come between the check
                // of gone and the drawing and leave a removed banner on the screen. wanted carries
                // a show made before the answer: show and then a fill draws here, while show, hide
                // and then a fill only stores the creative.
                std::lock_guard lock(slot->mutex);
                slot->loading = false;
                slot->loaded = a.fill;
                slot->creative = a.creative;
                if (a.fill && !slot->gone && *wanted) s->screen->setBanner("unit", a.creative);
            });
        });
    }
    void show() override {
        std::lock_guard lock(slot_->mutex);
        if (slot_->gone) return;
        *wanted_ = true;
        if (slot_->loaded) s_->screen->setBanner("unit", slot_->creative);
    }
    void hide() override {
        std::lock_guard lock(slot_->mutex);
        *wanted_ = false;
        if (!slot_->gone) s_->screen->hideBanner("unit");
    }
    // The destructor calls this as well, and gone makes a second call do nothing. Banner objects
    // all draw under the owner name "unit", so an old one has to be destroyed before its
    // replacement draws, or it takes the new strip down.
    void destroy() override {
        std::lock_guard lock(slot_->mutex);
        if (slot_->gone) return;
        slot_->gone = true;
        s_->screen->removeBanner("unit");
    }

  private:
    std::shared_ptr<State> s_;
    std::string id_;
    std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
    std::shared_ptr<bool> wanted_ = std::make_shared<bool>(false); // guarded by the slot's mutex
};

} // namespace

SandboxUnitNetwork::SandboxUnitNetwork(std::string adServerUrl, std::shared_ptr<SandboxAdScreen> screen)
    : s_(std::make_shared<State>()) {
    s_->server = std::move(adServerUrl);
    s_->screen = std::move(screen);
}

SandboxUnitNetwork::~SandboxUnitNetwork() = default;

// onComplete runs on the sandbox thread, not the caller's, and may be empty.
void SandboxUnitNetwork::initialize(std::function<void()> onComplete) {
    s_->thread.post([done = std::move(onComplete)] {
        if (done) done();
    });
}

std::unique_ptr<UnitInterstitialAd> SandboxUnitNetwork::createInterstitial(const std::string& id) {
    return std::make_unique<Interstitial>(s_, id);
}

std::unique_ptr<UnitRewardedAd> SandboxUnitNetwork::createRewarded(const std::string& id) {
    return std::make_unique<Rewarded>(s_, id);
}

// Size and position are ignored, as the screen has a single banner strip at the bottom.
std::unique_ptr<UnitBannerView> SandboxUnitNetwork::createBanner(const std::string& id, UnitBannerSize,
                                                                 UnitBannerPosition) {
    return std::make_unique<Banner>(s_, id);
}

int SandboxUnitNetwork::answersReceived() const {
    return s_->answers;
}
