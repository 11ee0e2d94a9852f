#include "engine/app/Engine.h"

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
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/render/FontCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <thread>

namespace wn {

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    if (config_.contentDir.empty()) config_.contentDir = WORDNEST_CONTENT_DIR;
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

    // The preference store, guarded against a second game on the same folder.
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
        prefs_ = std::make_unique<SqlitePreferenceStore>(dataDir_.string());
    }
    ctx_.prefs = prefs_.get();

    // Window and renderer.
    if (config_.headless) {
        renderer_ = Renderer::createSoftware(config_.windowWidth, config_.windowHeight);
        if (!renderer_)
            return fail(std::string("The off-screen renderer could not start: ") + SDL_GetError());
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   config_.windowWidth, config_.windowHeight, flags);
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
    ctx_.renderer = renderer_.get();
    ctx_.screenWidth = renderer_->width();
    ctx_.screenHeight = renderer_->height();
    textures_ = std::make_unique<TextureCache>(*renderer_);
    ctx_.textures = textures_.get();
    fonts_ = std::make_unique<FontCache>(*renderer_, config_.contentDir);
    ctx_.fonts = fonts_.get();

    audio_ = std::make_unique<AudioSystem>();
    audio_->open(config_.audioDevice && !config_.headless);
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

    // Main-thread queue: HTTP completions resume their routines from here on.
    http_->poll();

    // Input.
    if (!config_.headless) {
        SDL_Event ev;
        int w = renderer_->width(), h = renderer_->height();
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                renderer_->refreshSize();
            if (ev.type == SDL_APP_WILLENTERBACKGROUND) pause(true);
            if (ev.type == SDL_APP_DIDENTERFOREGROUND) pause(false);
            // Window coordinates may differ from drawable pixels on high-density screens.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            if (ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP) {
                ev.button.x = ww ? ev.button.x * w / ww : ev.button.x;
                ev.button.y = wh ? ev.button.y * h / wh : ev.button.y;
            } else if (ev.type == SDL_MOUSEMOTION) {
                ev.motion.x = ww ? ev.motion.x * w / ww : ev.motion.x;
                ev.motion.y = wh ? ev.motion.y * h / wh : ev.motion.y;
            }
            input_->handleSdlEvent(ev, w, h);
        }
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

    ui_->layout(*scenes_);
    if (config_.drawEveryFrame) render();
    if (afterRender) afterRender();

    scenes_->forEachScene([](Scene& s) { s.runEndOfFrame(); });
    scenes_->forEachScene([](Scene& s) { s.processDestroys(); });
    scenes_->applyPendingSwitch();
    prefs_->flushFrame();
}

void Engine::render() {
    renderer_->beginFrame(Color::rgb(0x2b2436));
    scenes_->forEachScene([this](Scene& s) { renderSystem_->renderWorld(s, *renderer_); });
    ui_->draw(*scenes_, *renderer_);
    if (!config_.headless) renderer_->present();
}

bool Engine::screenshot(const std::filesystem::path& file) {
    ui_->layout(*scenes_);
    render();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return renderer_->savePng(file.string());
}

int Engine::run() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!quit_) {
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // A long stall (debugger, window drag) must not turn into one huge step.
        dt = std::clamp(dt, 0.0, 0.1);
        step(dt);
        if (config_.headless) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    shutdown();
    return 0;
}

void Engine::pause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (scenes_) scenes_->forEachScene([paused](Scene& s) { s.broadcastApplicationPause(paused); });
    if (paused && prefs_) prefs_->save();
}

void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    if (scenes_) scenes_->forEachScene([](Scene& s) { s.broadcastApplicationQuit(); });
    if (prefs_) prefs_->save();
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
    prefs_.reset();
    lock_.reset();
    if (sdlUp_) SDL_Quit();
    sdlUp_ = false;
}

} // namespace wn
