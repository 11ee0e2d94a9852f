#include "engine/app/Engine.h"
#include "engine/app/WindowGeometry.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/TweenSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/DataFolderSync.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PersistentStorage.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/render/FontCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#if !defined(__EMSCRIPTEN__)
#include <thread>
#endif

namespace wn {

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
#if defined(__EMSCRIPTEN__)
    config_.rememberWindow = false; // the page decides the canvas's size (web/shell.html)
#endif
    if (config_.contentDir.empty()) config_.contentDir = Platform::defaultContentDir(config_.appName);
    idleLoop_ = config_.idleLoop == EngineConfig::IdleLoop::Auto
                    ? !config_.headless
                    : config_.idleLoop == EngineConfig::IdleLoop::On;
}

Engine::~Engine() {
    shutdown();
}

bool Engine::init(std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (config_.headless) {
        // Headless runs draw into an off-screen surface and never need a display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (!config_.audioDevice) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        return fail(std::string("No display could be opened (") + SDL_GetError() +
                    "); start with --headless to run without one.");
    }
    sdlUp_ = true;
    if (!config_.headless) {
        // SDL falls back to its invisible drivers when no display answers; a
        // game nobody can see is worse than a clear message.
        const char* driver = SDL_GetCurrentVideoDriver();
        std::string d = driver ? driver : "";
        if (d.empty() || d == "offscreen" || d == "dummy" || d == "evdev")
            return fail("No display could be opened; start with --headless to run without one.");
    }

    platform_ = std::make_unique<Platform>(config_.headless);
    ctx_.platform = platform_.get();
    random_ = std::make_unique<Random>(
        config_.seed ? config_.seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    ctx_.random = random_.get();
    input_ = std::make_unique<Input>();
    ctx_.input = input_.get();
    resources_ = std::make_unique<Resources>(config_.contentDir);
    ctx_.resources = resources_.get();
    reachability_ = std::make_unique<Reachability>();
    ctx_.reachability = reachability_.get();
    http_ = std::make_unique<HttpClient>();
    ctx_.http = http_.get();
    if (idleLoop_) {
        // An answer arriving while the loop sleeps wakes it (SDL_PushEvent is thread-safe).
        wakeEvent_ = SDL_RegisterEvents(1);
        if (wakeEvent_ != uint32_t(-1)) {
            uint32_t type = wakeEvent_;
            auto wake = [type] {
                SDL_Event e{};
                e.type = type;
                SDL_PushEvent(&e);
            };
            http_->setWakeHook(wake);
            ctx_.frames.setCrossThreadWake(wake);
        }
    }

    // The preference store, guarded against a second game on the same folder.
    SqlitePreferenceStore* storeOnDisk = nullptr;
    if (config_.memoryPrefs) {
        prefs_ = std::make_unique<MemoryPreferenceStore>();
    } else {
        dataDir_ = Platform::resolveDataFolder(config_.dataDir);
        if (dataDir_.empty()) return fail("The data folder could not be created.");
        lock_ = std::make_unique<DataFolderLock>(dataDir_.string());
        // Only another running game is a reason to stop; a folder we can't lock
        // (read-only media) still plays, with the store running from memory.
        if (lock_->heldElsewhere()) return fail(lock_->error());
        if (!lock_->acquired()) log::warning(lock_->error());
        auto store = std::make_unique<SqlitePreferenceStore>(dataDir_.string());
        storeOnDisk = store.get();
        prefs_ = std::move(store);
    }
    ctx_.prefs = prefs_.get();
    // Whether that store's commits are kept beyond this run (in the browser,
    // only once the folder is flushed to IndexedDB). A store kept in memory on
    // purpose (tests) is no loss to tell anyone about.
    storage_ = std::make_unique<PersistentStorage>();
    ctx_.storage = storage_.get();
    if (storeOnDisk)
        folderSync_ = std::make_unique<DataFolderSync>(*storage_, storeOnDisk, dataDir_.string());
    else
        storage_->loadFinished(true);

    // Window and renderer.
    if (config_.headless) {
        renderer_ = Renderer::createSoftware(config_.windowWidth, config_.windowHeight);
        if (!renderer_)
            return fail(std::string("The off-screen renderer could not start: ") + SDL_GetError());
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        int w = config_.windowWidth, h = config_.windowHeight;
        restoreWindowGeometry(x, y, w, h);
        window_ = SDL_CreateWindow(config_.title.c_str(), x, y, w, h, flags);
        if (!window_)
            return fail(std::string("No window could be opened (") + SDL_GetError() +
                        "); start with --headless to run without a display.");
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdlRenderer_) return fail(std::string("No renderer could be created: ") + SDL_GetError());
        SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_BLEND);
        renderer_ = std::make_unique<Renderer>(sdlRenderer_);
        SDL_StartTextInput();
    }
    // The sleeping loop decides whether a frame is shown only once it is drawn:
    // until then its drawing is kept back, so a frame that shows nothing new
    // never reaches the device.
    renderer_->setDeferred(idleLoop_);
    ctx_.renderer = renderer_.get();
    ctx_.screenWidth = renderer_->width();
    ctx_.screenHeight = renderer_->height();
    textures_ = std::make_unique<TextureCache>(*renderer_);
    // Generated pictures are painted once and then read from the data folder.
    if (!dataDir_.empty()) textures_->setDiskCache(dataDir_ / "cache" / "pictures");
    ctx_.textures = textures_.get();
    fonts_ = std::make_unique<FontCache>(*renderer_, config_.contentDir);
    ctx_.fonts = fonts_.get();

    audio_ = std::make_unique<AudioSystem>();
    audio_->open(config_.audioDevice && (!config_.headless || config_.audioDeviceWhenHeadless));
    ctx_.audio = audio_.get();

    ui_ = std::make_unique<UiSystem>();
    ctx_.ui = ui_.get();
    tweens_ = std::make_unique<TweenSystem>();
    ctx_.tweens = tweens_.get();
    animators_ = std::make_unique<AnimatorSystem>();
    physics2d_ = std::make_unique<Physics2D>();
    renderSystem_ = std::make_unique<RenderSystem>();
    ctx_.physics2d = physics2d_.get();
    scenes_ = std::make_unique<SceneManager>(ctx_);
    ctx_.scenes = scenes_.get();
    // A new scene is laid out at once, so the first frame's taps find its buttons.
    scenes_->onSceneLoaded = [this](Scene&) { ui_->layout(*scenes_); };
    ctx_.headless = config_.headless;
    return true;
}

void Engine::setTimeScale(float s) {
    ctx_.time.timeScale = std::max(0.0f, s);
}

void Engine::step(double dt) {
    Time& t = ctx_.time;
    t.frameCount++;
    t.unscaledDeltaTime = float(dt);
    t.deltaTime = float(dt) * t.timeScale;
    t.unscaledTime += dt;
    t.time += double(t.deltaTime);
    ctx_.clock.frame = t.frameCount;
    ctx_.clock.gameTime = t.time;
    ctx_.clock.realTime = t.unscaledTime;
    ctx_.frames.beginStep(t.unscaledTime);
    counters_.steps++;
    if (!config_.frameLog.empty()) frameLog_.emplace_back('s', sinceInit());

    // Main-thread queue: HTTP completions resume their routines from here on.
    http_->poll();

    const uint64_t activityBefore = ctx_.clock.activity;
    const uint64_t deliveredBefore = http_->delivered();
    // Input.
    inputThisStep_ = false;
    motionThisStep_ = false;
    // A headless run with the sleeping loop (its tests) takes events as a window does.
    if (!config_.headless || idleLoop_) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            handleEvent(ev);
        if (input_->quitRequested()) quit_ = true;
    }
    ctx_.screenWidth = renderer_->width();
    ctx_.screenHeight = renderer_->height();
    input_->beginFrame();
    ui_->processPointer(*scenes_, *input_);

    physics2d_->step(*scenes_);
    scenes_->stepBackgroundLoads();

    scenes_->forEachScene([](Scene& s) { s.runUpdate(); });
    scenes_->forEachScene([](Scene& s) { s.runRoutines(); });
    animators_->step(*scenes_, t.deltaTime, t.unscaledDeltaTime);
    tweens_->step(t.deltaTime, t.unscaledDeltaTime);
    scenes_->forEachScene([](Scene& s) { s.runLateUpdate(); });
    audio_->step(dt);

    // A wake-up of the sleeping loop in which nothing ran (no input, answer,
    // routine or call; no request, no wake-up asked for this moment) has nothing
    // new to show: skip layout and drawing.
    stepDidWork_ = inputThisStep_ || motionThisStep_ || forcePresent_ ||
                   ctx_.clock.activity != activityBefore || http_->delivered() != deliveredBefore ||
                   ctx_.frames.frameWanted() || ctx_.frames.wakeDue() || scenes_->busy() ||
                   tweens_->activeCount() > 0;
    const bool quiet = idleLoop_ && wokeIdle_ && !stepDidWork_;
    wokeIdle_ = false;
    if (!quiet) ui_->layout(*scenes_);
    if (config_.drawEveryFrame && !quiet) render();
    if (afterRender) afterRender();

    const uint64_t activityDrawn = ctx_.clock.activity;
    bool destroysAfterDrawing = false;
    scenes_->forEachScene([&](Scene& s) {
        s.runEndOfFrame();
        destroysAfterDrawing = destroysAfterDrawing || s.destroysPending();
    });
    scenes_->forEachScene([](Scene& s) { s.processDestroys(); });
    // What changed after the picture was drawn (end-of-frame routines, objects
    // destroyed, another scene) is shown by the next frame.
    if (ctx_.clock.activity != activityDrawn || destroysAfterDrawing || scenes_->switchPending())
        ctx_.frames.requestFrame();
    scenes_->applyPendingSwitch();
    prefs_->flushFrame();
}

void Engine::handleEvent(SDL_Event& ev) {
    if (ev.type == wakeEvent_) return; // only here to end the wait; poll() takes the answers
#if defined(__EMSCRIPTEN__)
    // A page is never quit from inside: SDL says "quit" when the page unloads,
    // and a page kept for the back button may come back and play on. What
    // matters is that the progress is committed, as a desktop quit would.
    if (ev.type == SDL_QUIT) {
        if (prefs_) prefs_->save();
        return;
    }
#endif
    if (ev.type == SDL_WINDOWEVENT) {
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            renderer_->refreshSize();
            forcePresent_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            forcePresent_ = true;
            break;
        default:
            break;
        }
    }
    // Some back-ends lose what render targets hold (Direct3D, a phone's GL context).
    if (ev.type == SDL_RENDER_TARGETS_RESET) renderer_->forgetCachedLayer();
    if (ev.type == SDL_APP_WILLENTERBACKGROUND) pause(true);
    if (ev.type == SDL_APP_DIDENTERFOREGROUND) pause(false);
    if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
        toggleFullscreen();
        return;
    }
    // Window coordinates may differ from drawable pixels on high-density screens.
    int w = renderer_->width(), h = renderer_->height();
    int ww = 0, wh = 0;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    if (ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP) {
        ev.button.x = ww ? ev.button.x * w / ww : ev.button.x;
        ev.button.y = wh ? ev.button.y * h / wh : ev.button.y;
    } else if (ev.type == SDL_MOUSEMOTION) {
        ev.motion.x = ww ? ev.motion.x * w / ww : ev.motion.x;
        ev.motion.y = wh ? ev.motion.y * h / wh : ev.motion.y;
    }
    if (ev.type != SDL_MOUSEMOTION)
        inputThisStep_ = true;
    else
        motionThisStep_ = true;
    input_->handleSdlEvent(ev, w, h);
}

void Engine::render(bool forReadBack) {
    renderer_->beginFrame(Color::rgb(0x2b2436));
    scenes_->forEachScene([this](Scene& s) { renderSystem_->renderWorld(s, *renderer_); });
    ui_->draw(*scenes_, *renderer_);
    if (!idleLoop_) {
        if (!config_.headless) renderer_->present();
        return;
    }
    // The frame is drawn but kept back: only a new picture reaches the device.
    uint64_t sig = renderer_->frameSignature();
    if (sig != lastPresented_ || forcePresent_) {
        if (!config_.headless)
            renderer_->present();
        else
            renderer_->submitPending();
        lastPresented_ = sig;
        forcePresent_ = false;
        counters_.presents++;
        if (!config_.frameLog.empty()) {
            frameLog_.emplace_back('p', sinceInit());
            if (counters_.presents == 1) firstPresentSinceLaunch_ = sinceLaunch();
        }
    } else if (forReadBack) {
        renderer_->submitPending(); // drawn for a screenshot, not shown again
    } else {
        renderer_->discardFrame(); // the picture on screen already: nothing is rasterised
    }
}

void Engine::toggleFullscreen() {
    if (!window_) return;
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // The windowed size and place are kept before leaving them, so a quit in
    // fullscreen still remembers the window the player had.
    if (!full) saveWindowGeometry();
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    renderer_->refreshSize();
    forcePresent_ = true;
}

void Engine::restoreWindowGeometry(int& x, int& y, int& w, int& h) const {
    if (!config_.rememberWindow || dataDir_.empty()) return;
    std::ifstream in(dataDir_ / "window-geometry", std::ios::binary);
    // The file is one short line: a few kilobytes are all that is read of it.
    std::string text(4096, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    std::optional<WindowGeometry> kept = WindowGeometry::parse(text);
    if (!kept) return;
    const int rx = kept->x, ry = kept->y, rw = kept->width, rh = kept->height;
    if (!config_.windowSizeGiven) {
        w = rw;
        h = rh;
    }
    // Only a place still on one of today's displays (a monitor may have gone).
    SDL_Rect win{rx, ry, w, h};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect b;
        SDL_Rect both;
        if (SDL_GetDisplayBounds(d, &b) == 0 && SDL_IntersectRect(&win, &b, &both) && both.w >= 64 &&
            both.h >= 64) {
            x = rx;
            y = ry;
            return;
        }
    }
}

void Engine::saveWindowGeometry() {
    if (!window_ || !config_.rememberWindow || dataDir_.empty()) return;
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    // Written beside and renamed over, so a crash leaves the old file whole.
    std::filesystem::path file = dataDir_ / "window-geometry", tmp = dataDir_ / "window-geometry.tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << WindowGeometry{x, y, w, h}.format();
        if (!out) return;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) log::warning("The window's size could not be kept: " + ec.message());
}

double Engine::secondsUntilNextFrame() {
    recheckOnly_ = false;
    // Anything moving wants the next frame. A frame that changed the picture
    // does not by itself: whatever moves asks for its frames (FrameRequests.h),
    // so a still picture after a change costs no frame drawn to be thrown away.
    if (forcePresent_ || ctx_.frames.frameWanted() || inputThisStep_) return 0;
    if (input_->pointerHeld() || scenes_->busy() || http_->answersWaiting()) return 0;
    if (tweens_->activeCount() > 0) return 0;
    WakeTimes w;
    scenes_->forEachScene([&w](Scene& s) {
        if (!w.now) s.collectWake(w);
    });
    if (w.now) return 0;
    const Time& t = ctx_.time;
    double wait = 3600;
    if (w.gameAt < 1e299 && t.timeScale > 0) wait = std::min(wait, (w.gameAt - t.time) / t.timeScale);
    if (w.realAt < 1e299) wait = std::min(wait, w.realAt - t.unscaledTime);
    if (ctx_.frames.nextWake() < FrameRequests::kNever)
        wait = std::min(wait, ctx_.frames.nextWake() - t.unscaledTime);
    // A sound ending lets the output stop; the loop wakes for it.
    wait = std::min(wait, audio_->secondsUntilChange());
    // A condition a routine waits for changes only with what runs on this
    // thread, and all of that (input, answers, timers, routines) wakes the loop.
    // It is tested once per frame, so a step in which something ran may have
    // made it true after its test: one more step tests it again. Then, with
    // nothing running, the loop sleeps; no polling.
    if (w.poll && stepDidWork_) {
        recheckOnly_ = true; // drawn only if the test lets something run
        return 0;
    }
    return std::max(0.0, wait);
}

bool Engine::screenshot(const std::filesystem::path& file) {
    ui_->layout(*scenes_);
    render(true);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return renderer_->savePng(file.string());
}

double Engine::loopTurn(double elapsed, bool slept) {
    // A long stall (debugger, window drag) must not turn into one huge step;
    // a sleep of the idle loop is no stall: timers must see all of it.
    const double dt = slept ? std::clamp(elapsed, 0.0, 3600.0) : std::clamp(elapsed, 0.0, 0.1);
    wokeIdle_ = slept || recheckOnly_;
    recheckOnly_ = false;
    step(dt);
    if (quit_ || !idleLoop_) return 0;
    return secondsUntilNextFrame();
}

#if !defined(__EMSCRIPTEN__)
// The browser build runs the same turns from the browser's frames and timers instead (Engine.web.cpp).
int Engine::run() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    bool slept = false;
    while (!quit_) {
        auto frameStart = clock::now();
        double elapsed = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        uint64_t presentsBefore = counters_.presents;
        double wait = loopTurn(elapsed, slept);
        slept = false;
        if (quit_) break;
        if (!idleLoop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (wait <= 0) {
            // A presented frame was paced by vsync; one that showed nothing new
            // still keeps to the display's rate instead of spinning.
            if (counters_.presents == presentsBefore) {
                double spent = std::chrono::duration<double>(clock::now() - frameStart).count();
                int ms = int(std::ceil((1.0 / 60 - spent) * 1000));
                if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
            }
            continue;
        }
        // Nothing moves: sleep until an event or the next due timer.
        int ms = int(std::ceil(std::min(wait, kLongestSleep) * 1000));
        SDL_WaitEventTimeout(nullptr, ms);
        slept = true;
    }
    shutdown();
    return 0;
}
#endif

void Engine::pause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (scenes_) scenes_->forEachScene([paused](Scene& s) { s.broadcastApplicationPause(paused); });
    if (paused && prefs_) prefs_->save();
}

double Engine::sinceLaunch() {
    // The launcher's CLOCK_REALTIME in nanoseconds (the first-frame measurement sets it).
    const char* env = std::getenv("WORDNEST_LAUNCH_NS");
    if (!env) return -1;
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec * 1000000000LL + ts.tv_nsec - std::atoll(env)) / 1e9;
}

double Engine::sinceInit() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - initTime_).count();
}

void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    if (!config_.frameLog.empty() && renderer_ && scenes_) {
        // Whether the screen still shows the present state: the frame drawn now
        // must be the one last presented, or the idle loop left a stale picture.
        uint64_t shown = lastPresented_;
        ui_->layout(*scenes_);
        renderer_->beginFrame(Color::rgb(0x2b2436));
        scenes_->forEachScene([this](Scene& s) { renderSystem_->renderWorld(s, *renderer_); });
        ui_->draw(*scenes_, *renderer_);
        bool current = renderer_->frameSignature() == shown;
        renderer_->savePng(config_.frameLog.string() + ".png");
        if (FILE* f = std::fopen(config_.frameLog.string().c_str(), "w")) {
            for (auto& [kind, at] : frameLog_)
                std::fprintf(f, "%s %.4f\n", kind == 's' ? "step" : "present", at);
            std::fprintf(f, "screen-current %d\n", current ? 1 : 0);
            if (firstPresentSinceLaunch_ >= 0)
                std::fprintf(f, "first-frame %.4f\n", firstPresentSinceLaunch_);
            // Which screen the run ended on: a measurement of a still screen checks it got there.
            if (Scene* active = scenes_->activeScene()) std::fprintf(f, "scene %s\n", active->name().c_str());
            std::fclose(f);
        }
    }
    if (scenes_) scenes_->forEachScene([](Scene& s) { s.broadcastApplicationQuit(); });
    if (beforeClose) beforeClose();
    if (prefs_) prefs_->save();
    saveWindowGeometry();
    // Scenes go first: their components may still talk to the services.
    scenes_.reset();
    ctx_.scenes = nullptr;
    tweens_.reset();
    animators_.reset();
    physics2d_.reset();
    renderSystem_.reset();
    ui_.reset();
    if (audio_) audio_->close();
    audio_.reset();
    fonts_.reset();
    textures_.reset();
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    sdlRenderer_ = nullptr;
    window_ = nullptr;
    http_.reset();
    folderSync_.reset();
    prefs_.reset();
    lock_.reset();
    if (sdlUp_) SDL_Quit();
    sdlUp_ = false;
}

} // namespace wn
