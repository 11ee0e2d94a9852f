/*
 * Plays a placement network on the desktop: it loads a creative per placement, tells the listeners
 * how that went and passes shows to the shared screen. The work goes through State, whose thread
 * fetches and raises the events, while its entries, under a mutex, hold what is ready. initialize
 * sets a placement to Waiting and loads it, answered settles it as Ready or NoFill, and show or
 * bannerShow uses the creative up, after which another initialize is needed to load the next.
 */
#include "game/ads/SandboxPlacementNetwork.h"

#include "engine/net/HttpRequest.h"
#include "engine/platform/Log.h"
#include "game/ads/SandboxAdScreen.h"
#include "game/ads/SandboxAdThread.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace {

// The name alone decides the format, and a name not listed here counts as an interstitial, as
// "pauseStatic" does. A new video or banner placement therefore needs a line here as well as in
// defaultPlacements.
AdFormat formatOf(const std::string& placement) {
    if (placement == "rewardedVideo") return AdFormat::Rewarded;
    if (placement == "video") return AdFormat::Video;
    if (placement == "bottomBanner") return AdFormat::Banner;
    return AdFormat::Interstitial;
}

SandboxAdKind kindOf(AdFormat f) {
    return f == AdFormat::Rewarded ? SandboxAdKind::Rewarded
           : f == AdFormat::Video  ? SandboxAdKind::Video
                                   : SandboxAdKind::Interstitial;
}

// Closing an interstitial gives Finished just like a video watched to its end, so a listener that
// rewards Finished has to look at the placement too.
PlacementAdResult resultOf(SandboxAdOutcome o) {
    switch (o) {
    case SandboxAdOutcome::Closed:
    case SandboxAdOutcome::Completed:
        return PlacementAdResult::Finished;
    case SandboxAdOutcome::Skipped:
        return PlacementAdResult::Skipped;
    case SandboxAdOutcome::Failed:
        break;
    }
    return PlacementAdResult::Failed;
}

} // namespace

// Declared by hand here and in SandboxUnitNetwork.cpp, so a change of signature has to be made in
// both places.
std::string sandboxAdUrl(const std::string& server, AdFormat format, const std::string& network,
                         const std::string& id);

// server and screen are set in the constructor, before a task can be posted, and then stay
// unchanged, so the thread reads them without a lock. Tasks may hold a plain pointer to State
// because its destruction joins the thread, so none outlives it.
struct SandboxPlacementNetwork::State {
    struct Entry {
        PlacementState state = PlacementState::NotAvailable;
        bool loading = false;
        AdCreative creative;
    };

    std::string server;
    std::shared_ptr<SandboxAdScreen> screen;
    mutable std::mutex mutex;
    std::map<std::string, Entry, std::less<>> entries;
    std::optional<AdCreative> keptBanner;
    std::atomic<bool> initialized{false};
    std::atomic<int> answers{0};
    std::mutex listenersMutex;
    std::vector<PlacementAdListener*> listeners;
    SandboxAdThread thread; // last: joined first, before anything it uses goes

    // The lock is held through the calls, so removeListener waits for a running event and none
    // follows once it returns. For the same reason a listener must not call addListener or
    // removeListener from inside an event: the mutex is not recursive, and the thread would block
    // on itself.
    template <class F> void emit(F&& f) {
        std::lock_guard lock(listenersMutex);
        for (PlacementAdListener* l : listeners)
            f(*l);
    }

    // On the thread.
    void load(const std::string& placement) {
        const AdFormat format = formatOf(placement);
        if (server.empty()) {
            answered(placement, AdServerAnswer{false, {}, "no ad server set", true});
            return;
        }
        wn::HttpOptions o;
        o.connectTimeout = 2;
        o.totalTimeout = 8;
        o.maxBytes = AdServerAnswerParser::maxBytes;
        o.maxRedirects = 2;
        thread.fetch(sandboxAdUrl(server, format, "placement", placement), o,
                     [this, placement, format](const wn::HttpRequest& r) {
                         if (!r.ok())
                             answered(placement, AdServerAnswer{false, {}, r.error(), r.unreachable()});
                         else
                             answered(placement, AdServerAnswerParser::parse(r.text(), format));
                     });
    }

    // The entry is updated and its lock released before the event goes out, so a listener that
    // asks for the placement's state finds the new one and does not block.
    void answered(const std::string& placement, AdServerAnswer a) {
        ++answers;
        {
            std::lock_guard lock(mutex);
            Entry& e = entries[placement];
            e.loading = false;
            e.state = a.fill ? PlacementState::Ready : PlacementState::NoFill;
            if (a.fill) e.creative = a.creative;
        }
        if (a.fill) {
            emit([&](PlacementAdListener& l) { l.OnPlacementAdReady(placement); });
        } else {
            if (!a.saidAlready)
                wn::log::info("SandboxPlacementNetwork: no fill for " + placement + ": " + a.reason);
            emit([&](PlacementAdListener& l) {
                l.OnPlacementAdError("no fill for " + placement + ": " + a.reason);
            });
        }
    }
};

std::vector<std::string> SandboxPlacementNetwork::defaultPlacements() {
    return {"popupStatic",   "rewardedVideo", "pauseStatic", "gameLoseStatic",
            "gameWinStatic", "video",         "bottomBanner"};
}

SandboxPlacementNetwork::SandboxPlacementNetwork(std::string adServerUrl,
                                                 std::shared_ptr<SandboxAdScreen> screen,
                                                 std::vector<std::string> placements)
    : s_(std::make_shared<State>()) {
    s_->server = std::move(adServerUrl);
    s_->screen = std::move(screen);
    for (std::string& p : placements)
        s_->entries[std::move(p)];
}

SandboxPlacementNetwork::~SandboxPlacementNetwork() = default;

bool SandboxPlacementNetwork::isInitialized() const {
    return s_->initialized;
}

void SandboxPlacementNetwork::addListener(PlacementAdListener& listener) {
    std::lock_guard lock(s_->listenersMutex);
    if (std::find(s_->listeners.begin(), s_->listeners.end(), &listener) == s_->listeners.end())
        s_->listeners.push_back(&listener);
}

void SandboxPlacementNetwork::removeListener(PlacementAdListener& listener) {
    std::lock_guard lock(s_->listenersMutex);
    std::erase(s_->listeners, &listener);
}

void SandboxPlacementNetwork::initialize(const std::string& gameId, bool) {
    State* s = s_.get();
    s->thread.post([s, gameId] {
        if (gameId.empty()) {
            s->emit([](PlacementAdListener& l) { l.OnPlacementAdError("initialise: no game id"); });
            return;
        }
        s->initialized = true;
        // Names are gathered under the lock and loaded after it: with no server set, load calls
        // answered directly, which takes the same mutex.
        std::vector<std::string> toLoad;
        {
            std::lock_guard lock(s->mutex);
            for (auto& [name, e] : s->entries)
                if (e.state != PlacementState::Ready && !e.loading) {
                    e.loading = true;
                    e.state = PlacementState::Waiting;
                    toLoad.push_back(name);
                }
        }
        for (const std::string& p : toLoad)
            s->load(p);
    });
}

PlacementState SandboxPlacementNetwork::getPlacementState(const std::string& placement) const {
    std::lock_guard lock(s_->mutex);
    auto it = s_->entries.find(placement);
    return it == s_->entries.end() ? PlacementState::NotAvailable : it->second.state;
}

bool SandboxPlacementNetwork::isReady(const std::string& placement) const {
    return getPlacementState(placement) == PlacementState::Ready;
}

void SandboxPlacementNetwork::show(const std::string& placement) {
    State* s = s_.get();
    AdCreative creative;
    {
        // Check and change of state share one lock, so two calls cannot show the same creative:
        // the second finds Waiting and reports the error.
        std::lock_guard lock(s->mutex);
        auto it = s->entries.find(placement);
        if (it == s->entries.end() || it->second.state != PlacementState::Ready) {
            s->thread.post([s, placement] {
                s->emit([&](PlacementAdListener& l) { l.OnPlacementAdError(placement + " is not ready"); });
            });
            return;
        }
        creative = it->second.creative;
        it->second.state = PlacementState::Waiting; // one creative, one show
    }
    // Queued before present, so the start is ahead of the finish even when the screen refuses the
    // show at once.
    s->thread.post(
        [s, placement] { s->emit([&](PlacementAdListener& l) { l.OnPlacementAdStarted(placement); }); });
    SandboxAdShow show;
    show.kind = kindOf(creative.format);
    show.creative = creative;
    show.source = "placement network: " + placement;
    // Weak, since State owns the screen and the screen holds this callback: a strong reference
    // would keep both alive in a circle. The task below gets the plain pointer, because a strong
    // one released on the sandbox thread could make that thread destroy State and join itself.
    std::weak_ptr<State> weak = s_;
    show.done = [weak, placement](SandboxAdOutcome outcome) {
        if (auto st = weak.lock()) {
            State* raw = st.get();
            raw->thread.post([raw, placement, outcome] {
                raw->emit(
                    [&](PlacementAdListener& l) { l.OnPlacementAdFinished(placement, resultOf(outcome)); });
            });
        }
    };
    s->screen->present(std::move(show));
}

void SandboxPlacementNetwork::bannerSetPosition(PlacementBannerPosition) {
    // The sandbox has one banner place, the bottom centre.
}

void SandboxPlacementNetwork::bannerShow(const std::string& placement) {
    std::optional<AdCreative> c;
    {
        std::lock_guard lock(s_->mutex);
        auto it = s_->entries.find(placement);
        // A ready creative replaces the kept one; otherwise the kept one is drawn again. After
        // bannerShow and bannerHide(false), another bannerShow thus brings the same banner back
        // though the placement is only Waiting. With neither, nothing is drawn.
        if (it != s_->entries.end() && it->second.state == PlacementState::Ready) {
            it->second.state = PlacementState::Waiting;
            s_->keptBanner = it->second.creative;
        }
        c = s_->keptBanner;
    }
    if (c) s_->screen->setBanner("placement", *c);
}

void SandboxPlacementNetwork::bannerHide(bool destroy) {
    if (destroy) {
        {
            std::lock_guard lock(s_->mutex);
            s_->keptBanner.reset();
        }
        s_->screen->removeBanner("placement");
    } else {
        s_->screen->hideBanner("placement");
    }
}

int SandboxPlacementNetwork::answersReceived() const {
    return s_->answers;
}
