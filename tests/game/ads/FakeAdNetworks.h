/*
 * Gives the ad policy networks that do no real work and leave a readable trace. A call from the
 * policy adds one line to the shared AdCallLog, and the ad objects the unit network creates write
 * to that same log. Readiness flows the other way: a test changes a flag or a set, and ads already
 * held by the policy see it at their next check. No fake reports a result by itself after a show;
 * the test raises the event. The log has no lock, so calls into the fakes must not overlap across
 * threads.
 */
#pragma once
// Ad networks and a house-ad source that record every call the policy makes,
// in one shared log, and answer "ready" as a test sets them.
#include "game/ads/HouseAdSource.h"
#include "game/ads/PlacementAdNetwork.h"
#include "game/ads/UnitAdNetwork.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// Keeps the calls of all sources in one list, so their order across networks can be compared. In
// the entries ? marks a readiness check and ! a show, followed by the placement name where there
// is one.
struct AdCallLog {
    std::vector<std::string> calls;
    void add(std::string c) { calls.push_back(std::move(c)); }
    // The calls joined by spaces, keeping only those that start with one of
    // `prefixes` (all when empty). A call repeated at once counts once: the
    // adapter checks "loaded" again inside its own show.
    std::string str(std::initializer_list<const char*> prefixes = {}) const {
        // Here last is the last call kept, not the last one made. With the prefix unit?, the calls
        // unit?, interstitial.load, unit? give a single unit?, because the load between them is
        // filtered out.
        std::string out, last;
        for (const std::string& c : calls) {
            bool keep = prefixes.size() == 0;
            for (const char* p : prefixes)
                keep = keep || c.rfind(p, 0) == 0;
            if (!keep || c == last) continue;
            last = c;
            if (!out.empty()) out += ' ';
            out += c;
        }
        return out;
    }
    void clear() { calls.clear(); }
};

class FakePlacementNetwork : public PlacementAdNetwork {
  public:
    explicit FakePlacementNetwork(AdCallLog& log) : log_(log) {}
    // Placement names that have an ad; a name not in the set reads as NoFill.
    std::set<std::string> ready;
    bool supported = true;
    std::vector<PlacementAdListener*> listeners;

    bool isSupported() const override { return supported; }
    bool isInitialized() const override { return true; }
    void addListener(PlacementAdListener& l) override {
        // Compares addresses, so the same listener registered twice is held once.
        for (auto* x : listeners)
            if (x == &l) return;
        listeners.push_back(&l);
    }
    void removeListener(PlacementAdListener& l) override { std::erase(listeners, &l); }
    void initialize(const std::string& gameId, bool) override { log_.add("init:" + gameId); }
    // Unlike isReady, this writes nothing to the log.
    PlacementState getPlacementState(const std::string& p) const override {
        return ready.count(p) ? PlacementState::Ready : PlacementState::NoFill;
    }
    bool isReady(const std::string& p) const override {
        log_.add("placement?" + p);
        return ready.count(p) > 0;
    }
    void show(const std::string& p) override { log_.add("placement!" + p); }
    // Without the word placement in front, this entry is matched by the prefix banner. together
    // with those of the unit banners.
    void bannerSetPosition(PlacementBannerPosition) override { log_.add("banner.position"); }
    void bannerShow(const std::string& p) override { log_.add("placementbanner!" + p); }
    void bannerHide(bool destroy) override {
        log_.add(destroy ? "placementbanner.destroy" : "placementbanner.hide");
    }

  private:
    AdCallLog& log_;
};

class FakeUnitNetwork : public UnitAdNetwork {
  public:
    explicit FakeUnitNetwork(AdCallLog& log) : log_(log) {}
    // Whether the current interstitial / rewarded ad reads as loaded.
    std::shared_ptr<bool> interstitialLoaded = std::make_shared<bool>(false);
    // One flag serves every rewarded ad this network creates, and showing an ad does not reset it.
    std::shared_ptr<bool> rewardedLoaded = std::make_shared<bool>(false);
    // The events of the newest rewarded ad, for the test to raise.
    std::shared_ptr<UnitRewardedEvents> events = std::make_shared<UnitRewardedEvents>();
    // Banner views hold a reference to this count, so they must not outlive the network.
    int bannersAlive = 0;

    void initialize(std::function<void()> done) override {
        log_.add("unit.init");
        // Runs before initialize returns, on the caller's thread. The check matters because
        // calling an empty std::function throws.
        if (done) done();
    }
    std::unique_ptr<UnitInterstitialAd> createInterstitial(const std::string& id) override {
        log_.add("interstitial.create:" + id);
        return std::make_unique<I>(log_, interstitialLoaded);
    }
    std::unique_ptr<UnitRewardedAd> createRewarded(const std::string& id) override {
        log_.add("rewarded.create:" + id);
        return std::make_unique<R>(log_, rewardedLoaded, events);
    }
    std::unique_ptr<UnitBannerView> createBanner(const std::string& id, UnitBannerSize,
                                                 UnitBannerPosition) override {
        log_.add("banner.create:" + id);
        return std::make_unique<B>(log_, bannersAlive);
    }

  private:
    struct I : UnitInterstitialAd {
        I(AdCallLog& l, std::shared_ptr<bool> f) : log(l), loaded(std::move(f)) {}
        AdCallLog& log;
        std::shared_ptr<bool> loaded;
        void load(const UnitAdRequest&) override { log.add("interstitial.load"); }
        bool isLoaded() const override {
            log.add("unit?");
            return *loaded;
        }
        void show() override { log.add("unit!"); }
    };
    struct R : UnitRewardedAd {
        R(AdCallLog& l, std::shared_ptr<bool> f, std::shared_ptr<UnitRewardedEvents> e)
            : log(l), loaded(std::move(f)), events(std::move(e)) {}
        AdCallLog& log;
        std::shared_ptr<bool> loaded;
        std::shared_ptr<UnitRewardedEvents> events;
        // Overwrites the object shared with the network, so an event raised by the test reaches
        // the handlers that were set last.
        void setEvents(UnitRewardedEvents ev) override { *events = std::move(ev); }
        void load(const UnitAdRequest&) override { log.add("rewarded.load"); }
        bool isLoaded() const override {
            log.add("unitrewarded?");
            return *loaded;
        }
        void show() override { log.add("unitrewarded!"); }
    };
    struct B : UnitBannerView {
        B(AdCallLog& l, int& alive) : log(l), alive(alive) { ++alive; }
        // Counts the view out only if destroy() has not done so, so destroying and then deleting
        // it lowers the count once.
        ~B() override {
            if (!destroyed) --alive;
        }
        AdCallLog& log;
        int& alive;
        bool destroyed = false;
        void load(const UnitAdRequest&) override { log.add("banner.load"); }
        void show() override { log.add("banner.show"); }
        void hide() override { log.add("banner.hide"); }
        void destroy() override {
            if (destroyed) return;
            destroyed = true;
            --alive;
            log.add("banner.destroy");
        }
    };
    AdCallLog& log_;
};

class FakeHouseAds : public HouseAdSource {
  public:
    explicit FakeHouseAds(AdCallLog& log) : log_(log) {}
    // Stays as set: neither showing nor preparing an ad changes it.
    bool ready = false;
    bool IsCustomAdReady() override {
        log_.add("house?");
        return ready;
    }
    void ShowCustomAd() override { log_.add("house!"); }
    void PrepareNextCustomAd() override { log_.add("house.next"); }

  private:
    AdCallLog& log_;
};
