#pragma once
// A headless run of the game for the remote-configuration tests and benchmark:
// the services a component reaches (store, HTTP, scenes, platform, resources)
// and a frame loop on the real clock, so HTTP time-outs and routine waits mean
// what they mean in the game. One GameRun is one application start; keep the
// store and make a new GameRun for the next start.
#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/remote/PlistORBControler.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace remote_test {

class GameRun {
  public:
    explicit GameRun(wn::PreferenceStore& prefs, const std::filesystem::path& contentRoot = {}) {
        ctx.prefs = &prefs;
        ctx.http = &http;
        ctx.scenes = &scenes;
        ctx.platform = &platform;
        ctx.headless = true;
        if (!contentRoot.empty()) {
            resources = std::make_unique<wn::Resources>(contentRoot);
            ctx.resources = resources.get();
        }
    }

    // Loads a first scene holding one controller; `configure` fills its settings.
    PlistORBControler& startController(const std::function<void(PlistORBControler&)>& configure = {},
                                       const std::string& sceneName = "Boot") {
        scenes.registerScene(sceneName, [configure](wn::Scene& s) {
            auto& c = s.createObject("RemoteConfig").addComponent<PlistORBControler>();
            if (configure) configure(c);
        });
        scenes.loadSceneNow(sceneName);
        return *PlistORBControler::instance;
    }

    // One frame of the game's order: network answers, update, routines, late
    // update, end of frame, destroys and scene switch, store flush.
    void frame() {
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        ctx.time.deltaTime = float(t - ctx.time.time);
        ctx.time.unscaledDeltaTime = ctx.time.deltaTime;
        ctx.time.time = ctx.time.unscaledTime = t;
        ctx.time.frameCount++;
        ctx.clock = {t, t, ctx.time.frameCount};
        http.poll();
        scenes.stepBackgroundLoads();
        scenes.forEachScene([](wn::Scene& s) { s.runUpdate(); });
        scenes.forEachScene([](wn::Scene& s) { s.runRoutines(); });
        scenes.forEachScene([](wn::Scene& s) { s.runLateUpdate(); });
        scenes.forEachScene([](wn::Scene& s) { s.runEndOfFrame(); });
        scenes.forEachScene([](wn::Scene& s) { s.processDestroys(); });
        scenes.applyPendingSwitch();
        ctx.prefs->flushFrame();
    }

    // Runs frames until the condition holds. The limit is a watchdog against a
    // hung test, not a measurement.
    bool runUntil(const std::function<bool()>& condition, double watchdogSeconds = 30) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(watchdogSeconds);
        while (true) {
            frame();
            if (condition()) return true;
            if (std::chrono::steady_clock::now() > giveUp) return false;
            http.waitForCompletion(std::chrono::milliseconds(2));
        }
    }

    // The whole start-up: the chain ended, every game-data download settled and
    // the country lookup answered (the decision may legitimately never come).
    bool runStartup(double watchdogSeconds = 30) {
        return runUntil(
            [] {
                auto* c = PlistORBControler::instance;
                return c && c->outcome() != PlistORBControler::Outcome::Running && c->gameDataSettled() &&
                       c->countryLookupDone() && (c->countryDecided() || c->ipDat.status != "success");
            },
            watchdogSeconds);
    }

    wn::EngineContext ctx;
    wn::HttpClient http;
    wn::Platform platform{true};
    std::unique_ptr<wn::Resources> resources;
    wn::SceneManager scenes{ctx};

  private:
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

} // namespace remote_test
